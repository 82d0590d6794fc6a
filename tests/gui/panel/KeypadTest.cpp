// The keypad's behaviour as one table: starting from a fresh panel with the
// simulated camera selected, a few clicks, then one last click whose traffic
// at the simulator and whose effect on the keypad are checked. Real clicks on
// the panel's keys; the bank is chosen by value (a native popup).
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "Keypad/KeypadLogic.h"
#include "Layout/Keypad/KeypadControls.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "PanelFixture.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

// Prelude that opens the camera menu: a swing stored.
#define MENU "SWING", "SET", "3"
// The same for a pattern: storing 4 begins a recording, during which a digit recalls a preset
// without PRESET being pressed. Each prelude expands to three separate list entries, so it can
// stand anywhere among a case's steps.
#define RECORDING "PATTERN", "SET", "4"

// One row of the table, filled by position, so the order of the fields must match the rows. All
// but the last step are setup; the fields after them describe the last step's traffic and the
// keypad's state once it is done.
struct KeyCase
{
    const char* name;
    std::vector<std::string> steps; // the last one is checked
    std::vector<std::string> sent;  // at the simulator, for the last step
    std::string number;             // NUMBER box afterwards
    // -1 before a function is chosen, then 1 for PRESET, 2 for PATTERN, 3 for SWING, 4 for GROUP
    // and 5 while the camera menu is open.
    int mode;
    bool menuKeys;
    bool recording;
    std::string clear; // CLEAR's label
    bool functionsEnabled;
    int notices;
};

// Presets travel one lower than the number shown: 15 goes out as 0E, which is 14.
const char* kPresetRecall15 = "81 01 04 3F 02 0E FF";

// The number is the bank plus the digit, so bank 250 and 5 give 255, sent as FE. Presets are sent
// less one, which is why 0 is refused, and 257 too, whose 256 does not fit a byte; swings,
// patterns and groups are sent as they are. A fault's match is a run of the message's hex digits
// without spaces: 11040100 hits 81 11 04 01 00 03 FF, a swing store.
const std::vector<KeyCase> kCases = {
    {"no function: notice only", {"5"}, {}, "NUMBER", -1, false, false, "CLEAR", true, 1},
    {"preset 0 is refused", {"PRESET", "0"}, {}, "NUMBER", 1, false, false, "CLEAR", true, 0},
    {"preset 15 recalled", {"PRESET", "bank 10", "5"}, {kPresetRecall15}, "15", 1, false, false, "CLEAR", true, 0},
    {"preset 15 stored", {"PRESET", "SET", "bank 10", "5"}, {"81 01 04 3F 01 0E FF"}, "15", 1, false, false,
     "CLEAR", true, 0},
    {"preset 255", {"PRESET", "bank 250", "5"}, {"81 01 04 3F 02 FE FF"}, "255", 1, false, false, "CLEAR", true, 0},
    {"preset 257 would wrap: refused", {"PRESET", "bank 250", "7"}, {}, "NUMBER", 1, false, false, "CLEAR", true, 0},
    {"swing 9 does not exist", {"SWING", "9"}, {}, "NUMBER", 3, false, false, "CLEAR", true, 0},
    {"swing 11 does not exist", {"SWING", "bank 10", "1"}, {}, "NUMBER", 3, false, false, "CLEAR", true, 0},
    {"swing 0 recalled", {"SWING", "0"}, {"81 11 04 01 02 00 FF"}, "0", 3, false, false, "CLEAR", true, 0},
    {"swing stored: camera menu", {MENU}, {"81 11 04 01 00 03 FF"}, "3", 5, true, false, "EXIT", false, 0},
    {"swing store refused: no menu",
     {"cam fault not-executable match=11040100", "SWING", "SET", "3"}, {"81 11 04 01 00 03 FF"}, "3", 3, false, false,
     "CLEAR", true, 0},
    {"group stored: camera menu", {"GROUP", "SET", "2"}, {"81 11 04 03 00 02 FF"}, "2", 5, true, false, "EXIT",
     false, 0},
    {"group 4 recalled", {"GROUP", "4"}, {"81 11 04 03 02 04 FF"}, "4", 4, false, false, "CLEAR", true, 0},
    {"pattern 1 recalled", {"PATTERN", "1"}, {"81 11 04 02 02 01 FF"}, "1", 2, false, false, "CLEAR", true, 0},
    {"pattern stored: recording", {RECORDING}, {"81 11 04 02 00 04 FF"}, "4", 2, false, true, "EXIT", true, 0},
    {"pattern store refused: no recording", {"cam fault not-executable match=11040200", RECORDING},
     {"81 11 04 02 00 04 FF"}, "4", 2, false, false, "CLEAR", true, 0},
    {"recording recalls presets", {RECORDING, "6"}, {"81 01 04 3F 02 05 FF"}, "6", 2, false, true, "EXIT", true, 0},
    {"SET ends the recording", {RECORDING, "SET"}, {"81 01 7E 01 02 00 01 FF"}, "4", 2, false, false, "CLEAR",
     true, 0},
    {"SET refused: recording goes on", {RECORDING, "cam fault not-executable match=017E0102", "SET"},
     {"81 01 7E 01 02 00 01 FF"}, "4", 2, false, true, "EXIT", true, 0},
    {"EXIT ends the recording", {RECORDING, "CLEAR"}, {"81 11 06 06 03 FF"}, "4", 2, false, false, "CLEAR", true, 0},
    {"menu UP", {MENU, "2"}, {"81 01 06 01 01 01 03 01 FF"}, "3", 5, true, false, "EXIT", false, 0},
    {"menu DOWN", {MENU, "8"}, {"81 01 06 01 01 01 03 02 FF"}, "3", 5, true, false, "EXIT", false, 0},
    {"menu LEFT then stop", {MENU, "4"}, {"81 01 06 01 01 01 01 03 FF", "81 01 06 01 01 01 03 03 FF"}, "3", 5, true,
     false, "EXIT", false, 0},
    {"menu RIGHT then stop", {MENU, "6"}, {"81 01 06 01 01 01 02 03 FF", "81 01 06 01 01 01 03 03 FF"}, "3", 5,
     true, false, "EXIT", false, 0},
    // A held control's move: its stop goes whatever the move's reply said.
    {"menu LEFT refused still stopped", {MENU, "cam fault not-executable match=0106010101", "4"},
     {"81 01 06 01 01 01 01 03 FF", "81 01 06 01 01 01 03 03 FF"}, "3", 5, true, false, "EXIT", false, 0},
    {"menu SET", {MENU, "5"}, {"81 01 7E 01 02 00 01 FF"}, "3", 5, true, false, "EXIT", false, 0},
    {"BACK, menu off: remembered mode", {MENU, "cam set menu 2", "9"}, {"81 01 06 06 03 FF", "81 09 06 06 FF"},
     "3", 3, false, false, "CLEAR", true, 0},
    {"BACK, no value reply", {MENU, "cam fault wrong-length=-1 match=090606", "9"},
     {"81 01 06 06 03 FF", "81 09 06 06 FF"}, "3", 5, true, false, "EXIT", false, 0},
    {"EXIT closes the menu", {MENU, "CLEAR"}, {"81 11 06 06 03 FF"}, "3", 3, false, false, "CLEAR", true, 0},
    {"EXIT refused: menu stays", {MENU, "cam fault not-executable match=11060603", "CLEAR"}, {"81 11 06 06 03 FF"}, "3",
     5, true, false, "EXIT", false, 0},
    {"CLEAR does nothing on the panel", {"PRESET", "CLEAR"}, {}, "NUMBER", 1, false, false, "CLEAR", true, 0},
};

// Adds the step language of the table to the fixture; the other keypad tests below use it for
// single clicks as well.
class KeypadTest : public PanelFixture
{
protected:
    // Looked up afresh each time, because MakePanel destroys the panel and a reference kept from
    // before would dangle.
    KeypadControls& Keys() { return m_panel->Keypad(); }

    // One step of a case; false when it names nothing known.
    bool Step(const std::string& step)
    {
        KeypadControls& k = Keys();
        // rfind from position 0 tests for a prefix. The rest goes to the simulator, so "cam set
        // menu 2" sends "set menu 2", and an answer that begins with FAILED fails the step.
        if (step.rfind("cam ", 0) == 0)
            return m_camera->MustControl(step.substr(4)).rfind("FAILED", 0) != 0;
        if (step.rfind("bank ", 0) == 0)
        {
            k.m_pBankCombo->SetValue(wxString(step.substr(5)));
            // Read back, so that a bank the combo did not take fails here instead of letting the
            // next digit count from the old bank.
            return k.m_pBankCombo->GetValue() == wxString(step.substr(5));
        }
        MyButton* button = nullptr;
        // The cast matters because isdigit is undefined for negative char values. "5" becomes
        // Key(5), while "15" is no step: it takes a bank and a digit.
        if (step.size() == 1 && std::isdigit(static_cast<unsigned char>(step[0])))
            button = k.Key(step[0] - '0');
        else if (step == "PRESET")
            button = k.m_pPresetButton;
        else if (step == "SWING")
            button = k.m_pSwingButton;
        else if (step == "PATTERN")
            button = k.m_pPatternButton;
        else if (step == "GROUP")
            button = k.m_pGroupButton;
        else if (step == "SET")
            button = k.m_pSetButton;
        else if (step == "CLEAR")
            button = k.m_pClearButton;
        if (!button)
            return false;
        ClickCentre(button);
        return true;
    }
};

TEST_F(KeypadTest, EveryModeAndTheCameraMenuAsOneTable)
{
    for (const KeyCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // One simulator process serves all cases, so a fault or menu state set by an earlier case
        // would otherwise leak into this one.
        ASSERT_EQ(m_camera->MustControl("clear-faults"), "");
        ASSERT_EQ(m_camera->MustControl("set menu 3"), "");
        // A new panel brings the mode, the bank and the SET key back to their start; the old one
        // may still be in the menu or recording.
        MakePanel();
        ASSERT_TRUE(SelectSimulatedCamera());
        gui::ModalCatcher boxes;
        for (size_t i = 0; i + 1 < c.steps.size(); ++i)
            ASSERT_TRUE(Step(c.steps[i])) << c.steps[i];
        // A count of 0 is met at once; what is wanted is the pause that follows, so the prelude's
        // late messages are not counted as the last step's.
        WaitForReceived(0);
        const size_t before = Received().size();
        ASSERT_TRUE(Step(c.steps.back()));
        // When a case expects nothing, this again is just the pause in which an unwanted message
        // would show up.
        WaitForReceived(before + c.sent.size());

        std::vector<std::string> sent;
        for (const std::vector<uint8_t>& bytes : ReceivedSince(before))
            sent.push_back(Hex(bytes));
        EXPECT_EQ(sent, c.sent);
        KeypadControls& k = Keys();
        EXPECT_EQ(k.m_pNumberText->GetValue(), c.number);
        EXPECT_EQ(k.Logic().Mode(), c.mode);
        EXPECT_EQ(k.Logic().IsRecording(), c.recording);
        EXPECT_EQ(k.m_pClearButton->GetLabel(), c.clear);
        EXPECT_EQ(k.m_pPresetButton->IsEnabled(), c.functionsEnabled);
        EXPECT_EQ(k.m_pSetButton->IsEnabled(), c.functionsEnabled);
        EXPECT_EQ(boxes.Seen().size(), static_cast<size_t>(c.notices));
        for (const gui::ModalCatcher::Shown& box : boxes.Seen())
        {
            EXPECT_EQ(box.title, "Notice");
            EXPECT_EQ(box.message, "Select a function out of PRESET, SWING, PATTERN, and GROUP.");
        }
        // The keys as the operator sees them.
        const wxString names[] = {"0", "1", "UP", "3", "LEFT", "SET", "RIGHT", "7", "DOWN", "BACK"};
        for (int digit = 0; digit <= 9; ++digit)
        {
            // Names longer than one character mark the keys with a menu function: 2, 4, 5, 6, 8
            // and 9. The keys 0, 1, 3 and 7 have none and are hidden while the menu is open.
            const bool menuKey = names[digit].size() > 1;
            const wxString name = c.menuKeys && menuKey ? names[digit] : wxString::Format("%d", digit);
            EXPECT_EQ(k.Key(digit)->GetName(), name);
            EXPECT_EQ(k.Key(digit)->IsShown(), !c.menuKeys || menuKey) << digit;
            EXPECT_EQ(k.Key(digit)->GetLabel(), c.menuKeys && menuKey ? wxString() : wxString::Format("%d", digit));
            if (c.menuKeys && menuKey)
            {
                EXPECT_TRUE(k.Key(digit)->GetBitmap().IsOk()) << digit;
            }
        }
    }
}

TEST_F(KeypadTest, MenuKeysShowTheirImagesAndTheDigitsComeBack)
{
    ASSERT_TRUE(SelectSimulatedCamera());
    KeypadControls& k = Keys();
    for (const char* step : {"SWING", "SET", "3"})
        ASSERT_TRUE(Step(step));
    ASSERT_EQ(k.Logic().Mode(), KEYPAD_MENU);
    // Indexed by digit; the entries of 0 by 0 belong to the hidden keys and are not compared.
    const wxSize sizes[] = {{0, 0}, {0, 0}, {35, 21}, {0, 0}, {21, 35}, {30, 30}, {22, 35}, {0, 0}, {35, 21}, {44, 13}};
    for (int digit : {2, 4, 5, 6, 8, 9})
        EXPECT_EQ(k.Key(digit)->GetBitmap().GetSize(), sizes[digit]) << digit;
    // The hidden keys keep their cells: the others stay where they were.
    const wxPoint eight = k.Key(8)->GetPosition();
    gui::SaveScreenshot(m_frame, "keypad-menu");
    ASSERT_TRUE(Step("CLEAR"));
    ASSERT_EQ(k.Logic().Mode(), KEYPAD_SWING);
    EXPECT_TRUE(k.Key(1)->IsShown());
    EXPECT_EQ(k.Key(8)->GetPosition(), eight);
    EXPECT_EQ(k.Key(8)->GetLabel(), "8");
    // SET was pressed for the store and is still; the operator releases it.
    EXPECT_TRUE(k.m_pSetButton->IsPressed());
    ASSERT_TRUE(Step("SET"));
    EXPECT_FALSE(k.m_pSetButton->IsPressed());
}

// Key 1 recalls a preset whose reply is held back for 1000 ms; 200 ms in, an outside program
// clicks key 2, which lands while the first handler still waits.
TEST_F(KeypadTest, ASecondKeyDuringANetworkWaitSendsNothingAndSaysSo)
{
    ASSERT_TRUE(SelectSimulatedCamera());
    ASSERT_TRUE(Step("PRESET"));
    ASSERT_EQ(m_camera->MustControl("set reply-delay 1000"), "");
    WaitForReceived(0);
    const size_t before = Received().size();
    m_log.Clear();
    // Only arms the outside click; the Step below sets it off by clicking key 1.
    ClickFromOutsideDuring(Keys().Key(1), Keys().Key(2), 200);
    ASSERT_TRUE(Step("1"));
    // Waits for a second message that must not come, so the full 2500 ms pass, longer than the
    // delayed reply takes. The result is ignored.
    WaitForReceived(before + 2, 2500);
    std::vector<std::string> sent;
    for (const std::vector<uint8_t>& bytes : ReceivedSince(before))
        sent.push_back(Hex(bytes));
    EXPECT_EQ(sent, std::vector<std::string>{"81 01 04 3F 02 00 FF"});
    EXPECT_EQ(m_log.Matching("was not sent"),
              std::vector<wxString>{wxString::Format(
                  "The command for %s was not sent: another exchange was running.", CameraAddress())});
    // Afterwards the keys work as before.
    ASSERT_EQ(m_camera->MustControl("set reply-delay 0"), "");
    ASSERT_TRUE(Step("3"));
    WaitForReceived(before + 2);
    ASSERT_EQ(ReceivedSince(before).size(), 2u);
    EXPECT_EQ(Hex(ReceivedSince(before)[1]), "81 01 04 3F 02 02 FF");
    EXPECT_EQ(Keys().m_pNumberText->GetValue(), "3");
}

} // namespace
