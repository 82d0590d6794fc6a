// The ADVANCED page's rows run by the settings engine against the camera
// simulator: gamma offset's sign and nibbles, the preset-speed table, the
// power-up and acceleration codes, the result rules of sliders, boxes and
// switches over the network and over a serial line, label clicks and REVERT.
#include <gtest/gtest.h>

#include "Camera/BlockReads.h"
#include "Camera/CameraControl.h"
#include "PageCases.h"
#include "Settings/AdvancedPage.h"

using namespace advanced;
using PacketList = std::vector<std::string>;

namespace
{
// Runs one table entry per test, each on its own fixture, so a value changed by one case cannot
// leak into the next.
class AdvancedRows : public PageEngineTest, public ::testing::WithParamInterface<PageCase>
{
};

// For the tests that need more than one action and one check: REVERT, a serial line, or a camera
// of another model.
class AdvancedPage : public PageEngineTest
{
protected:
    void StartAdvanced(std::vector<std::string> state = {}, bool serial = false)
    {
        // The block inquiry goes in with the page because it fills the record the rows are shown
        // from. The empty braces stand for the default simulated camera; the last argument puts
        // the camera on a serial line instead of the network.
        StartPage(MakeAdvancedPage(), &InquireAdvancedBlock, std::move(state), {}, serial);
    }
};

// The second list sets the camera up beforehand; the third changes it behind the program's back,
// so a label click has something new to read. A fault's match is a run of packet bytes in hex:
// 01041e hits 81 01 04 1e. Gamma offset is the slider position less 16, sent as a sign byte and
// two nibbles: position 0 is -16, sent as 01 01 00; position 81 is 65, or 0x41, sent as 00 04 01;
// position 40 is 24, or 0x18, sent as 00 01 08. A refused command must leave the record alone and
// put the control back.
const PageCase kCases[] = {
    {"GammaOffsetBottom", {}, {}, PAGE_ACT(p.Slide(11010, 0)), {"81 01 04 1e 00 00 00 01 01 00 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_gammaOffset, -16);
         EXPECT_EQ(p.m_view.valueText[11011], "-16");
         EXPECT_EQ(p.m_view.Colour(11009), "red");
     })},
    {"GammaOffsetTop", {}, {}, PAGE_ACT(p.Slide(11010, 81)), {"81 01 04 1e 00 00 00 00 04 01 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_gammaOffset, 65);
         EXPECT_EQ(p.m_view.valueText[11011], "65");
     })},
    {"GammaOffsetZero", {"set gammaOffset 3"}, {}, PAGE_ACT(p.Slide(11010, 16)), {"81 01 04 1e 00 00 00 00 00 00 ff"},
     PAGE_CHECK(EXPECT_EQ(p.m_view.valueText[11011], "0"))},
    {"GammaOffsetLabelNegative", {}, {"set gammaOffsetSign 1", "set gammaOffset 5"}, PAGE_ACT(p.ClickLabel(11009)),
     {"81 09 04 1e ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_gammaOffset, -5);
         EXPECT_EQ(p.m_view.positions[11010], 11);
         EXPECT_EQ(p.m_view.valueText[11011], "-5");
     })},
    {"RefusedGammaOffsetPutsOnlyTheSliderBack", {}, {"fault not-executable match=01041e"},
     PAGE_ACT(p.Slide(11010, 40)), {"81 01 04 1e 00 00 00 00 01 08 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_gammaOffset, 0);
         EXPECT_EQ(p.m_view.positions[11010], 16);
         EXPECT_EQ(p.m_view.valueText[11011], "0");
         EXPECT_EQ(p.m_view.Colour(11009), "white");
     })},
    {"ChromaSuppressTwo", {}, {}, PAGE_ACT(p.Choose(11008, "2")), {"81 01 04 5f 02 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_chromaSuppress, 2);
         EXPECT_EQ(p.m_view.Colour(11007), "red");
     })},
    {"RefusedComboPutsItsTextBack", {}, {"fault not-executable match=01045f"}, PAGE_ACT(p.Choose(11008, "3")),
     {"81 01 04 5f 03 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_chromaSuppress, 0);
         EXPECT_EQ(p.m_view.comboText[11008], "OFF");
     })},
    {"ActionLockOn", {}, {}, PAGE_ACT(p.Click(11014)), {"81 01 16 08 02 ff"}, PAGE_CHECK({
         EXPECT_TRUE(p.Record().m_actionLock);
         EXPECT_TRUE(p.m_view.IsPressed(11014));
         EXPECT_EQ(p.m_view.Colour(11012), "red");
     })},
    {"RefusedSwitchShowsTheRecord", {}, {"fault not-executable match=011608"}, PAGE_ACT({
         p.m_view.SelectButton(11014);
         p.Click(11014);
     }),
     {"81 01 16 08 02 ff"}, PAGE_CHECK({
         EXPECT_FALSE(p.Record().m_actionLock);
         EXPECT_TRUE(p.m_view.IsPressed(11015));
     })},
    {"PowerUpPreset1StoresZero", {}, {}, PAGE_ACT(p.Choose(11017, "PRESET1")), {"81 11 04 07 00 ff"},
     PAGE_CHECK({
         EXPECT_EQ(p.Record().m_powerUpAction, 0);
         EXPECT_EQ(p.m_view.comboText[11017], "PRESET1");
     })},
    {"PowerUpUnknownCodeShowsHome", {}, {"set powerUpAction 7"}, PAGE_ACT(p.ClickLabel(11016)), {"81 19 04 07 ff"},
     PAGE_CHECK({
         EXPECT_EQ(p.Record().m_powerUpAction, 7);
         EXPECT_EQ(p.m_view.comboText[11017], "HOME");
     })},
    {"DirectionInverse", {}, {}, PAGE_ACT(p.Click(11025)), {"81 01 16 07 03 ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_ptDirection, 3))},
    {"PresetSpeedSlowest", {}, {}, PAGE_ACT(p.Slide(11027, 0)), {"81 11 04 08 65 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_presetSpeed, 101);
         EXPECT_EQ(p.m_view.valueText[11028], "1/sec");
     })},
    {"PresetSpeedTwentyFive", {}, {}, PAGE_ACT(p.Slide(11027, 12)), {"81 11 04 08 7d ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_presetSpeed, 125);
         EXPECT_EQ(p.m_view.valueText[11028], "25/sec");
     })},
    {"PresetSpeedFortyFourIsTheSecond33", {}, {}, PAGE_ACT(p.Slide(11027, 44)), {"81 11 04 08 21 ff"},
     PAGE_CHECK({
         EXPECT_EQ(p.Record().m_presetSpeed, 33);
         EXPECT_EQ(p.m_view.valueText[11028], "330/sec");
     })},
    {"PtMaxSpeedZero", {}, {}, PAGE_ACT(p.Slide(11030, 0)), {"81 11 04 09 00 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_ptMaxSpeed, 0);
         EXPECT_EQ(p.m_view.valueText[11031], "5/sec");
     })},
    {"AccelerationHighFromAnUnknownCode", {}, {"set acceleration 3"}, PAGE_ACT({
         p.ClickLabel(11036);
         EXPECT_EQ(p.m_view.comboText[11037], "");
         p.Choose(11037, "HIGH");
     }),
     {"81 09 16 09 ff", "81 01 16 09 02 ff"}, PAGE_CHECK(EXPECT_EQ(p.Record().m_acceleration, 2))},
    {"AudioMic", {}, {}, PAGE_ACT(p.Choose(11048, "MIC")), {"81 01 14 01 02 ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_audioInput, 2))},
    {"LineVolumeZero", {}, {}, PAGE_ACT(p.Slide(11050, 0)), {"81 01 14 02 00 ff"}, PAGE_CHECK({
         EXPECT_EQ(p.Record().m_lineVolume, 0);
         EXPECT_EQ(p.m_view.valueText[11051], "0");
     })},
    {"TallyAlwaysOff", {}, {}, PAGE_ACT(p.Choose(11056, "ALWAYS OFF")), {"81 01 7e 01 0a 01 00 ff"},
     PAGE_CHECK(EXPECT_EQ(p.Record().m_tally, 0))},
};

TEST_P(AdvancedRows, SendStoreAndShow)
{
    // The page and its inquiry are handed over because the runner starts the page itself; a case
    // must therefore not rely on anything set up before this call.
    RunPageCase(*this, GetParam(), MakeAdvancedPage(), &InquireAdvancedBlock);
}

// The case name becomes part of the test name, so it must be unique in the table and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Each, AdvancedRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PresetSpeedTable, PositionsEntriesAndTexts)
{
    struct Case
    {
        int position, speed;
        const char* text;
    };
    // Two code ranges share one slider. Codes from 101 up count single steps, so 110 is 10/sec and
    // 125 is 25/sec; low codes count tens, so 3 is 30/sec. Hence positions 9 and 10 both read
    // 10/sec but send 110 and 1. Code 33 stands at both 43 and 44, which shifts the rest by one:
    // position 43 is code 33 (10 less), position 47 is code 36 (11 less).
    for (const Case& c : {Case{0, 101, "1/sec"}, {9, 110, "10/sec"}, {10, 1, "10/sec"}, {11, 2, "20/sec"},
                          {12, 125, "25/sec"}, {13, 3, "30/sec"}, {43, 33, "330/sec"}, {44, 33, "330/sec"},
                          {47, 36, "360/sec"}})
    {
        EXPECT_EQ(PresetSpeedAt(c.position), c.speed) << c.position;
        EXPECT_EQ(PresetSpeedText(c.speed), c.text) << c.position;
    }
    // A code found twice resolves to its first position, so a slider released at 44 is shown at 43
    // once the record is read back. An unknown code falls to position 0, and a position past the
    // last one, 47, gives code 0.
    EXPECT_EQ(PresetSpeedPosition(33), 43);
    EXPECT_EQ(PresetSpeedPosition(99), 0);
    EXPECT_EQ(PresetSpeedAt(48), 0);
}

TEST(PresetSpeedTable, TheRowRunsAtAnyIdBase)
{
    // With a base of 0 the row keeps its bare id, and its two conversions must work without the
    // rest of the page's table.
    const SettingRow row = PresetSpeedRow(0);
    EXPECT_EQ(row.id, ID_PRESET_SPEED);
    EXPECT_EQ(row.maximum, 47);
    CameraInfo record;
    EXPECT_EQ(row.CodeOfPosition(record, 12), 125);
    EXPECT_EQ(row.PositionOfCode(record, 33), 43);
}

TEST_F(AdvancedPage, TheBlockFillsTheFourteenRows)
{
    // 0x21 is code 33, shown at its first position, 43. Sign 1 with magnitude 3 is -3, and -3 plus
    // 16 puts the gamma slider at 13.
    StartAdvanced({"set presetSpeed 0x21", "set gammaOffsetSign 1", "set gammaOffset 3", "set powerUpAction 0"});
    EXPECT_EQ(m_engine->Table().rows.size(), 14u);
    EXPECT_EQ(m_view.positions[11027], 43);
    EXPECT_EQ(m_view.valueText[11028], "330/sec");
    EXPECT_EQ(m_view.positions[11010], 13);
    EXPECT_EQ(m_view.comboText[11017], "PRESET1");
    EXPECT_TRUE(m_view.IsEnabled(11056));
    // Nothing has been changed since the page was attached, so no label may be red, whatever
    // values the camera started with.
    for (int label : m_engine->Table().resetLabelIds)
        EXPECT_EQ(m_view.Colour(label), "white") << label;
}

TEST_F(AdvancedPage, SerialSilenceFailsSlidersAndCombos)
{
    // On a serial line a command without a reply is no success.
    StartAdvanced({}, true);
    // Both commands are swallowed by the simulator: 01045f is the chroma suppress box, 110408 the
    // preset speed slider. The faults are set after the start so that the page is already filled.
    Sim("fault silence match=01045f");
    Sim("fault silence match=110408");
    // Kept so that the later checks hold for whatever speed the simulated camera starts with.
    const int before = Record().m_presetSpeed;
    Slide(11027, 20);
    Choose(11008, "1");
    EXPECT_EQ(Record().m_presetSpeed, before);
    EXPECT_EQ(Record().m_chromaSuppress, 0);
    EXPECT_EQ(m_view.comboText[11008], "OFF");
    EXPECT_EQ(m_view.positions[11027], PresetSpeedPosition(before));
    EXPECT_EQ(m_view.Colour(11026), "white");
}

TEST_F(AdvancedPage, RevertSendsTheSavedValuesAndEndsWhite)
{
    StartAdvanced({"set gammaOffsetSign 1", "set gammaOffset 3", "set micVolume 5"});
    // Changes three rows, gamma offset first, then mic volume, then preset speed, so that the
    // order of the packets REVERT sends can be told from the order of the changes.
    Slide(11010, 30);
    Slide(11053, 9);
    Slide(11027, 12);
    MarkTraffic();
    m_engine->Revert(m_address);
    EXPECT_EQ(m_services.boxes.at(0).second, "Revert values");
    // REVERT goes down the page, so preset speed comes before mic volume although it was moved
    // last. The saved gamma offset of -3 travels as sign 01 and nibbles 00 03; preset speed goes
    // back to code 0x18, which is 24.
    EXPECT_EQ(Packets(), (PacketList{"81 01 04 1e 00 00 00 01 00 03 ff", "81 11 04 08 18 ff", "81 01 14 03 05 ff"}));
    EXPECT_EQ(Record().m_gammaOffset, -3);
    EXPECT_EQ(Record().m_micVolume, 5);
    for (int label : m_engine->Table().resetLabelIds)
        EXPECT_EQ(m_view.Colour(label), "white") << label;
}

TEST_F(AdvancedPage, RevertSendsNoUnknownPowerUpCode)
{
    StartAdvanced();
    // Stores code 2, which makes the row differ from the saved code set next; without a difference
    // REVERT would have no reason to touch the row.
    Choose(11017, "ON");
    m_snapshot.m_powerUpAction = 7; // a code no choice stands for
    MarkTraffic();
    m_engine->Revert(m_address);
    // The box shows HOME for an unknown code, but REVERT must not send HOME in its place. The row
    // is skipped, keeps code 2, and stays red because it still differs from the saved 7.
    EXPECT_TRUE(Packets().empty());
    EXPECT_EQ(Record().m_powerUpAction, 2);
    EXPECT_EQ(m_view.Colour(11016), "red");
}

TEST_F(AdvancedPage, ModelWithoutTallyDisablesTheBoxButReadsItsLabel)
{
    // This family and model pair makes the simulator answer as a camera whose series has no tally
    // setting.
    veldran::test::CamsimConfig noTally;
    noTally.family = 0x01;
    noTally.model = 0x03;
    StartPage(MakeAdvancedPage(), &InquireAdvancedBlock, {}, noTally);
    EXPECT_FALSE(m_view.IsEnabled(11056));
    // The label still sends its inquiry although the box is disabled. The second check on the box
    // guards against the refresh after the reply enabling it again.
    ClickLabel(11055);
    EXPECT_EQ(Packets(), PacketList{"81 09 7e 01 0a 01 ff"});
    EXPECT_FALSE(m_view.IsEnabled(11056));
}
} // namespace
