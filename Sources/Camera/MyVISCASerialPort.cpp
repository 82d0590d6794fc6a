#include "Camera/MyVISCASerialPort.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The text after the colon read as hexadecimal, as strtoul reads "0x" + text.
unsigned char AddressByte(const wxString& afterColon)
{
    const std::string text = "0x" + afterColon.ToStdString();
    return static_cast<unsigned char>(std::strtoul(text.c_str(), nullptr, 16) & 0xFF);
}

// The settings blocks answer with 16 bytes whose value bytes may be FF, so
// they are read by their length; 0 for every other id.
int KnownAnswerLength(ViscaCommandId id)
{
    return id >= VISCA_INQ_BLOCK_0 && id <= VISCA_INQ_BLOCK_4 ? 16 : 0;
}
} // namespace

MyVISCASerialPort::MyVISCASerialPort(SerialPort* port)
    : m_line(SerialLine::Of(port))
{
}

MyVISCASerialPort::~MyVISCASerialPort() = default;

CameraReply MyVISCASerialPort::Exchange(ViscaCommandId id, const wxString& address, const ViscaParams& params,
                                        bool tellSilence)
{
    CameraReply refused;
    refused.result = -1;
    int length = 0;
    const unsigned char* templ = MakeCommand(id, &length, params);
    if (templ == nullptr || length <= 0 || length > BUFFER_SIZE)
        return refused;
    const int colon = address.Find(':');
    if (colon == wxNOT_FOUND)
        return refused;
    // The template is shared by every transport: work on a copy.
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memcpy(m_buffer, templ, static_cast<size_t>(length));
    m_buffer[0] = AddressByte(address.Mid(static_cast<size_t>(colon) + 1));
    if (!m_line)
        return refused;
    const unsigned char* packet = m_buffer;
    unsigned char copy[BUFFER_SIZE];
    // A send inside this one's wait writes the buffer again.
    std::memcpy(copy, packet, static_cast<size_t>(length));
    SerialLine::Request request;
    request.inquiry = IsInquiryId(id);
    request.answerLength = KnownAnswerLength(id);
    request.tellSilence = tellSilence;
    return m_line->Send(copy, length, address, request);
}

int MyVISCASerialPort::Send(ViscaCommandId id, wxString address, int,
                            signed char p1, unsigned char p2, unsigned char p3, unsigned char p4,
                            unsigned char p5, unsigned char p6, unsigned char p7, unsigned char p8,
                            unsigned char p9, unsigned char p10, unsigned char p11, unsigned char p12,
                            unsigned char p13, unsigned char p14, unsigned char p15, unsigned char p16,
                            unsigned char p17, unsigned char p18)
{
    return Exchange(id, address,
                    {static_cast<std::uint8_t>(p1), p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15,
                     p16, p17, p18})
        .result;
}

unsigned char* MyVISCASerialPort::GetPayload(unsigned char* reply, int replyLength, int* payloadLength)
{
    if (payloadLength != nullptr)
        *payloadLength = replyLength;
    return reply;
}
