// The PICTURE page's rows run by the settings engine against the camera
// simulator: each row kind, the near-limit scales, day/night's automatic flag,
// BLC's exposure-mode rule, defog's level, label clicks and REVERT.
#include <gtest/gtest.h>

#include "Camera/BlockReads.h"
#include "Camera/CameraControl.h"
#include "PageCases.h"
#include "Settings/LabelTable.h"
#include "Settings/PicturePage.h"

using namespace picture;
using PacketList = std::vector<std::string>;

namespace
{
// The inquiry for block 0. It is expected right after the command in the cases that change the
// white balance or exposure mode, because those rows read the block again so that values changed
// by the mode, such as a gain, reach the record and the view.
constexpr const char* kBlock0 = "81 19 7e 7e 00 ff";

// A second camera for the simulator. Its family and model must give the series name that the
// near-limit test asserts first, because the page depends on the camera: this one has 7 near-limit
// positions and 6 white balance choices, where the default one has 10 such choices.
veldran::test::CamsimConfig Zqk()
{
    veldran::test::CamsimConfig zqk;
    zqk.family = 0x01;
    zqk.model = 0x08;
    return zqk;
}

// Runs one case of the table for each test. googletest builds a new fixture for each parameter, so
// a case cannot lean on what an earlier one did to the fixture.
class PictureRows : public PageEngineTest, public ::testing::WithParamInterface<PageCase>
{
};

// For the tests that do not fit a table case: they start the page themselves and so can pick
// another camera, alter the record or the saved values between two steps, or call Revert.
class PicturePage : public PageEngineTest
{
protected:
    // Puts the simulator into the given state before the page reads its block, so these values
    // become both the record and the saved values that Revert returns to. A line such as "set
    // aeMode 3" therefore shows as MANUAL under a white label and not as a change. The traffic of
    // this start is not part of what Packets() returns.
    void StartPicture(std::vector<std::string> state = {}, const veldran::test::CamsimConfig& camera = {})
    {
        StartPage(MakePicturePage(), &InquirePictureBlock, std::move(state), camera);
    }
};

// Fields in order: test name, camera state before the page reads it, camera changes or faults
// after that, the action, the packets it must send, the checks. DefogLabelOffStoresZero needs both
// states: the page starts with defog on, then the label click finds it off. The label of a combo
// or slider has the id one below it, a slider's value text one above. Red means that the record
// differs from the saved value. Positions are not codes: near limit position 14 sends 15, and
// camera value 0x7000 is stored as 7 and shown at position 6.
const PageCase kCases[] = {
    // FOCUS: the box is refreshed after every send, also a refused one.
    {"FocusSemiAutoStores34", {}, {}, PAGE_ACT(p.Choose(10002, "SEMIAUTO")), {"81 01 04 38 22 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_focusMode, 34);
         EXPECT_EQ(p.m_view.comboText[10002], "SEMIAUTO");
         EXPECT_EQ(p.m_view.Colour(10001), "red");
     })},
    {"RefusedFocusModeShowsTheCameraMode", {}, {"fault not-executable match=010438"},
     PAGE_ACT(p.Choose(10002, "MANUAL")), {"81 01 04 38 03 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_focusMode, 2);
         EXPECT_EQ(p.m_view.comboText[10002], "AUTO");
         EXPECT_EQ(p.m_view.Colour(10001), "white");
     })},
    {"NearLimitOverInfSendsCodeOne", {}, {}, PAGE_ACT(p.Slide(10004, 0)), {"81 01 04 28 01 00 00 00 ff"},
     PAGE_CHECK({
         EXPECT_EQ(p.Record().m_nearLimit, 1);
         EXPECT_EQ(p.m_view.valueText[10005], "Over Inf");
     })},
    {"NearLimitClosestSendsFifteen", {}, {}, PAGE_ACT(p.Slide(10004, 14)), {"81 01 04 28 0f 00 00 00 ff"},
     PAGE_CHECK({
         EXPECT_EQ(p.Record().m_nearLimit, 15);
         EXPECT_EQ(p.m_view.valueText[10005], "1cm");
     })},
    {"NearLimitLabelStoresTheCode", {}, {"set nearLimit 0x7000"}, PAGE_ACT(p.ClickLabel(10003)),
     {"81 09 04 28 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_nearLimit, 7);
         EXPECT_EQ(p.m_view.positions[10004], 6);
     })},
    {"NearLimitErrorReplyLeavesTheRecord", {}, {"fault wrong-length=-1 match=090428"}, PAGE_ACT(p.ClickLabel(10003)),
     {"81 09 04 28 ff"}, PAGE_CHECK(EXPECT_EQ(p.Record().m_nearLimit, 1))},
    {"DZoomOn", {}, {}, PAGE_ACT(p.Click(10011)), {"81 01 04 06 02 ff"}, PAGE_CHECK({
         EXPECT_TRUE(p.Record().m_digitalZoom);
         EXPECT_TRUE(p.m_view.IsPressed(10011));
         EXPECT_EQ(p.m_view.Colour(10009), "red");
     })},
    {"ZoomSpeedKeepsEveryPositionAndSendsNothing", {}, {}, PAGE_ACT({
         p.Slide(10014, 6, "");
         p.Slide(10014, 2, "");
     }),
     {}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_zoomSpeed, 2);
         EXPECT_EQ(p.m_view.valueText[10015], "2");
         EXPECT_EQ(p.m_view.Colour(10013), "white");
     })},
    // WHITE BALANCE: a mode change re-reads block 0, whatever its result.
    {"WhiteBalanceManualRereadsBlockZero", {}, {"set redGain 0x30"}, PAGE_ACT(p.Choose(10017, "MANUAL")),
     {"81 01 04 35 05 ff", kBlock0}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_wbMode, 5);
         EXPECT_EQ(p.Record().m_redGain, 0x30);
         EXPECT_EQ(p.m_view.positions[10019], 0x30);
         EXPECT_TRUE(p.m_view.IsEnabled(10019));
         EXPECT_TRUE(p.m_view.IsEnabled(10023));
         EXPECT_TRUE(p.m_services.sleeps.empty());
     })},
    {"RedGainSendsItsNibbles", {"set wbMode 5"}, {}, PAGE_ACT(p.Slide(10019, 211)), {"81 01 04 43 00 00 0d 03 ff"},
     PAGE_CHECK({
         EXPECT_EQ(p.Record().m_redGain, 211);
         EXPECT_EQ(p.m_view.valueText[10020], "211");
         EXPECT_EQ(p.m_view.Colour(10018), "red");
     })},
    {"WhiteBalanceLabelReadsModeAndGains", {}, {"set wbMode 5", "set redGain 0x21", "set blueGain 0x43"},
     PAGE_ACT(p.ClickLabel(10016)), {"81 09 04 35 ff", "81 09 04 43 ff", "81 09 04 44 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.m_view.comboText[10017], "MANUAL");
         EXPECT_EQ(p.m_view.positions[10019], 0x21);
         EXPECT_EQ(p.m_view.positions[10022], 0x43);
     })},
    // EXPOSURE: AE MODE waits first, then re-reads block 0.
    {"AeModeWaitsThenRereads", {}, {}, PAGE_ACT(p.Choose(10028, "MANUAL")), {"81 01 04 39 03 ff", kBlock0},
     PAGE_CHECK({
         EXPECT_EQ(p.Record().m_aeMode, 3);
         EXPECT_EQ(p.m_services.sleeps, std::vector<int>{100});
         EXPECT_TRUE(p.m_view.IsEnabled(10036));
         EXPECT_FALSE(p.m_view.IsEnabled(10045));
     })},
    {"GainReadsBrightWithoutAWait", {"set aeMode 3"}, {"set bright 0x0c"}, PAGE_ACT(p.Slide(10042, 3)),
     {"81 01 04 4c 00 00 00 04 ff", "81 09 04 4d ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_gain, 4);
         EXPECT_EQ(p.Record().m_bright, 12);
         EXPECT_TRUE(p.m_services.sleeps.empty());
     })},
    // PICTURE section.
    {"BlcOnInFullAuto", {}, {}, PAGE_ACT(p.Click(10053)), {"81 01 04 33 02 ff"}, PAGE_CHECK({
         EXPECT_TRUE(p.Record().m_blc);
         EXPECT_EQ(p.m_view.Colour(10051), "red");
     })},
    {"BlcOutsideFullAutoIsRefusedAndShowsTheRecord", {"set aeMode 3"}, {}, PAGE_ACT({
         p.m_view.SelectButton(10053); // the button presses itself before its event
         p.Click(10053);
     }),
     {}, PAGE_CHECK({
         EXPECT_FALSE(p.Record().m_blc);
         EXPECT_TRUE(p.m_view.IsPressed(10054));
         EXPECT_FALSE(p.m_view.IsPressed(10053));
         EXPECT_EQ(p.m_services.log, std::vector<wxString>{BLC_REFUSED});
     })},
    {"WdrVe", {}, {}, PAGE_ACT(p.Click(10057)), {"81 01 04 3d 06 ff"}, PAGE_CHECK(EXPECT_TRUE(p.Record().m_wdr))},
    {"StabilizerHold", {}, {}, PAGE_ACT(p.Choose(10064, "HOLD")), {"81 01 04 34 00 ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_imageStabilizer, 0))},
    {"DayNightAutoSetsTheFlag", {}, {}, PAGE_ACT(p.Choose(10066, "AUTO")), {"81 01 04 51 02 ff"}, PAGE_CHECK({
         EXPECT_TRUE(p.Record().m_dayNightAuto);
         EXPECT_EQ(p.Record().m_dayNight, 0);
         EXPECT_EQ(p.m_view.comboText[10066], "AUTO");
         EXPECT_EQ(p.m_view.Colour(10065), "red");
     })},
    {"DayNightNightClearsTheFlag", {"set autoIcr 2"}, {}, PAGE_ACT(p.Choose(10066, "NIGHT")), {"81 01 04 01 02 ff"},
     PAGE_CHECK({
         EXPECT_FALSE(p.Record().m_dayNightAuto);
         EXPECT_EQ(p.Record().m_dayNight, 2);
         EXPECT_EQ(p.m_view.comboText[10066], "NIGHT");
         EXPECT_EQ(p.m_view.Colour(10065), "red");
     })},
    {"DayNightDayFromAutoTurnsRedThoughTheCodeIsTheSame", {"set autoIcr 2"}, {}, PAGE_ACT(p.Choose(10066, "DAY")),
     {"81 01 04 01 03 ff"}, PAGE_CHECK({
         EXPECT_FALSE(p.Record().m_dayNightAuto);
         EXPECT_EQ(p.m_view.Colour(10065), "red");
     })},
    {"DayNightLabelReadsBoth", {}, {"set icr 2", "set autoIcr 2"}, PAGE_ACT(p.ClickLabel(10065)),
     {"81 09 04 01 ff", "81 09 04 51 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_dayNight, 2);
         EXPECT_TRUE(p.Record().m_dayNightAuto);
         EXPECT_EQ(p.m_view.comboText[10066], "AUTO");
     })},
    {"ThresholdTopSendsOneAndTwelve", {}, {}, PAGE_ACT(p.Slide(10068, 28)), {"81 01 04 21 00 00 01 0c ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_icrThreshold, 28))},
    // IMAGE section.
    {"DefogMid", {}, {}, PAGE_ACT(p.Choose(10075, "MID")), {"81 01 04 37 02 02 ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_defog, 2))},
    {"DefogOff", {"set defog 2", "set defogLevel 3"}, {}, PAGE_ACT(p.Choose(10075, "OFF")),
     {"81 01 04 37 03 00 ff"}, PAGE_CHECK(EXPECT_EQ(p.Record().m_defog, 0))},
    {"DefogLabelOffStoresZero", {"set defog 2", "set defogLevel 3"}, {"set defog 3"},
     PAGE_ACT(p.ClickLabel(10074)), {"81 09 04 37 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_defog, 0);
         EXPECT_EQ(p.m_view.comboText[10075], "OFF");
     })},
    {"DefogLabelOnStoresTheLevel", {}, {"set defog 2", "set defogLevel 3"}, PAGE_ACT(p.ClickLabel(10074)),
     {"81 09 04 37 ff"}, PAGE_CHECK(EXPECT_EQ(p.m_view.comboText[10075], "HIGH"))},
    {"PictureEffectBw", {}, {}, PAGE_ACT(p.Choose(10077, "B/W")), {"81 01 04 63 04 ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_pictureEffect, 4))},
    {"PictureEffectOddCodeShowsItsPair", {}, {}, PAGE_ACT({
         p.Record().m_pictureEffect = 3;
         p.Reattach();
         EXPECT_EQ(p.m_view.comboText[10077], "NEG.ART");
         p.Record().m_pictureEffect = 6;
         p.Reattach();
     }),
     {}, PAGE_CHECK(EXPECT_EQ(p.m_view.comboText[10077], ""))},
    {"NrOffSendsLevelZero", {}, {}, PAGE_ACT(p.Slide(10083, 0)), {"81 01 04 53 00 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_nr, 0);
         EXPECT_EQ(p.m_view.valueText[10084], "OFF");
     })},
    {"GammaStraight", {}, {}, PAGE_ACT(p.Click(10088)), {"81 01 04 5b 01 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_gammaMode, 1);
         EXPECT_TRUE(p.m_view.IsPressed(10088));
     })},
    {"ApertureInP2", {}, {}, PAGE_ACT(p.Slide(10090, 12)), {"81 01 04 42 00 00 00 0c ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_aperture, 12))},
    {"FreezeOn", {}, {}, PAGE_ACT(p.Click(10094)), {"81 01 14 06 02 ff"},
     PAGE_CHECK(EXPECT_TRUE(p.Record().m_freezeInPreset))},
    // EXP. COMP. switched on first (the picture block does not say whether it
    // is), then the level refused: the record keeps its level and the slider
    // goes back to it.
    {"RefusedExpCompLevelKeepsTheRecord", {"set expCompOn 2", "set expComp 0x30"},
     {"fault not-executable match=01044e"}, PAGE_ACT(p.Slide(ID_EXP_COMP, 129)),
     {"81 01 04 3e 02 ff", "81 01 04 4e 00 00 08 00 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_expComp, 0x30);
         EXPECT_EQ(p.m_view.positions[ID_EXP_COMP], 0x31);
         EXPECT_EQ(p.m_view.Colour(ID_EXP_COMP - 1), "white");
     })},
};

// Larger values travel as nibbles, one in each byte, which is how the expected packets are worked
// out: red gain 211 is 0xd3 and goes out as 0d 03, threshold 28 is 0x1c and goes out as 01 0c.
// EXP. COMP. positions lie one above the code, so position 129 means 128, or 0x80, sent as 08 00,
// and the kept code 0x30 is shown at position 0x31.
TEST_P(PictureRows, SendStoreAndShow)
{
    // The fixture is handed over so that the case's action and checks can reach it as p. The page
    // table is built anew for each case.
    RunPageCase(*this, GetParam(), MakePicturePage(), &InquirePictureBlock);
}

// The case name becomes the test name, so a new case needs one that is unique and made of letters,
// digits or underscores; googletest rejects duplicates and characters such as spaces.
INSTANTIATE_TEST_SUITE_P(Each, PictureRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting the page must fill the view from the block. Each value set here shows in a different
// way: exposure mode 3 as MANUAL, BLC 2 as a pressed button, the automatic flag as AUTO, defog 2
// with level 1 as LOW.
TEST_F(PicturePage, TheTableHoldsTwentyNineRowsAndTheBlockFillsThem)
{
    // BLC reads as on although the exposure mode is manual: the full-auto rule refuses a click,
    // not a value the camera reports.
    StartPicture({"set aeMode 3", "set blc 2", "set autoIcr 2", "set defog 2", "set defogLevel 1"});
    // As many reset labels as rows, so that the loop below can reach a label for each row. A new
    // row has to raise both counts.
    EXPECT_EQ(m_engine->Table().rows.size(), 29u);
    EXPECT_EQ(m_engine->Table().resetLabelIds.size(), 29u);
    EXPECT_EQ(m_view.comboText[10028], "MANUAL");
    EXPECT_TRUE(m_view.IsPressed(10053));
    EXPECT_EQ(m_view.comboText[10066], "AUTO");
    EXPECT_EQ(m_view.comboText[10075], "LOW");
    EXPECT_EQ(m_view.choices[10017].size(), 10u);
    // White throughout, because the values just read are also the saved ones.
    for (int label : m_engine->Table().resetLabelIds)
        EXPECT_EQ(m_view.Colour(label), "white") << label;
    EXPECT_TRUE(Packets().empty());
}

// On this camera near-limit positions map to codes through a list of seven and not by adding one.
// Position 3 sends code 6, where adding one would send 4. In the other direction codes 12 and 13
// find positions 5 and 6, while 5, 0 and 15 share position 0, so a code without a position of its
// own falls back to the first.
TEST_F(PicturePage, ZqkNearLimitRunsOverSevenCodes)
{
    StartPicture({}, Zqk());
    // Stops here if the simulator was not taken for the intended series, since the numbers below
    // hold for that one alone.
    ASSERT_EQ(Record().m_seriesName, "ZQK-108");
    EXPECT_EQ(m_view.maxima[10004], 6);
    EXPECT_EQ(m_view.choices[10017].size(), 6u);
    Slide(10004, 3);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 28 06 00 00 00 ff"});
    EXPECT_EQ(m_view.valueText[10005], "3m");
    EXPECT_EQ(Record().m_nearLimit, 6);
    for (auto [code, position] : {std::pair{12, 5}, {5, 0}, {13, 6}, {0, 0}, {15, 0}})
    {
        // The code is written into the record and the page attached again, which redraws the
        // slider from the record without a packet to the camera.
        Record().m_nearLimit = code;
        Reattach();
        EXPECT_EQ(m_view.positions[10004], position) << code;
    }
}

// REVERT must send the saved value of the rows that differ and nothing else: focus 34 as 0x22,
// day/night through its automatic flag as 51 02, defog together with its level as 02 02. Zoom
// speed sends no packet when it is moved, and REVERT leaves it at 7.
TEST_F(PicturePage, RevertSendsTheDifferingRowsBackToBack)
{
    StartPicture({"set focusMode 0x22", "set autoIcr 2", "set defog 2", "set defogLevel 2"});
    // These choices move three rows away from their saved values. DAY also clears the automatic
    // flag, so that row has to go back through the flag's command and not through the plain
    // day/night one.
    Choose(10002, "AUTO");
    Choose(10066, "DAY");
    Choose(10075, "OFF");
    Slide(10014, 7, "MouseReleased"); // not reverted
    // From here Packets() counts afresh, so the commands just sent do not mix with those of
    // REVERT.
    MarkTraffic();
    m_engine->Revert(m_address);
    // A single box for the whole page, not one for each row.
    ASSERT_EQ(m_services.boxes.size(), 1u);
    EXPECT_EQ(m_services.boxes[0].second, "Revert values");
    EXPECT_EQ(Packets(), (PacketList{"81 01 04 38 22 ff", "81 01 04 51 02 ff", "81 01 04 37 02 02 ff"}));
    // No wait between the commands, unlike the 100 ms that follow a change of exposure mode.
    EXPECT_TRUE(m_services.sleeps.empty());
    EXPECT_EQ(Record().m_focusMode, 34);
    EXPECT_TRUE(Record().m_dayNightAuto);
    EXPECT_EQ(Record().m_defog, 2);
    EXPECT_EQ(Record().m_zoomSpeed, 7);
    // The record equals the saved values again, so the labels lose their red.
    for (int label : {10001, 10065, 10074})
        EXPECT_EQ(m_view.Colour(label), "white") << label;
}

// WB MODE re-reads block 0, which says whether EXP. COMP. is on; the page's
// own read must have said the same, so REVERT sends WB MODE alone.
class PictureRevertAfterWbMode : public PicturePage, public ::testing::WithParamInterface<int>
{
};

// The camera keeps level 7 in both runs, but the record holds -1 for it while compensation is off.
// If the first read stored 7 and the read after the mode change stored -1, the row would count as
// changed and REVERT would send a second command. Expected is the saved mode code 0 alone.
TEST_P(PictureRevertAfterWbMode, SendsOnlyWbMode)
{
    const int on = GetParam(); // the camera's 3 off, 2 on
    StartPicture({"set expCompOn " + std::to_string(on), "set expComp 7"});
    Choose(10017, "OUTDOOR");
    // The mode must have reached the camera, or there would be nothing to revert.
    ASSERT_EQ(SimValue("wbMode"), 2);
    MarkTraffic();
    m_engine->Revert(m_address);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 35 00 ff"});
    // The camera's own switch and level are looked up to show that REVERT left both as they were.
    EXPECT_EQ(SimValue("expCompOn"), on);
    EXPECT_EQ(SimValue("expComp"), 7);
    EXPECT_EQ(Record().m_expComp, on == 3 ? -1 : 7);
    EXPECT_EQ(m_view.Colour(ID_EXP_COMP - 1), "white");
}

INSTANTIATE_TEST_SUITE_P(ExpComp, PictureRevertAfterWbMode, ::testing::Values(3, 2),
                         [](const auto& info) { return info.param == 3 ? "Off" : "On"; });

// The counterpart to the automatic case. The saved code is 2 with the flag clear and DAY stores 0;
// since the flag is clear on both sides, REVERT sends the day/night code, 01 02, and no command
// for the flag.
TEST_F(PicturePage, RevertOfADayNightCodeSendsTheCodeWhenNeitherIsAutomatic)
{
    StartPicture({"set icr 2"});
    Choose(10066, "DAY");
    MarkTraffic();
    m_engine->Revert(m_address);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 01 02 ff"});
    EXPECT_EQ(Record().m_dayNight, 2);
    EXPECT_FALSE(Record().m_dayNightAuto);
}

// Exposure mode 3 would refuse a click on BLC, so the difference is written straight into the
// record. REVERT only restores what the camera itself had reported and is not held to that rule.
TEST_F(PicturePage, RevertSendsBlcWhateverTheExposureMode)
{
    StartPicture({"set aeMode 3", "set blc 2"});
    Record().m_blc = false; // only BLC differs from the saved values
    m_engine->Revert(m_address);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 33 02 ff"});
    EXPECT_TRUE(Record().m_blc);
}

// Code 1 is put into the saved values by hand. REVERT must pass it on as it stands, 34 01, and not
// replace it with another code such as HOLD's 0.
TEST_F(PicturePage, RevertSendsAnyStabilizerCodeTheCameraGave)
{
    StartPicture();
    m_snapshot.m_imageStabilizer = 1;
    m_engine->Revert(m_address);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 34 01 ff"});
}

// With an empty address no camera is attached. Neither a slide with an empty event name nor one on
// mouse release may then change the text or send a packet, or the page would show a level that was
// not stored.
TEST_F(PicturePage, DetachedSliderLeavesItsValueText)
{
    StartPicture();
    // A copy, so a later change in the view cannot alter it too.
    const wxString before = m_view.valueText[10084];
    m_address.clear();
    Slide(10083, 4, "");
    Slide(10083, 4, "MouseReleased");
    EXPECT_EQ(m_view.valueText[10084], before);
    EXPECT_TRUE(Packets().empty());
}
} // namespace

namespace
{
// One table can serve several columns, because the id base is added to the ids it holds. With base
// 300 the D-ZOOM button, 10011 in the table cases, is clicked as 10311 and its label 10009 is
// coloured as 10309, while the packet stays the same.
TEST_F(PicturePage, TheTableRunsAtAColumnsIdBase)
{
    constexpr int kBase = 300;
    EngineSetup setup;
    setup.idBase = kBase;
    Start(MakePicturePage(), setup);
    Click(ID_D_ZOOM + 1 + kBase);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 06 02 ff"});
    EXPECT_TRUE(m_view.IsPressed(ID_D_ZOOM + 1 + kBase));
    EXPECT_EQ(m_view.Colour(ID_D_ZOOM - 1 + kBase), "red");
    // The value text beside a slider has to move by the base as well: 10005 becomes 10305.
    Slide(ID_NEAR_LIMIT + kBase, 14);
    EXPECT_EQ(m_view.valueText[ID_NEAR_LIMIT + kBase + 1], "1cm");
}
} // namespace
