/*
 * Judges replies by their bytes alone and keeps no state. IsReplyMessage takes a whole message and
 * IsReplyStart a beginning of one, so a form changed in one switch needs the same change in the
 * other. IsInquiryAnswer checks neither the upper length nor for an FF inside.
 */
#include "Camera/ViscaReplyForm.h"

namespace
{
constexpr int kLongestMessage = 16;
}

bool IsReplyAddress(unsigned char byte)
{
    // The mask keeps the top bit and the low nibble: 0x90 gives 0x80 and passes, while 0x91 gives
    // 0x81 and is refused.
    return (byte & 0x8F) == 0x80;
}

bool IsReplyMessage(const unsigned char* bytes, int length)
{
    if (bytes == nullptr || length < 3 || length > kLongestMessage || !IsReplyAddress(bytes[0]))
        return false;
    if (bytes[length - 1] != 0xFF)
        return false;
    // Acknowledge y0 4z FF, completion y0 5z FF, error y0 6z ee FF; only an
    // inquiry's answer (y0 50 ...) carries more.
    switch (bytes[1] >> 4)
    {
    case 4: if (length != 3) return false; break;
    case 5: if (length != 3 && bytes[1] != 0x50) return false; break;
    case 6: if (length != 4) return false; break;
    default: return false;
    }
    // An answer's length is free, so 90 50 FF 90 41 FF gets past the switch; the FF inside shows
    // it to be two messages.
    for (int i = 1; i < length - 1; ++i)
        if (bytes[i] == 0xFF)
            return false;
    return true;
}

bool IsReplyStart(const unsigned char* bytes, int length)
{
    // Sixteen bytes are too many here, as the closing FF would make seventeen.
    if (bytes == nullptr || length < 1 || length >= kLongestMessage || !IsReplyAddress(bytes[0]))
        return false;
    for (int i = 1; i < length; ++i)
        if (bytes[i] == 0xFF)
            return false;
    if (length == 1)
        return true;
    switch (bytes[1] >> 4)
    {
    case 4: return length == 2;
    case 5: return length == 2 || bytes[1] == 0x50;
    case 6: return length <= 3;
    default: return false;
    }
}

bool IsInquiryAnswer(const unsigned char* payload, int length)
{
    return payload != nullptr && length >= 3 && IsReplyAddress(payload[0]) && payload[1] == 0x50 &&
           payload[length - 1] == 0xFF;
}

bool OpensWithSyntaxError(const unsigned char* payload)
{
    return payload[0] == 0x60 && payload[1] == 0x02;
}
