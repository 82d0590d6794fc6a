// Discovery datagrams the decoder must refuse, and the frame limits.
#include <gtest/gtest.h>

#include "Platform/Ndi/NdiFrame.h"
#include "Platform/Ndi/NdiWire.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds an announcement around the given raw entry bytes. The count is passed separately, so a
// test can make it disagree with the entries that follow.
Bytes Announce(std::vector<uint8_t> entries, uint8_t count)
{
    // After the tag come version 1, kind 2, the count, a zero byte, eight instance bytes, and the
    // group as a length byte and its text.
    Bytes b = {'V', 'N', 'D', 'S', 1, 2, count, 0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 'g'};
    for (uint8_t e : entries)
        b.push_back(e);
    return b;
}

TEST(NdiWireDatagram, AWellFormedAnnouncementDecodes)
{
    NdiWire::Datagram d;
    // An entry is a two-byte name length, low byte first, the name, a one-byte length and the
    // second text: 2, 0, AB, then 3, 1:2.
    const Bytes b = Announce({2, 0, 'A', 'B', 3, '1', ':', '2'}, 1);
    ASSERT_EQ(NdiWire::DecodeDatagram(b.data(), b.size(), &d), "");
    EXPECT_EQ(d.kind, NdiWire::kAnnounce);
    // The bytes 1 to 8 are read lowest first, so the last one, 8, ends up on top.
    EXPECT_EQ(d.instance, 0x0807060504030201u);
    EXPECT_EQ(d.group, "g");
    ASSERT_EQ(d.entries.size(), 1u);
    EXPECT_EQ(d.entries[0], (std::pair<std::string, std::string>{"AB", "1:2"}));
    EXPECT_EQ(NdiWire::EncodeDatagram(d), b);
}

TEST(NdiWireDatagram, MalformedOnesAreRefused)
{
    // The length bytes 0, 1 mean 256, and the entry really holds that many characters. Its lengths
    // all agree, so only the size of the name can get it refused.
    Bytes longName = {0, 1};
    longName.resize(2 + 256, 'n');
    longName.push_back(1);
    longName.push_back('u');
    const struct
    {
        Bytes bytes;
        const char* fault;
    } cases[] = {
        {{'V', 'N', 'D', 'X', 1, 2}, "not a discovery datagram"},
        {{'V', 'N', 'D'}, "not a discovery datagram"},
        {{'V', 'N', 'D', 'S', 2, 2}, "unknown discovery version"},
        {{'V', 'N', 'D', 'S', 1, 7}, "unknown discovery kind"},
        {{'V', 'N', 'D', 'S', 1, 1, 1, 0}, "bad entry count"},
        {Announce({}, 65), "bad entry count"},
        {{'V', 'N', 'D', 'S', 1, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0}, "bad group"},
        {{'V', 'N', 'D', 'S', 1, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 'g'}, "bad group"},
        {Announce({2, 0, 'A'}, 1), "bad entry"},
        {Announce({0, 0, 3, '1', ':', '2'}, 1), "bad entry"},
        {Announce({1, 0, 'A', 0}, 1), "bad entry"},
        {Announce(longName, 1), "bad entry"},
        {Announce({1, 0, 'A', 1, 'u'}, 2), "bad entry"},
        {Announce({1, 0, 'A', 1, 'u', 0}, 1), "trailing bytes"},
        {Bytes(NdiWire::kMaxDatagram + 1, 0), "datagram too long"},
    };
    for (const auto& c : cases)
    {
        NdiWire::Datagram d;
        EXPECT_EQ(NdiWire::DecodeDatagram(c.bytes.data(), c.bytes.size(), &d), c.fault) << c.fault;
    }
}

TEST(NdiFrameLimits, SizesBeyondTheLimitsAreRefusedBeforeAnythingIsCopied)
{
    // Exactly one 4 x 4 frame at four bytes a pixel. A refused size such as 8192 x 8192 would read
    // far past it, so the refusal has to come before the copy.
    uint8_t pixel[64] = {};
    NDIlib_video_frame_v2_t in;
    in.p_data = pixel;
    const struct
    {
        int w, h, stride, format;
        bool taken;
    } cases[] = {
        {4, 4, 16, 1, true},   {4, 4, 0, 1, true},       {4, 4, 12, 1, false}, {0, 4, 0, 1, false},
        {4, -1, 0, 1, false},  {8193, 1, 0, 1, false},   {4, 4, 16, 4, false}, {4, 4, 16, -1, false},
        {8192, 8192, 0, 1, false},
    };
    for (const auto& c : cases)
    {
        in.xres = c.w;
        in.yres = c.h;
        in.line_stride_in_bytes = c.stride;
        in.frame_format_type = NDIlib_frame_format_type_e(c.format);
        NdiFrame frame;
        // Every size taken fits the 64 bytes given.
        EXPECT_EQ(frame.CopyFrom(in), c.taken) << c.w << "x" << c.h << " stride " << c.stride << " format " << c.format;
        // The frame is new in each pass, so data found after a refusal could only come from that
        // call.
        EXPECT_EQ(frame.data.empty(), !c.taken);
    }
}

TEST(NdiFrameProxy, TinyFramesKeepAtLeastOnePixel)
{
    // Expected sizes are half, rounded down, but at least 1: 5 x 2 gives 2 x 1, and 1 x 1 stays as
    // it is.
    for (auto [w, h, pw, ph] : {std::tuple{1, 1, 1, 1}, std::tuple{3, 3, 1, 1}, std::tuple{5, 2, 2, 1}})
    {
        NdiFrame full;
        full.width = w;
        full.height = h;
        // With every byte the same, the proxy must be all 7 however its pixels are picked or
        // blended.
        full.data.assign(full.Bytes(), 7);
        NdiFrame proxy;
        proxy.MakeProxyOf(full);
        EXPECT_EQ(proxy.width, pw);
        EXPECT_EQ(proxy.height, ph);
        EXPECT_EQ(proxy.data, std::vector<uint8_t>(size_t(pw * ph * 4), 7));
    }
}

} // namespace
