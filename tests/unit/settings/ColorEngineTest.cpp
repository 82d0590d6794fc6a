// The COLOR page's rows run by the settings engine against the camera
// simulator: the gain and hue mappings of both model kinds, the result rule
// of its sliders, label clicks and its own REVERT.
#include <gtest/gtest.h>

#include "Camera/BlockReads.h"
#include "Camera/CameraControl.h"
#include "PageCases.h"
#include "Settings/ColorPage.h"

using namespace color;
using PacketList = std::vector<std::string>;

namespace
{
// The family and model here give a record with m_colorAdjustable false, as the fourteen-step test
// asserts before it relies on it. The fields left alone keep the defaults that give the adjustable
// kind.
veldran::test::CamsimConfig Fixed()
{
    veldran::test::CamsimConfig fixed;
    fixed.family = 0x08;
    fixed.model = 0x01;
    return fixed;
}

// PageEngineTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface instead of a second Test base.
class ColorRows : public PageEngineTest, public ::testing::WithParamInterface<PageCase>
{
};

class ColorPage : public PageEngineTest
{
protected:
    // The color block is read after the attach, so the state strings must name the camera's values
    // before that read. What it returns becomes both the shown and the saved values.
    void StartColor(std::vector<std::string> state = {}, const veldran::test::CamsimConfig& camera = {},
                    bool serial = false)
    {
        StartPage(MakeColorPage(), &InquireColorBlock, std::move(state), camera, serial);
    }
};

// A slider id has its label at id - 1 and its value text at id + 1. Gain positions run 0 to 200
// and are scaled to 0 to 255 with rounding: 20 gives 25.5, so 26, sent as the nibbles 01 0a. Hue
// positions go out unscaled and their text is the position less 128, so 171 shows 43. A label
// turns red when the value differs from the saved one. An empty reason stands for a drag in
// progress, which must send nothing and leave the record alone.
const PageCase kCases[] = {
    {"GainAtTwentySends26", {}, {}, PAGE_ACT(p.Slide(GainId(2), 20)), {"81 01 04 1f 49 00 02 01 0a ff"},
     PAGE_CHECK({
         EXPECT_EQ(p.Record().m_colorGain[2], 26);
         EXPECT_EQ(p.m_view.valueText[GainId(2) + 1], "20");
         EXPECT_EQ(p.m_view.Colour(GainId(2) - 1), "red");
     })},
    {"GainAtTheTopSends255", {}, {}, PAGE_ACT(p.Slide(GainId(0), 200)), {"81 01 04 1f 49 00 00 0f 0f ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_colorGain[0], 255))},
    {"GainAt180Sends230", {}, {}, PAGE_ACT(p.Slide(GainId(6), 180)), {"81 01 04 1f 49 00 06 0e 06 ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_colorGain[6], 230))},
    {"HueSendsThePosition", {}, {}, PAGE_ACT(p.Slide(HueId(5), 255)), {"81 01 04 1f 4f 00 05 0f 0f ff"},
     PAGE_CHECK({
         EXPECT_EQ(p.Record().m_colorHue[5], 255);
         EXPECT_EQ(p.m_view.valueText[HueId(5) + 1], "127");
     })},
    {"DraggingOnlyWritesTheText", {}, {}, PAGE_ACT(p.Slide(HueId(1), 0, "")), {}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_colorHue[1], 128);
         EXPECT_EQ(p.m_view.valueText[HueId(1) + 1], "-128");
     })},
    {"RefusedGainPutsTheSliderBack", {}, {"fault not-executable match=01041f49"}, PAGE_ACT(p.Slide(GainId(3), 20)),
     {"81 01 04 1f 49 00 03 01 0a ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_colorGain[3], 128);
         EXPECT_EQ(p.m_view.positions[GainId(3)], 100);
         EXPECT_EQ(p.m_view.valueText[GainId(3) + 1], "100");
         EXPECT_EQ(p.m_view.Colour(GainId(3) - 1), "white");
     })},
    {"CyanHueLabelReadsAndShows", {}, {"set colorHue5 0xab"}, PAGE_ACT(p.ClickLabel(HueId(5) - 1)),
     {"81 09 04 1f 4f 05 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_colorHue[5], 171);
         EXPECT_EQ(p.m_view.positions[HueId(5)], 171);
         EXPECT_EQ(p.m_view.valueText[HueId(5) + 1], "43");
         // Read away from the saved hue.
         EXPECT_EQ(p.m_view.Colour(HueId(5) - 1), "red");
     })},
};

TEST_P(ColorRows, SendStoreAndShow)
{
    RunPageCase(*this, GetParam(), MakeColorPage(), &InquireColorBlock);
}

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Each, ColorRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 201 positions spread over 256 gain values, so a gain need not have a position of its own.
// The direction that must be exact is position to gain and back, or a slider would jump after its
// value is read again.
TEST(ColorGainMapping, EveryPositionComesBackFromTheCamerasValue)
{
    EXPECT_EQ(ColorGainOfPosition(100), 128);
    EXPECT_EQ(ColorGainOfPosition(180), 230);
    EXPECT_EQ(ColorGainOfPosition(20), 26);
    EXPECT_EQ(ColorPositionOfGain(255), 200);
    EXPECT_EQ(ColorPositionOfGain(128), 100);
    for (int position = 0; position <= 200; ++position)
        EXPECT_EQ(ColorPositionOfGain(ColorGainOfPosition(position)), position) << position;
}

// The same round trip with the value passing through the packet nibbles and the simulator. Slide
// sends the gain, then the label click reads it back and places the slider from the reply.
TEST_F(ColorPage, GainRoundTripThroughTheCameraForEveryPosition)
{
    StartColor();
    // The loop needs the 0 to 200 scale, which the fixed kind does not have.
    ASSERT_TRUE(Record().m_colorAdjustable);
    for (int position = 0; position <= 200; ++position)
    {
        Slide(GainId(4), position);
        ClickLabel(GainId(4) - 1);
        ASSERT_EQ(m_view.positions[GainId(4)], position) << position;
        ASSERT_EQ(m_view.valueText[GainId(4) + 1], wxString::Format("%d", position)) << position;
    }
}

TEST_F(ColorPage, AdjustableModelShowsTheCamerasValues)
{
    // These are set before the camera is added, so they arrive through the block read: 0xff
    // becomes position 200, 0x80 becomes 100, and hue 0 shows -128.
    StartColor({"set colorGain0 0xff", "set colorGain1 0x80", "set colorHue2 0"});
    EXPECT_EQ(m_view.maxima[GainId(0)], 200);
    EXPECT_EQ(m_view.positions[GainId(0)], 200);
    EXPECT_EQ(m_view.valueText[GainId(0) + 1], "200");
    EXPECT_EQ(m_view.positions[GainId(1)], 100);
    EXPECT_EQ(m_view.valueText[HueId(2) + 1], "-128");
    for (int c = 1; c < 7; ++c)
        EXPECT_TRUE(m_view.IsEnabled(GainId(c))) << c;
}

// On this kind the slider position is the camera value itself, 0 to 14. The gain text still uses
// the 200 scale: 7 shows 100, and 3 shows 3 * 200 / 14 = 42.86, rounded to 43. Hue text is the
// position less 7, so 14 shows 7 and 0 shows -7.
TEST_F(ColorPage, FixedModelRunsFourteenStepsWithOnlyMaster)
{
    StartColor({"set colorGain0 7", "set colorHue0 14", "set colorHue3 0"}, Fixed());
    ASSERT_FALSE(Record().m_colorAdjustable);
    EXPECT_EQ(m_view.maxima[GainId(0)], 14);
    EXPECT_EQ(m_view.maxima[HueId(0)], 14);
    EXPECT_EQ(m_view.valueText[GainId(0) + 1], "100");
    EXPECT_EQ(m_view.valueText[HueId(0) + 1], "7");
    EXPECT_EQ(m_view.valueText[HueId(3) + 1], "-7");
    for (int c = 1; c < 7; ++c)
    {
        EXPECT_FALSE(m_view.IsEnabled(GainId(c))) << c;
        // This is the id of the hue's value text, one above its slider.
        EXPECT_FALSE(m_view.IsEnabled(HueId(c) + 1)) << c;
    }
    EXPECT_TRUE(m_view.IsEnabled(GainId(0)));
    Slide(GainId(0), 3);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 1f 49 00 00 00 03 ff"});
    EXPECT_EQ(m_view.valueText[GainId(0) + 1], "43");
}

TEST_F(ColorPage, SerialSilenceIsAFailedSend)
{
    StartColor({}, {}, true);
    // With no count the fault stays on, so a repeated gain packet would go unanswered as well.
    Sim("fault silence match=01041f49");
    Slide(GainId(2), 20);
    EXPECT_EQ(Record().m_colorGain[2], 128);
    EXPECT_EQ(m_view.positions[GainId(2)], 100);
}

// Three rows are changed but one gain packet is refused, so the rows must be judged one by one.
// The refused row keeps its changed value and red label, while the other two return to 128 and
// white.
TEST_F(ColorPage, RevertShowsEachRowItSentAndResetsNothingElse)
{
    StartColor();
    Slide(GainId(1), 20);
    Slide(HueId(6), 10);
    Slide(GainId(5), 50);
    // The count of 1 uses the fault up on the first gain packet, which is gain 1 because the rows
    // go out in table order, gains before hues.
    Sim("fault not-executable match=01041f49 count=1");
    // Drops the three slides from the record, so the packets compared below are those of the
    // revert alone.
    MarkTraffic();
    m_engine->Revert(m_address);
    EXPECT_EQ(m_services.boxes.at(0).second, "Revert color gain and hue");
    EXPECT_EQ(Packets(), (PacketList{"81 01 04 1f 49 00 01 08 00 ff", "81 01 04 1f 49 00 05 08 00 ff",
                                     "81 01 04 1f 4f 00 06 08 00 ff"}));
    EXPECT_EQ(m_view.Colour(GainId(1) - 1), "red");
    EXPECT_EQ(Record().m_colorGain[1], 26);
    EXPECT_EQ(m_view.Colour(GainId(5) - 1), "white");
    EXPECT_EQ(m_view.positions[GainId(5)], 100);
    EXPECT_EQ(m_view.Colour(HueId(6) - 1), "white");
    EXPECT_EQ(Record().m_colorHue[6], 128);
    EXPECT_TRUE(m_services.sleeps.empty());
}
} // namespace

namespace
{
// The advanced-mode editor runs the same tables with a column's id base.
TEST_F(ColorPage, TheTableRunsAtAColumnsIdBase)
{
    constexpr int kBase = 150;
    EngineSetup setup;
    setup.idBase = kBase;
    // StartPage takes no id base, so the engine is started directly and the color block is not
    // read here.
    Start(MakeColorPage(), setup);
    Slide(GainId(2) + kBase, 20);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 1f 49 00 02 01 0a ff"});
    EXPECT_EQ(m_view.valueText[GainId(2) + kBase + 1], "20");
    EXPECT_EQ(m_view.Colour(GainId(2) + kBase - 1), "red");
    // The unshifted label was never painted. Had the engine dropped the base anywhere when
    // coloring, this would not be grey.
    EXPECT_EQ(m_view.Colour(GainId(2) - 1), "grey");
}
} // namespace
