// Packets and headers the builder must produce, typed by hand: the documented
// examples and at least one case for every patch rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Camera/MyVISCAoverIP.h"

namespace
{
using Bytes = std::vector<unsigned char>;
using Params = std::vector<std::pair<int, unsigned char>>; // {n, value}: Pn = value

// Fills the transport's buffer before each build. It differs from all the header bytes the cases
// expect to be written, so a byte that still holds it was not written.
constexpr unsigned char kUntouched = 0xEE;

// One call of MakeCommand: its inputs first, then what it must give back.
struct Build
{
    ViscaCommandId id;
    // Parameters not listed are zero. Several cases list ones the command does not use, with
    // values that would show up in the packet if it did.
    Params params;
    int sequence;
    // Also what GetCommandLength must say. It can be above zero with no packet, as for 0x100500,
    // and is zero for an id outside the table.
    int length;
    Bytes packet; // empty: no packet
    Bytes header; // empty: not checked
};

// Templates are patched in place, so what one build leaves behind can spoil the next. Cases with
// several builds cover this: a second build of the same id must show nothing of the first one's
// values.
struct PacketCase
{
    std::string name;
    std::vector<Build> builds; // run in order on one transport
};

// Lets a failure print the case's name instead of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const PacketCase& c)
{
    return os << c.name;
}

Bytes Zeros(int n)
{
    // Parentheses pick the constructor taking a count and a value; braces would ask for a list of
    // two bytes.
    return Bytes(static_cast<std::size_t>(n), 0x00);
}

// Joins pieces so that a packet with a long run of zeros can be written without counting them out
// by hand.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Header byte 3 is the packet's length and byte 7 the low byte of the counter: 200 gives 0xC8,
// 0x1207 gives 0x07. A zoom or focus speed shares its byte with the command, so tele at speed 5 is
// 0x20 with 5, or 0x25. Wide at 0xFF gives 0x3F, and the build after it at speed 2 must give 0x32,
// which fails if the old nibble stays. Not all parameter values are cut to a nibble: noise
// reduction passes 0x85 whole.
const PacketCase kCases[] = {
    {"ZoomTeleSpeed5", {{0x60006, {{1, 5}}, 0, 6, {0x81, 0x01, 0x04, 0x07, 0x25, 0xFF},
                         {0x01, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00}}}},
    {"ZoomWideSpeed7", {{0x60007, {{1, 7}}, 0, 6, {0x81, 0x01, 0x04, 0x07, 0x37, 0xFF}, {}}}},
    // A speed above 15 keeps the command nibble and gives only its low nibble.
    {"ZoomTeleSpeedAbove15", {{0x60006, {{1, 0x35}}, 0, 6, {0x81, 0x01, 0x04, 0x07, 0x25, 0xFF}, {}}}},
    {"ZoomWideSpeedAbove15", {{0x60007, {{1, 0xFF}}, 0, 6, {0x81, 0x01, 0x04, 0x07, 0x3F, 0xFF}, {}},
                              {0x60007, {{1, 2}}, 0, 6, {0x81, 0x01, 0x04, 0x07, 0x32, 0xFF}, {}}}},
    {"FocusFarSpeed3", {{0x6000B, {{1, 3}}, 0, 6, {0x81, 0x01, 0x04, 0x08, 0x23, 0xFF}, {}}}},
    {"FocusNearSpeed2", {{0x6000C, {{1, 2}}, 0, 6, {0x81, 0x01, 0x04, 0x08, 0x32, 0xFF}, {}}}},
    {"VersionInquiryCounter200", {{0x100548, {}, 200, 5, {0x81, 0x09, 0x00, 0x02, 0xFF},
                                   {0x01, 0x10, 0x00, 0x05, 0x00, 0x00, 0x00, 0xC8}}}},
    {"CounterLowByteOnly", {{0x100548, {}, 0x1207, 5, {0x81, 0x09, 0x00, 0x02, 0xFF},
                             {0x01, 0x10, 0x00, 0x05, 0x00, 0x00, 0x00, 0x07}}}},
    {"OldVersionInquirySamePacket", {{0x100528, {}, 0, 5, {0x81, 0x09, 0x00, 0x02, 0xFF}, {}}}},
    {"PresetRecallBuiltTwice", {{0x60069, {{1, 12}}, 0, 7, {0x81, 0x01, 0x04, 0x3F, 0x02, 0x0C, 0xFF}, {}},
                                {0x60069, {{1, 3}}, 0, 7, {0x81, 0x01, 0x04, 0x3F, 0x02, 0x03, 0xFF}, {}}}},
    {"PresetSetAndSwingSetCodes", {{0x60068, {{1, 4}}, 0, 7, {0x81, 0x01, 0x04, 0x3F, 0x01, 0x04, 0xFF}, {}},
                                   {0x6006B, {{1, 4}}, 0, 7, {0x81, 0x11, 0x04, 0x01, 0x00, 0x04, 0xFF}, {}}}},
    {"DefogLevel", {{0x70000, {{1, 2}}, 0, 7, {0x81, 0x01, 0x04, 0x37, 0x02, 0x02, 0xFF}, {}}}},
    {"ColourGainInquiryOfColour3", {{0x10052A, {{1, 3}}, 0, 7, {0x81, 0x09, 0x04, 0x1F, 0x49, 0x03, 0xFF},
                                     {0x01, 0x10, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00}}}},
    {"NoiseReductionP1Above0x80", {{0x60055, {{1, 0x85}}, 0, 6, {0x81, 0x01, 0x04, 0x53, 0x85, 0xFF}, {}}}},
    {"FixedCommandIgnoresParams", {{0x60000, {{1, 0x55}, {2, 0x55}, {5, 0x55}}, 0, 6,
                                    {0x81, 0x01, 0x04, 0x00, 0x02, 0xFF}, {}}}},
    {"MenuOffBackAndExit", {{0x6007B, {}, 0, 6, {0x81, 0x01, 0x06, 0x06, 0x03, 0xFF}, {}},
                            {0x6007F, {}, 0, 6, {0x81, 0x01, 0x06, 0x06, 0x03, 0xFF}, {}},
                            {0x6007E, {}, 0, 6, {0x81, 0x11, 0x06, 0x06, 0x03, 0xFF}, {}}}},
    {"ZoomDirectFourNibbles", {{0x90001, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0, 9,
                                {0x81, 0x01, 0x04, 0x47, 0x01, 0x02, 0x03, 0x04, 0xFF},
                                {0x01, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00}}}},
    {"ShutterDirectTwoNibbles", {{0x90007, {{1, 0x01}, {2, 0x0A}, {3, 0x07}}, 0, 9,
                                  {0x81, 0x01, 0x04, 0x4A, 0x00, 0x00, 0x01, 0x0A, 0xFF}, {}}}},
    {"ColourGainDirectOneNibble", {{0x90010, {{1, 0x09}, {2, 0x04}}, 0, 9,
                                    {0x81, 0x01, 0x04, 0x49, 0x00, 0x00, 0x00, 0x09, 0xFF}, {}}}},
    {"GammaOffset", {{0x60057, {{1, 9}, {4, 1}, {5, 0}, {6, 5}}, 0, 11,
                      {0x81, 0x01, 0x04, 0x1E, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0xFF}, {}}}},
    {"ColourGainOfRed", {{0xF0009, {{1, 0x77}, {2, 2}, {3, 0x0A}, {4, 0x05}}, 0, 10,
                          {0x81, 0x01, 0x04, 0x1F, 0x49, 0x00, 0x02, 0x0A, 0x05, 0xFF}, {}}}},
    {"PanTiltUpSpeeds", {{0x90012, {{1, 0x33}, {9, 0x18}, {10, 0x14}}, 0, 9,
                          {0x81, 0x01, 0x06, 0x01, 0x18, 0x14, 0x03, 0x01, 0xFF}, {}}}},
    {"PanTiltUpSecondForm", {{0x9001B, {{1, 2}, {9, 0x10}, {10, 0x0E}}, 0, 10,
                              {0x81, 0x01, 0x16, 0x01, 0x10, 0x0E, 0x03, 0x01, 0x02, 0xFF}, {}}}},
    {"PanTiltAbsolutePosition", {{0xF0000, {{9, 0x18}, {10, 0x14}, {11, 0x0F}, {12, 0x0A}, {13, 0x00}, {14, 0x00},
                                            {15, 0x00}, {16, 0x01}, {17, 0x02}, {18, 0x03}}, 0, 15,
                                  {0x81, 0x01, 0x06, 0x02, 0x18, 0x14, 0x0F, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0xFF},
                                  {0x01, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x00}}}},
    {"PanTiltAbsoluteSecondForm", {{0xF0004, {{1, 0x0B}, {9, 1}, {10, 2}, {11, 3}, {12, 4}, {13, 5}, {14, 6},
                                              {15, 7}, {16, 8}, {17, 9}, {18, 0x0A}}, 0, 16,
                                    {0x81, 0x01, 0x16, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                     0x0A, 0x0B, 0xFF}, {}}}},
    {"RelativeThirdFormThenDriveUp",
     {{0xF0007, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0, 19,
       Cat({{0x81, 0x01, 0x16, 0x06}, Zeros(10), {0x01, 0x02, 0x03, 0x04, 0xFF}}),
       {0x01, 0x00, 0x00, 0x13, 0x00, 0x00, 0x00, 0x00}},
      {0x90012, {{9, 0x05}, {10, 0x06}}, 0, 9, {0x81, 0x01, 0x06, 0x01, 0x05, 0x06, 0x03, 0x01, 0xFF}, {}}}},
    {"PanTiltLimitSet", {{0xF0002, {{9, 0x33}, {10, 1}, {11, 0x0F}, {12, 0x0E}, {13, 0x0D}, {14, 0x0C},
                                    {15, 0x0B}, {16, 0x0A}, {17, 0x09}, {18, 0x08}}, 0, 15,
                          {0x81, 0x01, 0x06, 0x07, 0x00, 0x01, 0x0F, 0x0E, 0x0D, 0x0C, 0x0B, 0x0A, 0x09, 0x08, 0xFF}, {}}}},
    {"PanTiltLimitClearKeepsFixedBytes", {{0xF0003, {{9, 0x33}, {10, 1}, {11, 0x0C}, {12, 0x0C}, {13, 0x0C},
                                                     {14, 0x0C}, {15, 0x0C}, {16, 0x0C}, {17, 0x0C}, {18, 0x0C}}, 0, 15,
                                           {0x81, 0x01, 0x06, 0x07, 0x01, 0x01, 0x07, 0x0F, 0x0F, 0x0F, 0x07, 0x0F, 0x0F,
                                            0x0F, 0xFF}, {}}}},
    {"ZoomFocusDirect", {{0xD0000, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}, 0, 13,
                          {0x81, 0x01, 0x04, 0x47, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF}, {}}}},
    {"ZoomFocusDirectSecondForm", {{0xD0001, {{1, 9}, {2, 0x0A}, {3, 0x0B}, {4, 0x0C}, {5, 0x0D}}, 0, 13,
                                    {0x81, 0x01, 0x04, 0x47, 0x00, 0x0A, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x00, 0xFF}, {}}}},
    // Header bytes 0 to 2 are written, nothing else.
    {"IdOutsideTable", {{0xF0017, {{1, 1}}, 0, 0, {}, {0x01, 0x00, 0x00, kUntouched, kUntouched, kUntouched,
                                                    kUntouched, kUntouched}}}},
    {"CancelIdOutsideTable", {{2, {}, 0, 0, {}, {0x01, 0x00, 0x00, kUntouched, kUntouched, kUntouched,
                                                 kUntouched, kUntouched}}}},
    {"InquiryWithoutPacket", {{0x100500, {}, 9, 5, {}, {0x01, 0x10, 0x00, 0x05, 0x00, 0x00, 0x00, 0x09}}}},
};

class ViscaPacketTest : public ::testing::TestWithParam<PacketCase>
{
protected:
    // The builds set the global counter. Restoring it in TearDown also works when a fatal
    // assertion leaves the test body early.
    void SetUp() override { m_savedSequence = g_viscaSequence; }
    void TearDown() override { g_viscaSequence = m_savedSequence; }

private:
    int m_savedSequence = 0;
};

TEST_P(ViscaPacketTest, BuildsPacketAndHeader)
{
    // One transport serves all builds of a case, as a program sending several commands would use
    // it.
    MyVISCAoverIP transport;
    for (const Build& build : GetParam().builds)
    {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << build.id);
        // Created anew for each build, so a parameter of the build before cannot stand in for one
        // this build leaves out.
        ViscaParams p{}; // P1 at index 0
        for (const auto& [n, value] : build.params)
            p[n - 1] = value;
        // Must be set before the build, which copies the counter's low byte into the header.
        g_viscaSequence = build.sequence;
        // Without the refill, header bytes left by the previous build could pass for ones written
        // by this one.
        std::memset(transport.m_buffer, kUntouched, sizeof transport.m_buffer);

        int length = -1;
        const unsigned char* packet = transport.MakeCommand(build.id, &length, p);

        EXPECT_EQ(length, build.length);
        // The length can be asked for without building, and both ways must agree, also for ids
        // that have no packet.
        EXPECT_EQ(MyVISCA::GetCommandLength(build.id), build.length);
        // An empty expectation means that null must come back, whatever the length says.
        if (build.packet.empty())
        {
            EXPECT_EQ(packet, nullptr);
        }
        else
        {
            // Fatal, because the next line reads through the pointer.
            ASSERT_NE(packet, nullptr);
            // Copies as many bytes as the call reported, so a wrong length fails here as well as
            // above.
            EXPECT_EQ(Bytes(packet, packet + length), build.packet);
        }
        if (!build.header.empty())
        {
            // Just the eight header bytes are compared; the ninth has its own check below, which
            // runs for every build.
            EXPECT_EQ(Bytes(transport.m_buffer, transport.m_buffer + 8), build.header);
        }
        // The builder only writes the header; the packet is the caller's to copy.
        EXPECT_EQ(transport.m_buffer[8], kUntouched);
    }
}

// Test names must be unique and made of letters, digits or underscores, so a new case needs a name
// of that kind.
INSTANTIATE_TEST_SUITE_P(Vectors, ViscaPacketTest, ::testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PacketCase>& info) { return info.param.name; });
} // namespace
