// Rules of the settings engine that the BASIC table does not show alone:
// the success test per row and transport, the id base, a control put back
// by itself.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Common/CameraTypes.h"
#include "Settings/LabelTable.h"

using PacketList = std::vector<std::string>;

namespace
{
PageTable OneSliderPage(SuccessRule rule, AfterChange after)
{
    PageTable page;
    page.sectionCount = 1;
    page.resetLabelIds = {99};
    page.rows.push_back(SettingRow::Slider("LINE VOL.", 100, 0, &CameraInfo::m_lineVolume, 32)
                            .Sends(VISCA_LINE_VOL, ParamForm::CodeInP1)
                            .Succeeds(rule)
                            .Then(after)
                            .Reads(VISCA_INQ_LINE_VOLUME, ReplyDecode::Byte2));
    page.rows.push_back(SettingRow::Slider("SHUTTER", 103, 0, &CameraInfo::m_shutter, 30)
                            .Sends(VISCA_SHUTTER_DRT, ParamForm::NibblesInP1P2)
                            .Shows([](const CameraInfo&, int p) { return ShutterSpeedsA.At(p); }));
    return page;
}

class EngineRules : public EngineTest
{
};

TEST_F(EngineRules, ZeroCountsOverTheNetworkWhereTheRowSaysSo)
{
    Start(OneSliderPage(SuccessRule::ZeroOrMore, AfterChange::RestoreControl));
    Sim("fault wrong-type=0200 match=011402 count=1"); // a reply the sender does not take: 0
    Slide(100, 7);
    EXPECT_EQ(Packets(), PacketList{"81 01 14 02 07 ff"});
    EXPECT_EQ(Record().m_lineVolume, 7);
}

TEST_F(EngineRules, ZeroIsFailureForRowsThatNeedAReply)
{
    Start(OneSliderPage(SuccessRule::AboveZero, AfterChange::RestoreControl));
    Sim("fault wrong-type=0200 match=011402 count=1");
    Slide(100, 7);
    EXPECT_EQ(Record().m_lineVolume, 0);
    // Only the slider went back (no block carried the volume yet: 0).
    EXPECT_EQ(m_view.positions[100], 0);
    EXPECT_EQ(m_view.positions.count(103), 1u);
}

TEST_F(EngineRules, OnASerialLineZeroMeansNoReplyForEveryRow)
{
    EngineSetup setup;
    setup.serial = true;
    Start(OneSliderPage(SuccessRule::ZeroOrMore, AfterChange::RestoreControl), setup);
    ASSERT_EQ(Record().m_type, CAMERA_TYPE_SERIAL);
    Sim("fault silence match=011402 count=1");
    Slide(100, 7);
    EXPECT_EQ(Packets(), PacketList{"81 01 14 02 07 ff"});
    EXPECT_EQ(Record().m_lineVolume, 0);
    EXPECT_EQ(m_view.positions[100], 0);
    // Answered, the same row counts.
    Slide(100, 5);
    EXPECT_EQ(Record().m_lineVolume, 5);
}

TEST_F(EngineRules, IdBaseShiftsEveryWindowIdButNotTheRows)
{
    EngineSetup setup;
    setup.idBase = 150;
    Start(OneSliderPage(SuccessRule::AboveZero, AfterChange::RefreshSection), setup);
    EXPECT_EQ(m_view.positions[250], 0);
    EXPECT_EQ(m_view.positions[253], 0x0a);
    EXPECT_EQ(m_view.Colour(249), "white");
    Slide(250, 3);
    EXPECT_EQ(Packets(), PacketList{"81 01 14 02 03 ff"});
    EXPECT_EQ(m_view.Colour(249), "red");
    EXPECT_EQ(m_view.valueText[251], "3");
    m_engine->OnSlider(100, 4, "MouseReleased"); // the page's own id is not this column's
    EXPECT_EQ(Packets().size(), 1u);
}

TEST_F(EngineRules, PositionsBeyondALabelTableShowNothing)
{
    Start(OneSliderPage(SuccessRule::AboveZero, AfterChange::RefreshSection));
    Slide(103, 25, "");
    EXPECT_EQ(m_view.valueText[104], "");
    Slide(103, 21, "");
    EXPECT_EQ(m_view.valueText[104], "1/10000");
}
} // namespace
