// The BASIC page's rows run by the settings engine against the camera
// simulator: every row kind, the exposure rules, white balance, the jogs,
// label clicks and REVERT.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Common/CameraTypes.h"
#include "CoreTestSupport.h"
#include "Discovery/MyCameraSource.h"
#include "EngineFixture.h"
#include "Settings/BasicPage.h"
#include "Settings/LabelTable.h"
#include "support/ConsoleLoop.h"

using namespace basic;
using namespace std::chrono_literals;
using PacketList = std::vector<std::string>;

namespace
{
// Sent by the exposure rows after a change, so that the record picks up what the camera altered
// along with the setting itself. Where a case expects it, it must be the last packet.
constexpr const char* kBlock0 = "81 19 7e 7e 00 ff";

// Starts the BASIC page on the simulator and can add a second camera, which the jog tests need to
// tell which camera a STOP went to.
class BasicPageEngine : public EngineTest
{
protected:
    // The state commands reach the simulator before the camera is added, so their values count as
    // the saved ones too and the labels start white. To make a value differ from the saved one,
    // change it after this call.
    void StartBasic(std::vector<std::string> cameraState = {}, veldran::test::CamsimConfig camera = {})
    {
        EngineSetup setup;
        setup.camera = camera;
        setup.cameraState = std::move(cameraState);
        Start(MakeBasicPage(), setup);
    }

    // A second network camera in the table that nothing answers: the one a
    // selection shows the page instead.
    CameraInfo* AddSilentCamera()
    {
        // Being silent is the point: a packet sent to this camera by mistake is missing from the
        // simulator's list, so the test fails instead of passing unnoticed. Gives null if the
        // camera cannot be added, which callers must check before use.
        MyCameraSource other;
        other.m_type = CAMERA_TYPE_IP;
        other.m_address = "127.0.0.2:1"; // nothing listens there
        return m_control->AddCamera(other) ? m_control->FindCamera(other.m_address) : nullptr;
    }
};

// One operator action on a freshly attached camera and what follows from it.
struct RowCase
{
    // Also serves as the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // These values are read with the attach and so match the saved ones: a row set here still has
    // a white label.
    std::vector<std::string> cameraState; // before the camera is added
    // The page knows nothing of these until it asks. A value set here shows up after a label click
    // or a re-read, and then differs from the saved one; faults belong here too, so that they meet
    // the action and not the attach.
    std::vector<std::string> afterAttach; // simulator commands once attached
    // Takes the base fixture because the derived one, which opens up the protected members, is
    // declared further down.
    std::function<void(BasicPageEngine&)> act;
    // Compared as a whole, so an extra packet fails the case as surely as a missing one; an empty
    // list means that the action must send nothing.
    PacketList packets; // what reached the simulator, in order
    std::function<void(BasicPageEngine&)> check;
};

// Makes the test framework print the case's name when a test fails, instead of the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const RowCase& c)
{
    return os << c.name;
}

// The case lambdas are not members of the fixture, so what they use must be public here. A case
// that needs another protected member needs another using line.
class BasicRows : public BasicPageEngine, public ::testing::WithParamInterface<RowCase>
{
public:
    // Exposes the protected actions to the case table.
    using EngineTest::Choose;
    using EngineTest::Click;
    using EngineTest::ClickLabel;
    using EngineTest::Record;
    using EngineTest::Slide;
    using EngineTest::SimValue;
    using EngineTest::m_services;
    using EngineTest::m_view;
    using EngineTest::m_log;
    using EngineTest::m_snapshot;
};

// The cast down is valid because the test body passes its own object, which is a BasicRows. The
// (void) keeps an empty body such as CHECK({}) from raising an unused variable warning. A comma
// outside round brackets would split the macro's argument, since braces do not protect it.
#define ACT(body) [](BasicPageEngine& t) { auto& p = static_cast<BasicRows&>(t); (void)p; body; }
// Expands to the same lambda as ACT; the two names tell the action from the checks in the table.
#define CHECK(body) [](BasicPageEngine& t) { auto& p = static_cast<BasicRows&>(t); (void)p; body; }

// Slider positions are often not the codes sent: gain limit 0 is code 4, iris 1 is code 5, gain 14
// is code 15, and bright code 12 sits at position 8. Exposure compensation keeps position 0 for
// OFF, stored as -1, so position 129 is level 128. Wide values travel as nibbles: red gain 200 is
// 0xC8 and ends in 0c 08. A jog's last byte joins direction and speed: zoom at speed 7 one way is
// 37, at speed 4 the other way 24, and 00 stops.
const RowCase kRowCases[] = {
    // Switch pairs: a click sends, stores, paints the label, presses the button.
    {"ImageFlipOn", {}, {}, ACT(p.Click(9106)), {"81 01 04 66 02 ff"}, CHECK({
         EXPECT_TRUE(p.Record().m_imageFlip);
         EXPECT_EQ(p.m_view.Colour(9104), "red");
         EXPECT_TRUE(p.m_view.IsPressed(9106));
         EXPECT_FALSE(p.m_view.IsPressed(9107));
     })},
    {"DirectionInverse", {}, {}, ACT(p.Click(9111)), {"81 01 16 07 03 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_ptDirection, 3);
         EXPECT_EQ(p.m_view.Colour(9108), "red");
         EXPECT_TRUE(p.m_view.IsPressed(9111));
     })},
    {"DZoomOffAgainSendsAndStaysWhite", {}, {}, ACT(p.Click(9129)), {"81 01 04 06 03 ff"}, CHECK({
         EXPECT_FALSE(p.Record().m_digitalZoom);
         EXPECT_EQ(p.m_view.Colour(9126), "white");
     })},
    {"RefusedSwitchPutsThePairBack", {}, {"fault not-executable match=010466"}, ACT(p.Click(9106)),
     {"81 01 04 66 02 ff"}, CHECK({
         EXPECT_FALSE(p.Record().m_imageFlip);
         EXPECT_TRUE(p.m_view.IsPressed(9107));
         EXPECT_FALSE(p.m_view.IsPressed(9106));
         EXPECT_EQ(p.m_view.Colour(9104), "white");
     })},
    // Combo boxes.
    {"FocusManualEnablesJogAndSpeed", {}, {}, ACT(p.Choose(9113, "MANUAL")), {"81 01 04 38 03 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_focusMode, 3);
         EXPECT_EQ(p.m_view.comboText[9113], "MANUAL");
         EXPECT_TRUE(p.m_view.IsEnabled(9118));
         EXPECT_TRUE(p.m_view.IsEnabled(9115));
         EXPECT_TRUE(p.m_view.IsEnabled(9116));
         EXPECT_EQ(p.m_view.Colour(9112), "red");
     })},
    {"FocusSemiAutoStores34AndDisablesTheJog", {}, {}, ACT(p.Choose(9113, "SEMIAUTO")), {"81 01 04 38 22 ff"},
     CHECK({
         EXPECT_EQ(p.Record().m_focusMode, 34);
         EXPECT_FALSE(p.m_view.IsEnabled(9118));
         EXPECT_FALSE(p.m_view.IsEnabled(9115));
     })},
    {"RefusedComboShowsTheRecordAgain", {}, {"fault not-executable match=010438"},
     ACT(p.Choose(9113, "MANUAL")), {"81 01 04 38 03 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_focusMode, 2);
         EXPECT_EQ(p.m_view.comboText[9113], "AUTO");
         EXPECT_EQ(p.m_view.Colour(9112), "white");
     })},
    {"TallyAlwaysOn", {}, {}, ACT(p.Choose(9172, "ALWAYS ON")), {"81 01 7e 01 0a 01 0f ff"}, CHECK({
         EXPECT_EQ(p.Record().m_tally, 15);
         EXPECT_EQ(p.m_view.Colour(9171), "red");
     })},
    {"DisplayAuto", {}, {}, ACT(p.Choose(9174, "AUTO")), {"81 01 14 05 00 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_display, 0);
         EXPECT_EQ(p.m_view.comboText[9174], "AUTO");
     })},
    // White balance: the mode re-reads both gains, MANUAL enables them.
    {"WhiteBalanceManualReadsTheGains", {}, {"set redGain 0x30", "set blueGain 0x41"},
     ACT(p.Choose(9131, "MANUAL")), {"81 01 04 35 05 ff", "81 09 04 43 ff", "81 09 04 44 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_wbMode, 5);
         EXPECT_EQ(p.Record().m_redGain, 0x30);
         EXPECT_EQ(p.Record().m_blueGain, 0x41);
         EXPECT_EQ(p.m_view.positions[9133], 0x30);
         EXPECT_EQ(p.m_view.valueText[9139], "65");
         EXPECT_TRUE(p.m_view.IsEnabled(9133));
         EXPECT_TRUE(p.m_view.IsEnabled(9139));
     })},
    {"RefusedWhiteBalanceStillReadsTheGains", {}, {"fault not-executable match=010435"},
     ACT(p.Choose(9131, "MANUAL")), {"81 01 04 35 05 ff", "81 09 04 43 ff", "81 09 04 44 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_wbMode, 0);
         EXPECT_EQ(p.m_view.comboText[9131], "AUTO");
         EXPECT_FALSE(p.m_view.IsEnabled(9133));
     })},
    {"RedGainRelease", {"set wbMode 5"}, {}, ACT(p.Slide(9133, 200)), {"81 01 04 43 00 00 0c 08 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_redGain, 200);
         EXPECT_EQ(p.m_view.valueText[9134], "200");
         EXPECT_EQ(p.m_view.Colour(9132), "red");
     })},
    {"RedGainStepUp", {"set wbMode 5"}, {}, ACT(p.Click(9135)), {"81 01 04 03 02 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_redGain, 129);
         EXPECT_EQ(p.m_view.positions[9133], 129);
         EXPECT_EQ(p.m_view.Colour(9132), "red");
     })},
    {"BlueGainStepDownOutsideManualLeavesTheSlider", {}, {}, ACT(p.Click(9141)), {"81 01 04 04 03 ff"},
     CHECK({
         EXPECT_EQ(p.Record().m_blueGain, 127);
         EXPECT_EQ(p.m_view.positions.count(9138), 0u);
         EXPECT_EQ(p.m_view.Colour(9137), "red");
     })},
    {"RedGainAtTheTopSendsNothing", {"set redGain 0xff"}, {}, ACT(p.Click(9135)), {},
     CHECK(EXPECT_EQ(p.Record().m_redGain, 255))},
    {"BlueGainAtZeroSendsNothing", {"set blueGain 0"}, {}, ACT(p.Click(9141)), {},
     CHECK(EXPECT_EQ(p.Record().m_blueGain, 0))},
    // Exposure: AE MODE waits 100 ms and re-reads block 0.
    {"AeModeManualRereadsAfterItsWait", {}, {}, ACT(p.Choose(9146, "MANUAL")), {"81 01 04 39 03 ff", kBlock0},
     CHECK({
         EXPECT_EQ(p.Record().m_aeMode, 3);
         EXPECT_EQ(p.m_services.sleeps, std::vector<int>{100});
         EXPECT_TRUE(p.m_view.IsEnabled(9154));
         EXPECT_TRUE(p.m_view.IsEnabled(9157));
         EXPECT_TRUE(p.m_view.IsEnabled(9160));
         EXPECT_FALSE(p.m_view.IsEnabled(9163));
     })},
    {"RefusedAeModeStillRereads", {}, {"fault not-executable match=010439"}, ACT(p.Choose(9146, "BRIGHT")),
     {"81 01 04 39 0d ff", kBlock0}, CHECK({
         // The box shows what the camera reports, the label whether that differs from the saved mode.
         EXPECT_EQ(p.m_view.comboText[9146], AEModes.At(p.SimValue("aeMode")));
         EXPECT_EQ(p.Record().m_aeMode, p.SimValue("aeMode"));
         EXPECT_EQ(p.m_view.Colour(9145), p.Record().m_aeMode == p.m_snapshot.m_aeMode ? "white" : "red");
         EXPECT_EQ(p.m_services.sleeps, std::vector<int>{100});
     })},
    {"GainLimitAtZeroSendsCodeFour", {}, {}, ACT(p.Slide(9148, 0)), {"81 01 04 2c 04 ff", kBlock0}, CHECK({
         EXPECT_EQ(p.Record().m_gainLimit, 4);
         EXPECT_EQ(p.m_view.valueText[9149], "10.7dB");
         EXPECT_EQ(p.m_services.sleeps, std::vector<int>{50});
     })},
    {"ExpCompOnFirstWhenOff", {}, {}, ACT(p.Slide(9151, 1)),
     {"81 01 04 3e 02 ff", "81 01 04 4e 00 00 00 00 ff", kBlock0}, CHECK({
         EXPECT_EQ(p.Record().m_expComp, 0);
         EXPECT_EQ(p.m_view.valueText[9152], "-25.6dB");
         EXPECT_EQ(p.m_view.Colour(9150), "red");
     })},
    {"ExpCompDirectWhenOn", {"set expCompOn 2"}, {}, ACT(p.Slide(9151, 129)),
     {"81 01 04 4e 00 00 08 00 ff", kBlock0}, CHECK({
         EXPECT_EQ(p.Record().m_expComp, 128);
         EXPECT_EQ(p.m_view.valueText[9152], "0.0dB");
     })},
    {"ExpCompOff", {"set expCompOn 2"}, {}, ACT(p.Slide(9151, 0)), {"81 01 04 3e 03 ff", kBlock0}, CHECK({
         EXPECT_EQ(p.Record().m_expComp, -1);
         EXPECT_EQ(p.m_view.valueText[9152], "OFF");
     })},
    {"ShutterTop", {"set aeMode 3"}, {}, ACT(p.Slide(9154, 21)), {"81 01 04 4a 00 00 01 05 ff", kBlock0},
     CHECK({
         EXPECT_EQ(p.Record().m_shutter, 21);
         EXPECT_EQ(p.m_view.valueText[9155], "1/10000");
     })},
    {"IrisOneIsF14", {"set aeMode 3"}, {}, ACT(p.Slide(9157, 1)), {"81 01 04 4b 00 00 00 05 ff", kBlock0},
     CHECK({
         EXPECT_EQ(p.Record().m_iris, 5);
         EXPECT_EQ(p.m_view.valueText[9158], "F14");
     })},
    {"GainRereadsBrightAfterItsWait", {"set aeMode 3"}, {"set bright 12"}, ACT(p.Slide(9160, 14)),
     {"81 01 04 4c 00 00 00 0f ff", "81 09 04 4d ff"}, CHECK({
         EXPECT_EQ(p.Record().m_gain, 15);
         EXPECT_EQ(p.Record().m_bright, 12);
         EXPECT_EQ(p.m_view.positions[9163], 8);
         EXPECT_EQ(p.m_services.sleeps, std::vector<int>{50});
     })},
    {"BrightOneSendsCodeFive", {"set aeMode 0x0d"}, {}, ACT(p.Slide(9163, 1)),
     {"81 01 04 4d 00 00 00 05 ff", kBlock0}, CHECK(EXPECT_EQ(p.Record().m_bright, 5))},
    {"RefusedSliderGoesBackWithoutRereading", {"set aeMode 3"}, {"fault not-executable match=01044a"},
     ACT(p.Slide(9154, 3)), {"81 01 04 4a 00 00 00 03 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_shutter, 0x0a);
         EXPECT_EQ(p.m_view.positions[9154], 0x0a);
         EXPECT_EQ(p.m_view.valueText[9155], "1/180");
         EXPECT_EQ(p.m_view.Colour(9153), "white");
     })},
    {"DraggingOnlyWritesTheText", {}, {}, ACT(p.Slide(9166, 4, "")), {}, CHECK({
         EXPECT_EQ(p.Record().m_nr, 2);
         EXPECT_EQ(p.m_view.valueText[9167], "4");
     })},
    // IMAGE section.
    {"NrOff", {}, {}, ACT(p.Slide(9166, 0, "KeyUp")), {"81 01 04 53 00 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_nr, 0);
         EXPECT_EQ(p.m_view.valueText[9167], "OFF");
     })},
    {"ApertureSendsItsValueInP2", {}, {}, ACT(p.Slide(9169, 15)), {"81 01 04 42 00 00 00 0f ff"},
     CHECK(EXPECT_EQ(p.Record().m_aperture, 15))},
    // Local speeds: nothing sent.
    {"PtSpeedZeroKeepsOne", {}, {}, ACT(p.Slide(9102, 0)), {}, CHECK({
         EXPECT_EQ(p.Record().m_ptSpeed, 1);
         EXPECT_EQ(p.m_view.valueText[9103], "0");
     })},
    {"FocusSpeedFollowsTheDrag", {}, {}, ACT(p.Slide(9115, 6, "")), {},
     CHECK(EXPECT_EQ(p.Record().m_focusSpeed, 6))},
    {"ZoomSpeedDragDrivesTheJogButTheRecordWaitsForRelease", {}, {},
     ACT({
         p.Slide(9122, 7, "");
         EXPECT_EQ(p.Record().m_zoomSpeed, 4);
         p.Slide(9125, 2, "");
         p.Slide(9125, 1, "Released");
         p.Slide(9122, 7, "MouseReleased");
     }),
     {"81 01 04 07 37 ff", "81 01 04 07 00 ff"}, CHECK(EXPECT_EQ(p.Record().m_zoomSpeed, 7))},
    // Jogs: drive off centre, one STOP back at the centre, STOP on release.
    {"FocusJog", {"set focusMode 3"}, {},
     ACT({
         p.Slide(9118, 0, "");
         p.Slide(9118, 0, "");
         p.Slide(9118, 1, "");
         p.Slide(9118, 1, "");
         p.Slide(9118, 2, "");
         p.Slide(9118, 1, "Released");
     }),
     {"81 01 04 08 34 ff", "81 01 04 08 34 ff", "81 01 04 08 00 ff", "81 01 04 08 24 ff", "81 01 04 08 00 ff"},
     CHECK(EXPECT_EQ(p.Record().m_focusMode, 3))},
    {"ZoomJog", {}, {},
     ACT({
         p.Slide(9125, 0, "");
         p.Slide(9125, 1, "Released");
     }),
     {"81 01 04 07 24 ff", "81 01 04 07 00 ff"}, CHECK({})},
    {"FocusStepSendsItsStopOnceTaken", {}, {}, ACT(p.Click(9119)), {"81 01 04 08 20 ff", "81 01 04 08 00 ff"},
     CHECK({})},
    // A held control's drive: its stop goes whatever the drive's reply said.
    {"RefusedFocusStepStillSendsItsStop", {}, {"fault not-executable match=010408 count=1"}, ACT(p.Click(9120)),
     {"81 01 04 08 30 ff", "81 01 04 08 00 ff"}, CHECK({})},
    // Label clicks re-read one value and refresh; a value read away from the
    // saved one turns its label red.
    {"ImageFlipLabel", {}, {"set flip 2"}, ACT(p.ClickLabel(9104)), {"81 09 04 66 ff"}, CHECK({
         EXPECT_TRUE(p.Record().m_imageFlip);
         EXPECT_TRUE(p.m_view.IsPressed(9106));
         EXPECT_EQ(p.m_view.Colour(9104), "red");
     })},
    {"ImageFlipLabelWithAReplyOfTheWrongLength", {}, {"set flip 2", "fault wrong-length=1 match=090466"},
     ACT(p.ClickLabel(9104)), {"81 09 04 66 ff"}, CHECK({
         EXPECT_FALSE(p.Record().m_imageFlip);
         EXPECT_EQ(p.m_services.log, std::vector<wxString>{"No expected response."});
     })},
    {"DirectionLabel", {}, {"set ptDirection 3"}, ACT(p.ClickLabel(9108)), {"81 09 16 07 ff"},
     CHECK(EXPECT_TRUE(p.m_view.IsPressed(9111)))},
    {"FocusModeLabel", {}, {"set focusMode 0x22"}, ACT(p.ClickLabel(9112)), {"81 09 04 38 ff"},
     CHECK(EXPECT_EQ(p.m_view.comboText[9113], "SEMIAUTO"))},
    {"FocusSpeedLabelReadsNothing", {}, {}, ACT(p.ClickLabel(9114)), {}, CHECK({})},
    {"DZoomLabel", {}, {"set digitalZoom 2"}, ACT(p.ClickLabel(9126)), {"81 09 04 06 ff"},
     CHECK(EXPECT_TRUE(p.Record().m_digitalZoom))},
    {"WhiteBalanceLabelReadsModeThenGains", {}, {"set wbMode 5", "set redGain 7", "set blueGain 9"},
     ACT(p.ClickLabel(9130)), {"81 09 04 35 ff", "81 09 04 43 ff", "81 09 04 44 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_wbMode, 5);
         EXPECT_EQ(p.Record().m_redGain, 7);
         EXPECT_EQ(p.m_view.positions[9138], 9);
     })},
    {"FailedWhiteBalanceLabelReadsNoGains", {}, {"fault not-executable match=090435"},
     ACT(p.ClickLabel(9130)), {"81 09 04 35 ff"}, CHECK(EXPECT_EQ(p.Record().m_wbMode, 0))},
    {"AeModeLabel", {}, {"set aeMode 0x0b"}, ACT(p.ClickLabel(9145)), {"81 09 04 39 ff"}, CHECK({
         EXPECT_EQ(p.Record().m_aeMode, 11);
         EXPECT_EQ(p.m_view.comboText[9146], "IRIS PRI");
         EXPECT_TRUE(p.m_view.IsEnabled(9157));
         EXPECT_FALSE(p.m_view.IsEnabled(9154));
     })},
    {"GainLimitLabel", {}, {"set gainLimit 5"}, ACT(p.ClickLabel(9147)), {"81 09 04 2c ff"},
     CHECK(EXPECT_EQ(p.m_view.valueText[9149], "14.3dB"))},
    {"ExpCompLabelAsksOnOffToo", {"set expCompOn 2"}, {"set expComp 0x20", "set expCompOn 3"},
     ACT(p.ClickLabel(9150)), {"81 09 04 4e ff", "81 09 04 3e ff"}, CHECK({
         EXPECT_EQ(p.Record().m_expComp, -1);
         EXPECT_EQ(p.m_view.valueText[9152], "OFF");
     })},
    {"ExpCompLabelWhileOn", {}, {"set expComp 0x20", "set expCompOn 2"}, ACT(p.ClickLabel(9150)),
     {"81 09 04 4e ff", "81 09 04 3e ff"}, CHECK(EXPECT_EQ(p.Record().m_expComp, 0x20))},
    {"ShutterLabel", {}, {"set shutter 3"}, ACT(p.ClickLabel(9153)), {"81 09 04 4a ff"},
     CHECK(EXPECT_EQ(p.m_view.valueText[9155], "1/8"))},
    {"IrisLabel", {}, {"set iris 4"}, ACT(p.ClickLabel(9156)), {"81 09 04 4b ff"},
     CHECK(EXPECT_EQ(p.m_view.valueText[9158], "CLOSE"))},
    {"GainLabel", {}, {"set gain 1"}, ACT(p.ClickLabel(9159)), {"81 09 04 4c ff"},
     CHECK(EXPECT_EQ(p.m_view.valueText[9161], "0dB"))},
    {"BrightLabel", {}, {"set bright 7"}, ACT(p.ClickLabel(9162)), {"81 09 04 4d ff"},
     CHECK(EXPECT_EQ(p.m_view.valueText[9164], "3"))},
    {"NrLabel", {}, {"set nr 5"}, ACT(p.ClickLabel(9165)), {"81 09 04 53 ff"},
     CHECK(EXPECT_EQ(p.m_view.valueText[9167], "5"))},
    {"ApertureLabel", {}, {"set aperture 12"}, ACT(p.ClickLabel(9168)), {"81 09 04 42 ff"},
     CHECK(EXPECT_EQ(p.m_view.positions[9169], 12))},
    {"TallyLabel", {}, {"set tally 0"}, ACT(p.ClickLabel(9171)), {"81 09 7e 01 0a 01 ff"},
     CHECK(EXPECT_EQ(p.m_view.comboText[9172], "ALWAYS OFF"))},
    {"DisplayLabel", {}, {"set display 2"}, ACT(p.ClickLabel(9173)), {"81 09 14 05 ff"},
     CHECK(EXPECT_EQ(p.m_view.comboText[9174], "ON"))},
    {"SilentLabelChangesNothing", {}, {"set nr 5", "fault silence match=090453"}, ACT(p.ClickLabel(9165)),
     {"81 09 04 53 ff"}, CHECK(EXPECT_EQ(p.Record().m_nr, 2))},
};

TEST_P(BasicRows, SendStoreAndShow)
{
    const RowCase& c = GetParam();
    // The packet list is empty once this returns: the reads made while attaching are not counted,
    // so a case lists just what its action sends.
    StartBasic(c.cameraState);
    // Must run between the attach and the action. Earlier, the values would become the saved ones;
    // later, the action would miss them.
    for (const std::string& command : c.afterAttach)
        Sim(command);
    c.act(*this);
    // Taken before the checks, so that nothing done in a check can add to the list being compared.
    EXPECT_EQ(Packets(), c.packets);
    c.check(*this);
}

// Names each test after its case, so a single case can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Each, BasicRows, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BasicPageEngine, TheTableHoldsTwentyThreeRowsAndAttachingShowsTheBlock)
{
    // 0x15 is 21, the top of the shutter slider, which reads 1/10000. The values are deliberately
    // away from the camera's defaults, so a control that was never filled would be noticed.
    StartBasic({"set shutter 0x15", "set aeMode 3", "set flip 2", "set tally 0x0f"});
    EXPECT_EQ(m_engine->Table().rows.size(), 23u);
    EXPECT_EQ(m_view.positions[9154], 21);
    EXPECT_EQ(m_view.valueText[9155], "1/10000");
    EXPECT_TRUE(m_view.IsPressed(9106));
    EXPECT_TRUE(m_view.IsPressed(9110));
    EXPECT_EQ(m_view.comboText[9172], "ALWAYS ON");
    EXPECT_EQ(m_view.comboText[9174], "OFF");
    // The compensation was not switched on in the state above, so the row shows OFF and not a
    // level.
    EXPECT_EQ(m_view.valueText[9152], "OFF");
    EXPECT_EQ(m_view.choices[9131].size(), 10u);
    // The values set above are also the saved ones, so none of these labels may be red although
    // the camera is not at its defaults.
    for (int label : {9104, 9108, 9112, 9114, 9117, 9121, 9124, 9126, 9130, 9132, 9137, 9145, 9147, 9150, 9153,
                      9156, 9159, 9162, 9165, 9168, 9171, 9173})
        EXPECT_EQ(m_view.Colour(label), "white") << label;
    // This speed label is the exception: attaching leaves it grey where the labels above turn
    // white.
    EXPECT_EQ(m_view.Colour(9101), "grey");
    EXPECT_TRUE(Packets().empty());
}

// One exposure mode, the text its box shows, and which of the four manual exposure controls it
// enables.
struct EnablingCase
{
    int aeMode;
    const char* box;
    bool shutter, iris, gain, bright;
};

TEST_F(BasicPageEngine, ExposureEnablingFollowsTheMode)
{
    StartBasic();
    // MANUAL enables shutter, iris and gain but not bright; the two priority modes and BRIGHT
    // enable one control each; FULL AUTO enables none. BRIGHT stands last on purpose, because the
    // unknown mode tried after the loop must leave its enabling in place.
    const EnablingCase cases[] = {
        {0, "FULL AUTO", false, false, false, false}, {3, "MANUAL", true, true, true, false},
        {10, "SHUTTER PRI", true, false, false, false}, {11, "IRIS PRI", false, true, false, false},
        {13, "BRIGHT", false, false, false, true},
    };
    for (const EnablingCase& c : cases)
    {
        // The mode is written into the record, not the camera: attaching again shows the record as
        // it stands and sends nothing, which the empty packet list at the end confirms.
        Record().m_aeMode = c.aeMode;
        Reattach();
        EXPECT_EQ(m_view.comboText[9146], c.box) << c.aeMode;
        // The id after each slider is its value text, which must be enabled and disabled together
        // with the slider.
        for (auto [id, on] : {std::pair{9154, c.shutter}, {9157, c.iris}, {9160, c.gain}, {9163, c.bright}})
        {
            EXPECT_EQ(m_view.IsEnabled(id), on) << c.aeMode << " " << id;
            EXPECT_EQ(m_view.IsEnabled(id + 1), on) << c.aeMode << " " << id + 1;
        }
        // Gain limit and exposure compensation do not depend on the mode and stay enabled in each
        // of the five.
        EXPECT_TRUE(m_view.IsEnabled(9148));
        EXPECT_TRUE(m_view.IsEnabled(9151));
    }
    // An unknown mode: an empty box, the enabling as it was (BRIGHT's).
    Record().m_aeMode = 5;
    // The shutter scale ends at 21, so 40 has no position. The slider must keep 0x0a, the value
    // read when the page started, and not jump to an end.
    Record().m_shutter = 40; // off the slider's scale: refused, left as it was
    Reattach();
    EXPECT_EQ(m_view.comboText[9146], "");
    // Bright is still enabled and shutter still disabled, as mode 13 left them: an unknown mode
    // must not fall back to the enabling of some other mode.
    EXPECT_TRUE(m_view.IsEnabled(9163));
    EXPECT_FALSE(m_view.IsEnabled(9154));
    EXPECT_EQ(m_view.positions[9154], 0x0a);
    EXPECT_TRUE(Packets().empty());
}

TEST_F(BasicPageEngine, ZqkSeriesOffersSixWhiteBalanceModesAndNoTally)
{
    // This family and model pair is what makes the record's series name ZQK-108, which the list of
    // modes and the tally box depend on.
    veldran::test::CamsimConfig zqk;
    zqk.family = 0x01;
    zqk.model = 0x08;
    StartBasic({"set wbMode 7"}, zqk);
    // Stops the test here if the model was not recognised, since the checks below would then fail
    // for a misleading reason.
    ASSERT_EQ(Record().m_seriesName, "ZQK-108");
    EXPECT_EQ(m_view.choices[9131],
              (std::vector<wxString>{"AUTO", "INDOOR", "OUTDOOR", "ONE PUSH", "ATW", "MANUAL"}));
    // Code 7 is not among the six modes, so the box is empty. It must not show a neighbouring
    // text, and the gains stay disabled because the mode is not MANUAL.
    EXPECT_EQ(m_view.comboText[9131], "");
    EXPECT_FALSE(m_view.IsEnabled(9133));
    EXPECT_FALSE(m_view.IsEnabled(9138));
    EXPECT_FALSE(m_view.IsEnabled(9172));

    // MANUAL is code 5 although it stands last of the six texts: codes go by value and not by
    // place in the list.
    Record().m_wbMode = 5;
    Reattach();
    EXPECT_EQ(m_view.comboText[9131], "MANUAL");
    EXPECT_TRUE(m_view.IsEnabled(9133));

    // A code with no text leaves the whole section alone.
    m_view.choices[9131].clear();
    Record().m_wbMode = 12;
    Reattach();
    // The list was emptied by hand beforehand, so a refill would show. That it stays empty, with
    // the old text and the gains still enabled, proves that code 12 touched none of the section.
    EXPECT_TRUE(m_view.choices[9131].empty());
    EXPECT_EQ(m_view.comboText[9131], "MANUAL");
    EXPECT_TRUE(m_view.IsEnabled(9133));
}

TEST_F(BasicPageEngine, OtherCamerasOfferAllTenModes)
{
    // The same code 7 that leaves the box empty on the ZQK series has a text here, as the ten-mode
    // list includes it.
    StartBasic({"set wbMode 7"});
    EXPECT_EQ(m_view.choices[9131].size(), 10u);
    EXPECT_EQ(m_view.comboText[9131], "SODIUM AUTO");
    EXPECT_TRUE(m_view.IsEnabled(9172));
}

TEST_F(BasicPageEngine, DetachedPageDoesNothing)
{
    EngineSetup setup;
    Start(MakeBasicPage(), setup);
    // With an empty address the page has no camera. The controls can still raise events in that
    // state, so each kind of event is tried below.
    m_address.clear();
    Slide(9166, 4, "MouseReleased");
    Click(9106);
    Choose(9131, "MANUAL");
    ClickLabel(9165);
    m_engine->Revert(m_address);
    EXPECT_TRUE(Packets().empty());
    // Still the value shown at the attach: the release of the slider at 4 neither sent a command
    // nor wrote its text.
    EXPECT_EQ(m_view.valueText[9167], "2");
    // REVERT with no camera must not even ask its question.
    EXPECT_TRUE(m_services.boxes.empty());
}

// REVERT.

TEST_F(BasicPageEngine, RevertAsksAndCancelSendsNothing)
{
    StartBasic();
    Click(9106);
    // Drops the click's own packet from the list, so that what follows counts REVERT's traffic
    // alone.
    MarkTraffic();
    m_services.answer = false;
    m_engine->Revert(m_address);
    ASSERT_EQ(m_services.boxes.size(), 1u);
    EXPECT_EQ(m_services.boxes[0].first, "Revert to saved values?");
    EXPECT_EQ(m_services.boxes[0].second, "Revert values");
    EXPECT_TRUE(Packets().empty());
    // Cancelling leaves the changed value in the record and its label red, so the operator can
    // still revert later.
    EXPECT_EQ(m_view.Colour(9104), "red");
    EXPECT_TRUE(Record().m_imageFlip);
}

TEST_F(BasicPageEngine, RevertSendsOnlyTheDifferingRows50msApart)
{
    StartBasic({"set aeMode 3"});
    Click(9106);              // IMAGE FLIP on
    Slide(9166, 0);           // NR off
    Choose(9172, "ALWAYS ON"); // TALLY
    // Moved so that it differs from the saved value, to show that REVERT passes over a row that is
    // marked as not to be reverted.
    Slide(9154, 3);           // SHUTTER: not reverted
    MarkTraffic();
    m_services.sleeps.clear();
    m_engine->Revert(m_address);
    // Three packets for four changes, each carrying the saved value: flip off is 03, NR is 02 and
    // tally is 05. The shutter is missing.
    EXPECT_EQ(Packets(), (PacketList{"81 01 04 66 03 ff", "81 01 04 53 02 ff", "81 01 7e 01 0a 01 05 ff"}));
    // One wait for each packet sent; rows that are equal or passed over add no delay.
    EXPECT_EQ(m_services.sleeps, (std::vector<int>{50, 50, 50}));
    const std::vector<int64_t> at = ArrivalTimes();
    ASSERT_EQ(at.size(), 3u);
    // Arrival times are in microseconds, so 50000 is the 50 ms pause. Measured at the simulator,
    // this proves that the pause really happens and is not merely asked for.
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], 50000) << i;
    EXPECT_FALSE(Record().m_imageFlip);
    EXPECT_EQ(Record().m_nr, 2);
    EXPECT_EQ(Record().m_tally, 5);
    // The shutter keeps 3, and yet its label is among those checked for white below: REVERT resets
    // the labels even where it leaves the value alone.
    EXPECT_EQ(Record().m_shutter, 3);
    EXPECT_TRUE(m_view.IsPressed(9107));
    for (int label : {9104, 9165, 9171, 9153})
        EXPECT_EQ(m_view.Colour(label), "white") << label;
}

TEST_F(BasicPageEngine, FailedRevertRowsStayRedAfterTheReset)
{
    StartBasic();
    Click(9106);
    Click(9128); // D-ZOOM on
    // Set after the click, so switching D-ZOOM on succeeds and only the command sending it back is
    // refused.
    Sim("fault not-executable match=010406");
    MarkTraffic();
    m_engine->Revert(m_address);
    EXPECT_EQ(Packets(), (PacketList{"81 01 04 66 03 ff", "81 01 04 06 03 ff"}));
    // The refused row does not hold up the other: IMAGE FLIP, sent first, is back at its saved
    // value and white.
    EXPECT_EQ(m_view.Colour(9104), "white");
    // REVERT whitens the labels and must then paint the failed row red again, or the operator
    // would take the saved value as restored. Record and button keep the value that the camera
    // still has.
    EXPECT_EQ(m_view.Colour(9126), "red");
    EXPECT_TRUE(Record().m_digitalZoom);
    EXPECT_TRUE(m_view.IsPressed(9128));
}

TEST_F(BasicPageEngine, RevertWithNothingDifferentSendsNothingAndWhitens)
{
    StartBasic();
    Click(9107); // OFF again: the same value, the label stays white
    // Painted by hand because no value differs; otherwise a label that was white all along could
    // not show that REVERT resets it.
    m_view.labels[9104] = LabelColour::Red;
    MarkTraffic();
    m_engine->Revert(m_address);
    // The question is asked even when there turns out to be nothing to send.
    EXPECT_EQ(m_services.boxes.size(), 1u);
    EXPECT_TRUE(Packets().empty());
    EXPECT_EQ(m_view.Colour(9104), "white");
}

TEST_F(BasicPageEngine, RevertOfExposureCompensationKeepsItsOnOffState)
{
    StartBasic({"set expCompOn 2", "set expComp 0x30"});
    // Position 0 is OFF: the record becomes -1, while the saved level stays 0x30.
    Slide(9151, 0); // off
    MarkTraffic();
    m_engine->Revert(m_address);
    // The record was off: on first, then the saved level.
    EXPECT_EQ(Packets(), (PacketList{"81 01 04 3e 02 ff", "81 01 04 4e 00 00 03 00 ff"}));
    // Level 0x30 went out as the nibbles 03 00. Sent without the ON command, it would have left
    // the compensation off in the camera, which the next check asks the simulator about.
    EXPECT_EQ(Record().m_expComp, 0x30);
    EXPECT_EQ(SimValue("expCompOn"), 2);

    // Now the other way round: the saved state is off and the record holds a level. One OFF
    // command is enough, and no level may follow it.
    m_snapshot.m_expComp = -1;
    MarkTraffic();
    m_engine->Revert(m_address);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 3e 03 ff"});
    EXPECT_EQ(Record().m_expComp, -1);
}

TEST_F(BasicPageEngine, SavedValuesOfAnotherCameraAreNeverSentNorCompared)
{
    StartBasic();
    // Differs from the attached camera's address in the port alone, which must be enough to make
    // the saved values foreign.
    m_snapshot.m_address = "127.0.0.1:2"; // taken from another camera
    m_snapshot.m_imageFlip = true;
    // Clicks OFF while the foreign saved value is on, then ON: were the two compared, the first
    // click would turn the label red. With no saved values of its own, the page marks no change
    // either way.
    Click(9107);
    EXPECT_EQ(m_view.Colour(9104), "white");
    Click(9106);
    EXPECT_EQ(m_view.Colour(9104), "white");
    MarkTraffic();
    m_engine->Revert(m_address);
    // REVERT gives up before asking its question, and the log says why, naming the address.
    EXPECT_TRUE(m_services.boxes.empty());
    EXPECT_TRUE(Packets().empty());
    ASSERT_EQ(m_services.log.size(), 1u);
    EXPECT_EQ(m_services.log[0], "REVERT: the saved values are not of 127.0.0.1:1; nothing sent.");
}

// Jog STOPs and drives against a command in flight.

TEST_F(BasicPageEngine, JogReleaseDuringAnotherExchangeSendsItsStopAfterwards)
{
    StartBasic({"set focusMode 3"});
    // Holds back the answer to the NR inquiry, once, which leaves a window of 300 ms in which an
    // exchange is in flight.
    Sim("fault delay=300 match=090453 count=1");
    bool released = false;
    // Must be set up before the label click, which does not return until the inquiry is over. At
    // 100 ms the timer fires inside that wait, while events are still being handled.
    OneShot release(100, [&] {
        m_engine->OnSlider(9118, 0, ""); // dropped: the inquiry is in flight
        // A drive may be dropped while the line is busy, but a STOP may not: it has to be kept and
        // sent later, or the lens would run on.
        m_engine->OnSlider(9118, 1, "Released");
        released = true;
    });
    ClickLabel(9165); // NR inquiry, answered 300 ms late
    // Shows that the release came during the inquiry; had it come afterwards, the order of packets
    // below would prove nothing.
    ASSERT_TRUE(released);
    // The STOP goes out after the label click has returned, so events must be pumped until it
    // arrives.
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 2; }, 10s));
    EXPECT_EQ(Packets(), (PacketList{"81 09 04 53 ff", "81 01 04 08 00 ff"}));
    EXPECT_TRUE(m_services.log.empty());
}

// The page shows another camera by the time the inquiry ends: the STOP that
// waited still goes to the camera whose lens the jog drove.
TEST_F(BasicPageEngine, JogStopThatWaitedGoesToTheJoggingCameraAfterASelection)
{
    // Manual focus is needed for the focus jog to be enabled.
    StartBasic({"set focusMode 3"});
    CameraInfo* second = AddSilentCamera();
    ASSERT_NE(second, nullptr);
    Sim("fault delay=300 match=090453 count=1");
    // The release comes first and the selection second, both during the inquiry, so the waiting
    // STOP has to remember its camera and not look up the current one when it is sent.
    OneShot release(100, [&] {
        m_engine->OnSlider(9118, 1, "Released");
        m_engine->SetCamera(second, false); // what a selection does to the page
    });
    ClickLabel(9165); // NR inquiry, answered 300 ms late
    // A STOP sent to the second camera would not reach the simulator, so the wait would run out
    // after 10 s and the comparison below fail.
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 2; }, 10s));
    EXPECT_EQ(Packets(), (PacketList{"81 09 04 53 ff", "81 01 04 08 00 ff"}));
}

// Another camera is selected while the jog is held off its centre: the
// release still stops the camera the jog drove, not the one shown now.
TEST_F(BasicPageEngine, JogReleasedAfterASelectionStopsTheCameraItDrove)
{
    StartBasic({"set focusMode 3"});
    CameraInfo* second = AddSilentCamera();
    ASSERT_NE(second, nullptr);
    // Starts the drive while the first camera is shown. Nothing else is in flight here, so it goes
    // out at once and the lens is moving when the selection changes.
    m_engine->OnSlider(9118, 0, "");
    m_engine->SetCamera(second, false); // what a selection does to the page
    // The page now shows the second camera, so the jog must have kept the camera it drove since
    // the drive was sent.
    m_engine->OnSlider(9118, 1, "Released");
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 2; }, 5s));
    // Both packets reached the simulator, so the 34 that started the lens is followed by its own
    // 00.
    EXPECT_EQ(Packets(), (PacketList{"81 01 04 08 34 ff", "81 01 04 08 00 ff"}));
}

TEST_F(BasicPageEngine, JogStopWaitsOutASilentInquiryAndThenGoesOut)
{
    StartBasic({"set focusMode 3"});
    // Unlike the delayed answer in the tests above, this one never comes, so the exchange ends by
    // timeout. The count of 1 lets later inquiries through.
    Sim("fault silence match=090453 count=1");
    // Uses the zoom jog, whose STOP is 04 07 00, to show that the waiting is not special to the
    // focus jog.
    OneShot release(50, [&] { m_engine->OnSlider(9125, 1, "Released"); });
    ClickLabel(9165); // 1.5 s without a reply
    // The limit must stay well above the 1.5 s that the inquiry takes to give up, since the STOP
    // cannot leave before that.
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 2; }, 10s));
    EXPECT_EQ(Packets(), (PacketList{"81 09 04 53 ff", "81 01 04 07 00 ff"}));
    // The STOP that had to wait must not be reported to the operator as an error.
    EXPECT_TRUE(m_services.log.empty());
}
} // namespace
