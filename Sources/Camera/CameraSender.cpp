/*
 * Packs the separate parameters of SendCommand into one ViscaParams and passes them to Send.
 */
#include "Camera/CameraSender.h"

int CameraSender::SendCommand(MyVISCA* transport, int id, const wxString& address, int, signed char p1,
                              unsigned char p2, unsigned char p3, unsigned char p4, unsigned char p5,
                              unsigned char p6, unsigned char, unsigned char, unsigned char p9, unsigned char p10,
                              unsigned char p11, unsigned char p12, unsigned char p13, unsigned char p14,
                              unsigned char p15, unsigned char p16, unsigned char p17, unsigned char p18)
{
    // The two zeros hold the places of P7 and P8, so that P9 keeps its position. The cast keeps
    // P1's bits: -1 becomes 255.
    const ViscaParams params{static_cast<std::uint8_t>(p1), p2, p3, p4, p5, p6, 0, 0, p9, p10, p11, p12, p13, p14,
                             p15, p16, p17, p18};
    return Send(transport, id, address, params);
}
