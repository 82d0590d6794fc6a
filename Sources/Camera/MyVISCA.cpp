/*
 * Turns a command id into a packet with its VISCA-over-IP header, and finds the payload in a
 * reply. MakeCommand looks the id up in the shared table, writes the header into m_buffer, then
 * patches the table's own bytes and returns them, so header and packet lie in two places until the
 * caller joins them.
 */
#include "Camera/MyVISCA.h"

#include <cstring>

#include "Camera/ViscaCommandTable.h"

int g_viscaSequence = 0;

namespace
{
// The inquiry ids lie in this range and every command id below it.
constexpr ViscaCommandId kFirstInquiryTypeId = 0xF001B;
constexpr ViscaCommandId kLastInquiryTypeId = 0x100600;
} // namespace

MyVISCA::MyVISCA()
    : m_type(-1)
{
    std::memset(m_buffer, 0, sizeof m_buffer);
}

MyVISCA::~MyVISCA() = default;

int MyVISCA::Send(ViscaCommandId, wxString, int, signed char, unsigned char, unsigned char,
                  unsigned char, unsigned char, unsigned char, unsigned char, unsigned char,
                  unsigned char, unsigned char, unsigned char, unsigned char, unsigned char,
                  unsigned char, unsigned char, unsigned char, unsigned char, unsigned char)
{
    return 0;
}

unsigned char* MyVISCA::GetPayload(unsigned char* reply, int replyLength, int* payloadLength)
{
    // The length is tested before the header bytes are read, since a shorter reply may not hold
    // them.
    if (reply == nullptr || replyLength < HEADER_SIZE || reply[0] != 0x01 || reply[1] != 0x11)
        return nullptr;
    // Big-endian: bytes 00 10 claim 16 payload bytes, so replyLength must be at least 24.
    const int length = reply[2] * 256 + reply[3];
    // A short datagram must not make the caller decode stale buffer bytes.
    if (HEADER_SIZE + length > replyLength || HEADER_SIZE + length > BUFFER_SIZE)
        return nullptr;
    if (payloadLength != nullptr)
        *payloadLength = length;
    return reply + HEADER_SIZE;
}

int MyVISCA::GetCommandLength(ViscaCommandId id)
{
    const ViscaCommandEntry* entry = ViscaCommandTable::Find(id);
    return entry != nullptr ? entry->length : 0;
}

unsigned char* MyVISCA::MakeCommand(ViscaCommandId id, int* length, const ViscaParams& params)
{
    const bool inquiry = id >= kFirstInquiryTypeId && id <= kLastInquiryTypeId;
    m_buffer[0] = 0x01;
    m_buffer[1] = inquiry ? 0x10 : 0x00;
    m_buffer[2] = 0x00;

    ViscaCommandEntry* entry = ViscaCommandTable::Find(id);
    const int packetLength = entry != nullptr ? entry->length : 0;
    // Written before either null return, so an unknown id leaves 0 here.
    if (length != nullptr)
        *length = packetLength;
    if (entry == nullptr)
        return nullptr;

    m_buffer[3] = static_cast<unsigned char>(packetLength);
    m_buffer[4] = 0x00;
    m_buffer[5] = 0x00;
    m_buffer[6] = 0x00;
    m_buffer[7] = static_cast<unsigned char>(g_viscaSequence & 0xFF);
    if (!entry->hasPacket)
        return nullptr;

    // This changes the table entry itself, so a pointer returned earlier for the same id now shows
    // the new parameters.
    ViscaCommandTable::Patch(*entry, params);
    return entry->bytes;
}
