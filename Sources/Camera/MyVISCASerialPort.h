#pragma once
// Transport of a camera on a COM port: builds the camera's bare VISCA packet
// (no VISCA-over-IP header), with the address byte taken from the camera's
// address text, and hands it to the line the camera shares with the other
// cameras on its port (SerialLine), which writes it, reads and routes what
// comes back and gives the reply by value. GUI thread only.
#include <memory>

#include "Camera/CameraReply.h"
#include "Camera/MyVISCA.h"
#include "Camera/SerialLine.h"

class SerialPort;

class MyVISCASerialPort : public MyVISCA
{
public:
    // Shares the line of port with every other transport on it; the port is
    // the table's and the line's: the transport never opens or closes it.
    explicit MyVISCASerialPort(SerialPort* port);
    ~MyVISCASerialPort() override;

    // The camera's address byte is the hexadecimal text after the ":" of
    // address (COM3:81 gives 81). Result -1, nothing written, for an id
    // without a packet, an address without ":" or no port; else the line's
    // reply (SerialLine::Send). The packet stays in m_buffer.
    CameraReply Exchange(ViscaCommandId id, const wxString& address, const ViscaParams& params,
                         bool tellSilence = true);

    // Exchange's result; port is not read.
    int Send(ViscaCommandId id, wxString address, int port,
             signed char p1, unsigned char p2, unsigned char p3, unsigned char p4,
             unsigned char p5, unsigned char p6, unsigned char p7, unsigned char p8,
             unsigned char p9, unsigned char p10, unsigned char p11, unsigned char p12,
             unsigned char p13, unsigned char p14, unsigned char p15, unsigned char p16,
             unsigned char p17, unsigned char p18) override;

    // A serial reply has no header: the reply itself, *payloadLength = replyLength.
    unsigned char* GetPayload(unsigned char* reply, int replyLength, int* payloadLength) override;

    SerialPort* Port() const { return m_line ? m_line->Port() : nullptr; }
    SerialLine* Line() const { return m_line.get(); }

private:
    std::shared_ptr<SerialLine> m_line;
};
