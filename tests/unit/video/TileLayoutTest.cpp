// The tile layout: picture fit and overlay geometry for the sizes that matter.
#include <gtest/gtest.h>

#include "Layout/Video/MyTileLayout.h"

namespace {

// One row holds the arguments of Calc, the tile size cw x ch and the picture size vw x vh,
// followed by each value it must produce.
struct LayoutCase
{
    const char* what;
    int cw, ch, vw, vh;
    TileRect video;
    TilePoint ring;
    int radius;
    TileRect zoomBar;
    TilePoint zoomKnob;
    int zoomKnobSize;
    TileRect focusBar;
    TilePoint focusKnob;
    int focusKnobSize;
    int textBase, textStep;
};

// Fractions are cut off. In the second row a radius of 48 * 0.8 = 38.4 gives 38 and a zoom bar
// height of 96 * 0.8 = 76.8 gives 76. In the portrait row the picture is 135 high, so its top is
// (320 - 135) / 2 = 92.5, or 92. Each knob sits at the middle of its bar: 224 + 24 / 2 = 236 and
// 72 + 96 / 2 = 120.
const LayoutCase kCases[] = {
    {"16:9 picture in a 320 x 240 tile", 320, 240, 1920, 1080, {0, 30, 320, 180}, {160, 120}, 48,
     {224, 72, 24, 96}, {236, 120}, 22, {112, 184, 136, 27}, {180, 197}, 25, 30, 15},
    {"4:3 picture in a 400 x 240 tile: shrunk by 0.8", 400, 240, 640, 480, {40, 0, 320, 240}, {200, 120}, 38,
     {254, 82, 19, 76}, {263, 120}, 17, {162, 174, 111, 22}, {217, 185}, 20, 37, 18},
    {"16:9 picture in a portrait 240 x 320 tile", 240, 320, 1920, 1080, {0, 92, 240, 135}, {120, 160}, 20,
     {156, 140, 10, 40}, {161, 160}, 8, {100, 196, 66, 13}, {133, 202}, 11, 71, 35},
    {"serial tile: the tile's own size", 320, 240, 320, 240, {0, 0, 320, 240}, {160, 120}, 48,
     {224, 72, 24, 96}, {236, 120}, 22, {112, 184, 136, 27}, {180, 197}, 25, 30, 15},
};

class TileLayoutCases : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(TileLayoutCases, PlacesPictureAndOverlay)
{
    const LayoutCase& c = GetParam();
    MyTileLayout layout;
    ASSERT_TRUE(layout.Calc(c.cw, c.ch, c.vw, c.vh));
    EXPECT_EQ(layout.m_videoRect, c.video);
    EXPECT_EQ(layout.m_ringCenter, c.ring);
    // A fresh layout has the joystick at rest, so its knob is expected on the ring's centre.
    EXPECT_EQ(layout.m_joyKnob, c.ring);
    EXPECT_EQ(layout.m_ringRadius, c.radius);
    EXPECT_EQ(layout.m_zoomBar, c.zoomBar);
    EXPECT_EQ(layout.m_zoomKnob, c.zoomKnob);
    EXPECT_EQ(layout.m_zoomKnobSize, c.zoomKnobSize);
    EXPECT_EQ(layout.m_focusBar, c.focusBar);
    EXPECT_EQ(layout.m_focusKnob, c.focusKnob);
    EXPECT_EQ(layout.m_focusKnobSize, c.focusKnobSize);
    EXPECT_EQ(layout.m_textBase, c.textBase);
    EXPECT_EQ(layout.m_textStep, c.textStep);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TileLayoutCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used in place of the descriptive text with its spaces and
                             // colons.
                             return "case" + std::to_string(info.index);
                         });

TEST(TileLayout, AnyZeroSizeLeavesTheLayoutAsItWas)
{
    MyTileLayout layout;
    ASSERT_TRUE(layout.Calc(320, 240, 1920, 1080));
    const MyTileLayout before = layout;
    // Each row sets one of the four sizes to zero. Calc has to refuse before it writes anything,
    // since a half-updated layout would mix old and new geometry.
    const int sizes[][4] = {{0, 240, 1920, 1080}, {320, 0, 1920, 1080}, {320, 240, 0, 1080}, {320, 240, 1920, 0}};
    for (const auto& s : sizes)
    {
        EXPECT_FALSE(layout.Calc(s[0], s[1], s[2], s[3]));
        EXPECT_EQ(layout.m_videoRect, before.m_videoRect);
        EXPECT_EQ(layout.m_zoomBar, before.m_zoomBar);
        EXPECT_EQ(layout.m_ringRadius, before.m_ringRadius);
    }
}

TEST(TileLayout, ClosingForgetsKnobsAndOffsetsButKeepsTheBars)
{
    MyTileLayout layout;
    ASSERT_TRUE(layout.Calc(320, 240, 1920, 1080));
    // Clear follows a successful Calc, so the zeros below come from it and not from a layout that
    // was never filled.
    layout.Clear();
    EXPECT_EQ(layout.m_joyKnob, TilePoint{});
    EXPECT_EQ(layout.m_ringCenter, TilePoint{});
    EXPECT_EQ(layout.m_ringRadius, 0);
    EXPECT_EQ(layout.m_zoomKnob, TilePoint{});
    EXPECT_EQ(layout.m_zoomKnobSize, 0);
    EXPECT_EQ(layout.m_textBase, 0);
    EXPECT_EQ(layout.m_textStep, 0);
    EXPECT_EQ(layout.m_videoRect.x, 0);
    EXPECT_EQ(layout.m_videoRect.y, 0);
    // The bars must keep the values Calc gave them, so a cleared layout is not the same as a new
    // one.
    EXPECT_EQ(layout.m_zoomBar, (TileRect{224, 72, 24, 96}));
    EXPECT_EQ(layout.m_focusBar, (TileRect{112, 184, 136, 27}));
}

} // namespace
