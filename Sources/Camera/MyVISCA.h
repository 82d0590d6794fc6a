#pragma once
// Base of the per-camera VISCA transports. It builds packets from the shared
// command table and frames them for VISCA over IP; a transport for another
// line overrides Send and GetPayload.
#include <wx/string.h>

#include "Camera/ViscaCommandId.h"
#include "Camera/ViscaParams.h"

// The one VISCA-over-IP sequence counter of all cameras. Builds read its low
// byte; only the command sender advances it, once for every request it sends,
// so no two requests in flight carry the same number.
extern int g_viscaSequence;

class MyVISCA
{
public:
    static constexpr int BUFFER_SIZE = 64;
    static constexpr int HEADER_SIZE = 8;

    MyVISCA();
    virtual ~MyVISCA();

    // Sends nothing here and returns 0: network packets go out through the
    // command sender. A transport that writes its own line overrides it.
    virtual int Send(ViscaCommandId id, wxString address, int port,
                     signed char p1, unsigned char p2, unsigned char p3, unsigned char p4,
                     unsigned char p5, unsigned char p6, unsigned char p7, unsigned char p8,
                     unsigned char p9, unsigned char p10, unsigned char p11, unsigned char p12,
                     unsigned char p13, unsigned char p14, unsigned char p15, unsigned char p16,
                     unsigned char p17, unsigned char p18);

    // The VISCA payload inside a VISCA-over-IP reply, its length in
    // *payloadLength; null unless the reply is of type 01 11 and the length its
    // header claims was received in full. *payloadLength is only written on success.
    virtual unsigned char* GetPayload(unsigned char* reply, int replyLength, int* payloadLength);

    // Packet length of the id (5 to 19, the final FF included), 0 for an id
    // the command table does not hold.
    static int GetCommandLength(ViscaCommandId id);

    // Patches the id's template with the parameters and returns it; its first
    // *length bytes are the packet. Null when the id has no packet. Writes the
    // VISCA-over-IP header into m_buffer but not the packet: the caller writes
    // the address byte into byte 0 and copies the packet before anything else
    // builds, since the template is shared by every transport.
    unsigned char* MakeCommand(ViscaCommandId id, int* length, const ViscaParams& params = {});

    wxString m_address;     // empty for a network camera; COM3:81 on a serial line
    int m_type;             // CAMERA_TYPE_IP or CAMERA_TYPE_SERIAL, -1 until set
    unsigned char m_buffer[BUFFER_SIZE]; // the header and packet last built; replies go to their callers by value
};
