// Finding the VISCA payload in a reply datagram.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Camera/MyVISCAoverIP.h"

namespace
{
using Bytes = std::vector<unsigned char>;

// Stands for an out parameter that was not written. Real payload lengths run from 0 to 56, so it
// cannot be mistaken for one.
constexpr int kUnwritten = -77;

struct PayloadCase
{
    std::string name;
    Bytes datagram;  // copied to the start of the transport's buffer
    int replyLength; // what the receive reported
    int payloadLength; // kUnwritten: the call must return null and leave the out alone
};

// Makes a failing case print its name rather than its raw bytes.
std::ostream& operator<<(std::ostream& os, const PayloadCase& c)
{
    return os << c.name;
}

// Eleven bytes: an eight-byte header and the three-byte payload 90 41 FF. The claimed length is
// free, so a header can claim more than is there.
Bytes Reply(unsigned char lengthHigh, unsigned char lengthLow)
{
    return {0x01, 0x11, lengthHigh, lengthLow, 0x00, 0x00, 0x00, 0x07, 0x90, 0x41, 0xFF};
}

// The claim must fit both what was received and the 64-byte buffer. With 11 bytes received, a
// claim of 3 just fits, while 4 would need 12. In a full buffer 56 fits and 57 would need 65. A
// claim of 60 in a receive of 100 needs 68, which was received but lies beyond the buffer. Bytes
// past the claim are ignored, and a claim of zero is a valid, empty payload.
const PayloadCase kCases[] = {
    {"Reply", Reply(0x00, 0x03), 11, 3},
    {"ReplyInLongerReceive", Reply(0x00, 0x03), 20, 3},
    {"EmptyPayload", {0x01, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, 8, 0},
    {"FillsBuffer", Reply(0x00, 56), 64, 56},
    {"InquiryTypeIsNoReply", {0x01, 0x10, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x90, 0x41, 0xFF}, 11, kUnwritten},
    {"CommandTypeIsNoReply", {0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x90, 0x41, 0xFF}, 11, kUnwritten},
    {"WrongFirstByte", {0x02, 0x11, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x90, 0x41, 0xFF}, 11, kUnwritten},
    // A short datagram must not pass stale buffer bytes off as its payload.
    {"ClaimsMoreThanReceived", Reply(0x00, 0x10), 11, kUnwritten},
    {"ClaimsOneByteMore", Reply(0x00, 0x04), 11, kUnwritten},
    {"ClaimsMoreThanBuffer", Reply(0x00, 57), 64, kUnwritten},
    {"ClaimsHugeLength", Reply(0xFF, 0xFF), 64, kUnwritten},
    {"ReceiveLongerThanBuffer", Reply(0x00, 60), 100, kUnwritten},
    {"ShorterThanHeader", {0x01, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00}, 7, kUnwritten},
    {"NothingReceived", {}, 0, kUnwritten},
    {"FailedReceive", Reply(0x00, 0x03), -1, kUnwritten},
};

class ViscaPayloadTest : public ::testing::TestWithParam<PayloadCase>
{
};

TEST_P(ViscaPayloadTest, FindsPayloadOnlyWhenReceivedInFull)
{
    const PayloadCase& c = GetParam();
    MyVISCAoverIP transport;
    // Stale bytes of an earlier, longer reply.
    std::fill(std::begin(transport.m_buffer), std::end(transport.m_buffer), 0x5A);
    // Overwrites just the start, so the rest stays stale. FillsBuffer relies on that: it gives 11
    // bytes and reports 64.
    std::copy(c.datagram.begin(), c.datagram.end(), transport.m_buffer);

    int payloadLength = kUnwritten;
    const unsigned char* payload = transport.GetPayload(transport.m_buffer, c.replyLength, &payloadLength);

    // Covers both outcomes: the right length when a payload is found, the untouched marker when it
    // is refused.
    EXPECT_EQ(payloadLength, c.payloadLength);
    if (c.payloadLength == kUnwritten)
    {
        EXPECT_EQ(payload, nullptr);
    }
    else
    {
        // The payload points into the buffer right behind the header, so it is good only until the
        // buffer is filled again.
        EXPECT_EQ(payload, transport.m_buffer + 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, ViscaPayloadTest, ::testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PayloadCase>& info) { return info.param.name; });

TEST(ViscaPayload, ReturnsTheReplyBytes)
{
    MyVISCAoverIP transport;
    const Bytes reply = Reply(0x00, 0x03);
    std::copy(reply.begin(), reply.end(), transport.m_buffer);
    int payloadLength = 0;
    const unsigned char* payload = transport.GetPayload(transport.m_buffer, 11, &payloadLength);
    // Fatal, since the bytes are read through the pointer next; the table of cases above checks
    // just position and length.
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(Bytes(payload, payload + payloadLength), (Bytes{0x90, 0x41, 0xFF}));
}

TEST(ViscaPayload, NullReply)
{
    MyVISCAoverIP transport;
    int payloadLength = kUnwritten;
    EXPECT_EQ(transport.GetPayload(nullptr, 11, &payloadLength), nullptr);
    EXPECT_EQ(payloadLength, kUnwritten);
}

// Any datagram at all: the payload found lies inside what was received.
TEST(ViscaPayload, RandomDatagramsStayInsideReceivedBytes)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // From failed receives below zero, through ones shorter than the header, to more than the
    // buffer holds.
    std::uniform_int_distribution<int> received(-4, 80);
    MyVISCAoverIP transport;
    for (int round = 0; round < 20000; ++round)
    {
        for (unsigned char& b : transport.m_buffer)
            b = static_cast<unsigned char>(byte(random));
        // Random bytes match the two type bytes about once in 65536 tries, so nearly all rounds
        // would end there. Half of them therefore get a proper header, with a claim of 0 to 69 on
        // both sides of the limit of 56.
        if (round % 2 == 0)
        {
            transport.m_buffer[0] = 0x01;
            transport.m_buffer[1] = 0x11;
            transport.m_buffer[2] = 0x00;
            transport.m_buffer[3] = static_cast<unsigned char>(byte(random) % 70);
        }
        const int replyLength = received(random);
        int payloadLength = kUnwritten;
        const unsigned char* payload = transport.GetPayload(transport.m_buffer, replyLength, &payloadLength);
        if (payload == nullptr)
        {
            EXPECT_EQ(payloadLength, kUnwritten);
            continue;
        }
        EXPECT_EQ(payload, transport.m_buffer + 8);
        EXPECT_GE(payloadLength, 0);
        // Header and payload together must fit the smaller of the two: 40 bytes received allow 32
        // of payload, 80 still only 56.
        EXPECT_LE(8 + payloadLength, std::min(replyLength, 64));
    }
}
} // namespace
