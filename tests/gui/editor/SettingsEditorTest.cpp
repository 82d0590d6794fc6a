// Two columns' settings editors side by side in one window, both on one
// simulated camera: each case acts on one editor and checks what reached the
// camera, what the record holds and what the value text shows, and that the
// other editor did not move. Buttons are clicked and one slider is dragged
// with the real pointer; a silent serial camera counts as a refusal.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <set>

#include "Camera/CameraControl.h"
#include "Advanced/CameraSettingsRead.h"
#include "Advanced/OperationGuard.h"
#include "CamsimProcess.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/Advanced/MyAdvPreset.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Layout/Widgets/MySlider.h"
#include "Layout/Widgets/SliderMath.h"
#include "Platform/Serial/SerialPort.h"
#include "Settings/AdvancedPage.h"
#include "Settings/ColorPage.h"
#include "Settings/LabelTable.h"
#include "Settings/PicturePage.h"
#include "SimCameraSource.h"
#include "SimulatedPanelTest.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

using namespace widgettest;
using namespace picture;

namespace
{
// The colours expected of a label marked as different and of an ordinary one.
const wxColour kRed(255, 0, 0);
const wxColour kGrey(220, 220, 220);

// Writes two upper-case digits for each byte, high half first and without separators, so 04 7D
// becomes "047D". Expected packets in the table are written the same way.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes)
    {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Release and Drag both go through the slider's SetValue. They differ in the second argument,
// "MouseReleased" or an empty string, and it is the release that makes the editor send.
enum class Act
{
    Release, // the slider let go at the position
    Drag,    // a slider moved without letting go
    Choose,  // a combo item picked
    Click,   // a button clicked with the pointer
};

// One row of the table: the record's state beforehand, one action on one control, and the expected
// result. A null prepare, simFault, stored or valueText leaves that step or check out.
struct EditorCase
{
    const char* name;
    // Changes the shared record before either editor loads it. Rows run one after another on the
    // same record, so a row that depends on an earlier value must set it here.
    std::function<void(CameraInfo&)> prepare;
    // The match is a packet prefix. Matching 01044E, for instance, refuses the exposure
    // compensation level while the 01043E02FF that switches it on still goes through.
    const char* simFault; // a fault for the first packet matching, or null
    Act act;
    int id; // page id of the control
    // The slider position, which is often not the value sent. EXP. COMP. at 0 means off and is
    // stored as -1, while 129 stores 128, or hex 80, sent as the half bytes 08 00.
    int position;
    const char* text;
    // The packets the camera received, hex after the address byte.
    std::vector<std::string> received;
    // Checks the record after the action. In the refusal rows it expects the value that prepare
    // had set.
    std::function<bool(const CameraInfo&)> stored;
    // What the user reads, which can differ from the stored number: PRESET SPEED at 12 stores 125
    // and shows "25/sec". Click rows leave it null, since a button has no value text.
    const char* valueText; // the slider's value text or the combo's text afterwards, null: not checked
};

// Puts two editors on one camera record and one simulated camera. Start builds the window and
// Attach connects an editor to the camera control. The helpers then find controls by column and
// read the simulator's log from a mark taken before the action.
class SettingsEditorTest : public SimulatedPanelTest
{
protected:
    // Creates both editors but connects neither, so a test can also look at an editor that has no
    // camera control. With serial set, the camera is reached over a serial line.
    void Start(bool serial = false)
    {
        PanelLayout layout{wxSize(1180, 900), wxSize(300, 900), wxHORIZONTAL, 0,
                           [this](wxWindow* frame, wxSizer* sizer) {
                               for (int column = 0; column < 2; ++column)
                               {
                                   m_editors[column] =
                                       new MyAdvPreset(frame, wxDefaultSize, MyAdvPreset::IdBaseOfColumn(column));
                                   sizer->Add(m_editors[column], 0, wxEXPAND);
                               }
                           }};
        ASSERT_NO_FATAL_FAILURE(StartPanel(layout, {}, serial));
        Settle();
    }

    // Both editors use the panel's single camera control and the same record. The control is set
    // before the camera is shown.
    void Attach(int column)
    {
        m_editors[column]->SetControl(&m_panel->Control());
        m_editors[column]->SetCamera(m_record);
        gui::PumpPending();
    }

    template <class T>
    T* Control(int column, int pageId)
    {
        // Page ids are the same in both columns, and adding the editor's base selects this
        // column's window. The cast gives null both for a missing window and for one of another
        // type.
        auto* window = dynamic_cast<T*>(m_editors[column]->FindControl(pageId + m_editors[column]->IdBase()));
        EXPECT_NE(window, nullptr) << pageId;
        return window;
    }
    // The text box showing a slider's value has the id after the slider's own.
    wxString ValueText(int column, int pageId) { return Control<wxTextCtrl>(column, pageId + 1)->GetValue(); }

    // The packets received since mark, after the address byte.
    std::vector<std::string> ReceivedSince(size_t mark)
    {
        std::vector<std::string> packets;
        const auto log = m_camera->Log();
        for (size_t i = mark; i < log.size(); ++i)
        {
            // A datagram carries the 8-byte network header before the address.
            const size_t skip = log[i].via == "udp" ? 9 : 1;
            // Entries in the other direction are passed over, as are those with nothing after the
            // prefix. On a serial line, an address byte followed by 01 04 06 02 FF gives
            // "01040602FF".
            if (log[i].dir == "rx" && log[i].bytes.size() > skip)
                packets.push_back(Hex(std::vector<uint8_t>(log[i].bytes.begin() + skip, log[i].bytes.end())));
        }
        return packets;
    }

    // Loads the prepared record into both editors, performs the action on one, then checks the
    // packets, the record and the text. The state of the other editor is noted before the action
    // and compared at the end.
    void Run(const EditorCase& c, int column)
    {
        // Many rows run inside a single test, so a failure has to say which row and column it came
        // from.
        SCOPED_TRACE(std::string(c.name) + " in column " + std::to_string(column));
        if (c.prepare)
            c.prepare(*m_record);
        m_editors[column]->SetCamera(m_record);
        gui::PumpPending();
        const int other = 1 - column;
        m_editors[other]->SetCamera(m_record);
        gui::PumpPending();
        Settle();
        gui::PumpPending();
        // Slider rows alone compare the other editor, because its value text and position are read
        // through slider ids.
        const bool slider = c.act == Act::Release || c.act == Act::Drag;
        const wxString otherText = slider ? ValueText(other, c.id) : wxString();
        const int otherPosition = slider ? Control<MySlider>(other, c.id)->GetValue() : 0;
        // Set after both editors have loaded, so the fault is left for the packet that the action
        // sends.
        if (c.simFault != nullptr)
            Sim(std::string("fault ") + c.simFault);
        // Taken after loading, so whatever was sent earlier is not counted.
        const size_t mark = m_camera->Log().size();
        switch (c.act)
        {
        case Act::Release:
            ASSERT_TRUE(Control<MySlider>(column, c.id)->SetValue(c.position, "MouseReleased"));
            break;
        case Act::Drag:
            ASSERT_TRUE(Control<MySlider>(column, c.id)->SetValue(c.position, ""));
            break;
        case Act::Choose:
        {
            MyCombo* combo = Control<MyCombo>(column, c.id);
            // The match is case-sensitive, and a missing item ends the row before anything is
            // chosen.
            const int index = combo->FindString(c.text, true);
            ASSERT_NE(index, wxNOT_FOUND);
            combo->SetSelection(index);
            // The test builds the selection event itself, with the combo as its source and the
            // index and text filled in, and hands it to the combo.
            wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
            event.SetEventObject(combo);
            event.SetInt(index);
            event.SetString(c.text);
            combo->ProcessWindowEvent(event);
            break;
        }
        case Act::Click:
            ClickCentre(Control<MyButton>(column, c.id));
            break;
        }
        gui::PumpPending();
        Settle();
        gui::PumpPending();
        // Allows up to two seconds for slow packets. The result is not needed, because the
        // comparison below decides. A row that expects no packets skips the wait.
        if (!c.received.empty())
            m_camera->WaitForLog([&](const auto& log) { return log.size() >= mark + c.received.size(); }, 2000);
        // The complete list is compared in order, so an extra, missing or swapped packet fails.
        EXPECT_EQ(ReceivedSince(mark), c.received);
        if (c.stored)
        {
            EXPECT_TRUE(c.stored(*m_record));
        }
        // A combo shows its text itself, while a slider has a separate text box.
        if (c.valueText != nullptr && c.act == Act::Choose)
        {
            EXPECT_EQ(Control<MyCombo>(column, c.id)->GetValue(), c.valueText);
        }
        else if (c.valueText != nullptr)
        {
            EXPECT_EQ(ValueText(column, c.id), c.valueText);
        }
        // Both editors share the record, yet a change made in one must not move the other's slider
        // or text until that editor is loaded again.
        if (slider)
        {
            EXPECT_EQ(ValueText(other, c.id), otherText);
            EXPECT_EQ(Control<MySlider>(other, c.id)->GetValue(), otherPosition);
        }
    }

    // The frame is their parent and deletes them, so these pointers do not own the editors.
    MyAdvPreset* m_editors[2] = {};
};

// The queries that follow a successful exposure compensation change: bright, gain, iris and gain
// again. Their codes 4D, 4C and 4B are those used by the setting commands of the BRIGHT, GAIN and
// IRIS rows.
const std::vector<std::string> kExpCompReads = {"09044DFF", "09044CFF", "09044BFF", "09044CFF"};

// The first list is taken by value, so appending to it leaves the caller's list as it was.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Rows in pairs show where one position means different things. NEAR LIMIT at 4 sends 8 to a ZQK
// model and 5 to another. A colour gain of 100 is scaled to 128, sent as 08 00, for an adjustable
// camera, while a fixed camera gets position 7 unchanged as 00 07. In the refused EXP. COMP. row
// the four queries are absent, so they follow only a level the camera accepted. The table uses
// kExpCompReads while it is being built and must stay below it in the file.
const EditorCase kCases[] = {
    {"a dragged slider sends nothing", [](CameraInfo& r) { r.m_expComp = 5; }, nullptr, Act::Drag, ID_EXP_COMP, 129,
     nullptr, {}, [](const CameraInfo& r) { return r.m_expComp == 5; }, "0.0dB"},
    {"EXP. COMP. off", [](CameraInfo& r) { r.m_expComp = 5; }, nullptr, Act::Release, ID_EXP_COMP, 0, nullptr,
     Then({"01043E03FF"}, kExpCompReads), [](const CameraInfo& r) { return r.m_expComp == -1; }, "OFF"},
    {"EXP. COMP. switched on before its level", [](CameraInfo& r) { r.m_expComp = -1; }, nullptr, Act::Release,
     ID_EXP_COMP, 129, nullptr, Then({"01043E02FF", "01044E00000800FF"}, kExpCompReads),
     [](const CameraInfo& r) { return r.m_expComp == 128; }, "0.0dB"},
    {"EXP. COMP. level refused stores nothing", [](CameraInfo& r) { r.m_expComp = -1; },
     "not-executable match=01044E count=1", Act::Release, ID_EXP_COMP, 129, nullptr, {"01043E02FF", "01044E00000800FF"},
     [](const CameraInfo& r) { return r.m_expComp == -1; }, "OFF"},
    {"IRIS at 1 sends code 5", nullptr, nullptr, Act::Release, ID_IRIS, 1, nullptr,
     {"01044B00000005FF", "09044DFF", "09044AFF", "09044CFF"}, nullptr, nullptr},
    {"BRIGHT at 1 sends code 5", nullptr, nullptr, Act::Release, ID_BRIGHT, 1, nullptr,
     {"01044D00000005FF", "09044CFF", "09044BFF"}, nullptr, nullptr},
    {"GAIN at 14 sends 15", nullptr, nullptr, Act::Release, ID_GAIN, 14, nullptr, {"01044C0000000FFF", "09044DFF"},
     [](const CameraInfo& r) { return r.m_gain == 15; }, nullptr},
    {"PRESET SPEED at 12", nullptr, nullptr, Act::Release, advanced::ID_PRESET_SPEED, 12, nullptr, {"1104087DFF"},
     [](const CameraInfo& r) { return r.m_presetSpeed == 125; }, "25/sec"},
    {"PRESET SPEED at 0", nullptr, nullptr, Act::Release, advanced::ID_PRESET_SPEED, 0, nullptr, {"11040865FF"},
     [](const CameraInfo& r) { return r.m_presetSpeed == 101; }, "1/sec"},
    {"COLOR GAIN of a capable camera", [](CameraInfo& r) { r.m_colorAdjustable = true; }, nullptr, Act::Release,
     color::GainId(0), 100, nullptr, {"01041F4900000800FF"}, [](const CameraInfo& r) { return r.m_colorGain[0] == 128; },
     "100"},
    {"MASTER gain of a fixed camera", [](CameraInfo& r) { r.m_colorAdjustable = false; }, nullptr, Act::Release,
     color::GainId(0), 7, nullptr, {"01041F4900000007FF"}, [](const CameraInfo& r) { return r.m_colorGain[0] == 7; },
     "100"},
    {"D-ZOOM ON", [](CameraInfo& r) { r.m_digitalZoom = false; }, nullptr, Act::Click, ID_D_ZOOM + 1, 0, nullptr,
     {"01040602FF"}, [](const CameraInfo& r) { return r.m_digitalZoom; }, nullptr},
    {"D-ZOOM OFF refused", [](CameraInfo& r) { r.m_digitalZoom = true; }, "not-executable match=010406 count=1",
     Act::Click, ID_D_ZOOM + 2, 0, nullptr, {"01040603FF"}, [](const CameraInfo& r) { return r.m_digitalZoom; },
     nullptr},
    {"BLC ON outside FULL AUTO", [](CameraInfo& r) { r.m_blc = false; r.m_aeMode = 3; }, nullptr, Act::Click,
     ID_BLC + 1, 0, nullptr, {"01043302FF"}, [](const CameraInfo& r) { return r.m_blc; }, nullptr},
    {"PICTURE EFFECT B/W", nullptr, nullptr, Act::Choose, ID_PICTURE_EFFECT, 0, "B/W", {"01046304FF"},
     [](const CameraInfo& r) { return r.m_pictureEffect == 4; }, nullptr},
    {"DAY/NIGHT AUTO sets the flag", [](CameraInfo& r) { r.m_dayNight = 3; r.m_dayNightAuto = false; }, nullptr,
     Act::Choose, ID_DAY_NIGHT, 0, "AUTO", {"01045102FF"},
     [](const CameraInfo& r) { return r.m_dayNightAuto && r.m_dayNight == 0; }, nullptr},
    {"DAY/NIGHT DAY clears it", [](CameraInfo& r) { r.m_dayNight = 0; r.m_dayNightAuto = true; }, nullptr,
     Act::Choose, ID_DAY_NIGHT, 0, "DAY", {"01040103FF"},
     [](const CameraInfo& r) { return !r.m_dayNightAuto && r.m_dayNight == 3; }, nullptr},
    {"NEAR LIMIT of a ZQK model", [](CameraInfo& r) { r.m_seriesName = "ZQK-20"; }, nullptr, Act::Release,
     ID_NEAR_LIMIT, 4, nullptr, {"01042808000000FF"}, [](const CameraInfo& r) { return r.m_nearLimit == 8; }, "2m"},
    {"NEAR LIMIT of another model", [](CameraInfo& r) { r.m_seriesName = "PTZ-20"; }, nullptr, Act::Release,
     ID_NEAR_LIMIT, 4, nullptr, {"01042805000000FF"}, [](const CameraInfo& r) { return r.m_nearLimit == 5; }, "4.2m"},
    {"a refused colour gain puts the slider back",
     [](CameraInfo& r) { r.m_colorAdjustable = true; r.m_colorGain[2] = 128; }, "not-executable match=01041F49 count=1",
     Act::Release, color::GainId(2), 150, nullptr, {"01041F4900020B0FFF"}, [](const CameraInfo& r) { return r.m_colorGain[2] == 128; },
     "100"},
    {"WDR OFF", [](CameraInfo& r) { r.m_wdr = true; }, nullptr, Act::Click, ID_WDR + 2, 0, nullptr, {"01043D03FF"},
     [](const CameraInfo& r) { return !r.m_wdr; }, nullptr},
    {"FOCUS SEMIAUTO", [](CameraInfo& r) { r.m_focusMode = 2; }, nullptr, Act::Choose, ID_FOCUS_MODE, 0, "SEMIAUTO",
     {"01043822FF"}, [](const CameraInfo& r) { return r.m_focusMode == 34; }, "SEMIAUTO"},
    {"IMAGE STABILIZER HOLD", [](CameraInfo& r) { r.m_imageStabilizer = 3; }, nullptr, Act::Choose,
     ID_IMAGE_STABILIZER, 0, "HOLD", {"01043400FF"}, [](const CameraInfo& r) { return r.m_imageStabilizer == 0; }, "HOLD"},
    {"WHITE BALANCE MANUAL refused", [](CameraInfo& r) { r.m_wbMode = 0; }, "not-executable match=010435 count=1",
     Act::Choose, ID_WB_MODE, 0, "MANUAL", {"01043505FF"}, [](const CameraInfo& r) { return r.m_wbMode == 0; },
     "AUTO"},
    {"EXPOSURE MANUAL only re-enables", [](CameraInfo& r) { r.m_aeMode = 0; }, nullptr, Act::Choose, ID_AE_MODE, 0,
     "MANUAL", {"01043903FF"}, [](const CameraInfo& r) { return r.m_aeMode == 3; }, nullptr},
};

TEST_F(SettingsEditorTest, CasesOnEitherColumnReachOnlyThatEditor)
{
    Start();
    Attach(0);
    Attach(1);
    // Each row runs in the left column and then in the right, and its prepare step puts back the
    // starting values for the second run.
    for (const EditorCase& c : kCases)
        for (int column = 0; column < 2; ++column)
            Run(c, column);
}

TEST_F(SettingsEditorTest, NoIdIsSharedAcrossTheEditorsAndThePages)
{
    Start();
    std::set<int> ids;
    for (MyAdvPreset* editor : m_editors)
        for (wxWindow* child : editor->GetChildren())
        {
            // Ids generated by wxWidgets are negative and no handler looks for them by number, so
            // just the positive ones are compared.
            if (child->GetId() > 0)
            {
                // The insertion fails when the id is already in the set, whether it came from the
                // same editor or from the other one.
                EXPECT_TRUE(ids.insert(child->GetId()).second) << child->GetId();
            }
        }
    // Walks the panel's whole window tree with an explicit stack, because its pages hold controls
    // at deeper levels.
    std::vector<wxWindow*> pending(m_panel->GetChildren().begin(), m_panel->GetChildren().end());
    while (!pending.empty())
    {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (window->GetId() > 0)
        {
            EXPECT_EQ(ids.count(window->GetId()), 0u) << window->GetId();
        }
        for (wxWindow* child : window->GetChildren())
            pending.push_back(child);
    }
    // Guards against an empty pass: with few or no ids collected, the checks above would prove
    // nothing.
    EXPECT_GT(ids.size(), 150u);
}

TEST_F(SettingsEditorTest, DetachedEditorDoesNothing)
{
    Start();
    m_editors[1]->SetCamera(m_record); // shown, but no camera control yet
    gui::PumpPending();
    const int expComp = m_record->m_expComp;
    const wxString text = ValueText(1, ID_EXP_COMP);
    const size_t mark = m_camera->Log().size();
    // The slider accepts the move, so what is tested is the editor's handling of the release.
    ASSERT_TRUE(Control<MySlider>(1, ID_EXP_COMP)->SetValue(200, "MouseReleased"));
    gui::PumpPending();
    Settle();
    EXPECT_TRUE(ReceivedSince(mark).empty());
    EXPECT_EQ(m_record->m_expComp, expComp);
    // The text still shows the old value, because without a camera control the release is not
    // carried out.
    EXPECT_EQ(ValueText(1, ID_EXP_COMP), text);
}

TEST_F(SettingsEditorTest, DraggedSliderSendsOnceOnRelease)
{
    Start();
    Attach(0);
    Attach(1);
    // Mode 3 is MANUAL exposure, as in the table. The record is changed directly, so the editor
    // has to load it again.
    m_record->m_aeMode = 3;
    m_editors[0]->SetCamera(m_record);
    gui::PumpPending();
    MySlider* slider = Control<MySlider>(0, ID_GAIN_LIMIT);
    const size_t mark = m_camera->Log().size();
    const wxSize size = slider->GetClientSize();
    // The press must land on the thumb where it now stands, so its place is worked out from the
    // width, the value and the maximum.
    const int x = slidermath::ThumbX(size.x, slider->GetValue(), slider->GetMax());
    PointerTo(slider, wxPoint(x, size.y / 2));
    Settle();
    LeftDown();
    Settle();
    for (int step = 1; step <= 4; ++step)
    {
        // Four moves of 40 pixels, held at 9 pixels from the right edge so that the pointer stays
        // on a narrow slider.
        PointerTo(slider, wxPoint(std::min(size.x - 9, x + step * 40), size.y / 2));
        Settle();
    }
    gui::PumpPending();
    EXPECT_TRUE(ReceivedSince(mark).empty()) << "sent while dragging";
    LeftUp();
    Settle();
    gui::PumpPending();
    // One command and the two queries after it make at least three new log entries.
    ASSERT_TRUE(m_camera->WaitForLog([&](const auto& log) { return log.size() >= mark + 3; }, 10000));
    // Read back from the slider, since the position reached depends on its width.
    const int position = slider->GetValue();
    const auto received = ReceivedSince(mark);
    // Stops here if fewer packets came, because the next lines index the first three.
    ASSERT_GE(received.size(), 3u);
    char command[32];
    // The code sent is the position plus 4, in two hex digits: position 6 gives 0A and the packet
    // 01042C0AFF.
    snprintf(command, sizeof command, "01042C%02XFF", position + 4);
    EXPECT_EQ(received[0], command);
    EXPECT_EQ(received[1], "09044DFF");
    EXPECT_EQ(received[2], "09044CFF");
    EXPECT_EQ(m_record->m_gainLimit, position + 4);
    // The text is looked up by position, while the record holds the code that is 4 higher.
    EXPECT_EQ(ValueText(0, ID_GAIN_LIMIT), GainLimitValues.At(position));
    EXPECT_EQ(Control<MySlider>(0, ID_SHUTTER)->IsEnabled(), true);
}

TEST_F(SettingsEditorTest, ShowsWhatTheColumnReadFromTheCamera)
{
    Start();
    // Set in the simulator before the read, so these values can reach the editor only by way of
    // the camera. Mode 3 is MANUAL exposure and 5 is MANUAL white balance.
    Sim("set aeMode 3");
    Sim("set wbMode 5");
    ASSERT_TRUE(m_panel->Control().SelectCamera(m_record->m_address));
    // Identification completes through the event loop, and the settings are read after it.
    ASSERT_TRUE(gui::PumpUntil([&] { return m_record->m_identified; }));
    OperationGuard guard;
    // The read takes a running operation as an argument, so one is begun here and ended before the
    // editor is attached.
    auto hold = guard.TryBegin();
    ASSERT_NE(hold, nullptr);
    ASSERT_TRUE(ReadCameraSettings(m_panel->Control(), *m_record, *hold));
    hold.reset();
    // Attached after the read, so the editor loads a record that is already filled.
    Attach(0);
    Settle();
    gui::PumpPending();
    EXPECT_EQ(Control<MyCombo>(0, ID_AE_MODE)->GetValue(), "MANUAL");
    EXPECT_EQ(Control<MyCombo>(0, ID_WB_MODE)->GetValue(), "MANUAL");
    // The red gain can be changed because white balance is MANUAL.
    EXPECT_TRUE(Control<MySlider>(0, ID_R_GAIN)->IsEnabled());
    EXPECT_EQ(Control<MySlider>(0, ID_R_GAIN)->GetValue(), m_record->m_redGain);
    EXPECT_EQ(ValueText(0, advanced::ID_PRESET_SPEED), PresetSpeedText(m_record->m_presetSpeed));
    // The exposure rows keep their enabling until a mode is chosen here.
    EXPECT_TRUE(Control<MySlider>(0, ID_BRIGHT)->IsEnabled());
    // Saves a picture for a person to look at; no check depends on it.
    gui::SaveScreenshot(m_editors[0], "advanced-editor");
}

TEST_F(SettingsEditorTest, ComparedLabelsTurnRedAndBack)
{
    Start();
    // A row's label has the id just before its control, hence the - 1. No editor is attached here,
    // as painting labels needs no camera.
    m_editors[0]->PaintCompared({ID_BLC - 1, ID_WB_MODE - 1}, true);
    EXPECT_EQ(Control<wxWindow>(0, ID_BLC - 1)->GetForegroundColour(), kRed);
    EXPECT_EQ(Control<wxWindow>(0, ID_WB_MODE - 1)->GetForegroundColour(), kRed);
    // The same page id in the other column keeps its colour, so the painting stays within one
    // editor.
    EXPECT_EQ(Control<wxWindow>(1, ID_BLC - 1)->GetForegroundColour(), kGrey);
    m_editors[0]->ClearCompared();
    EXPECT_EQ(Control<wxWindow>(0, ID_BLC - 1)->GetForegroundColour(), kGrey);
}

TEST_F(SettingsEditorTest, SilentSerialCameraIsARefusalForButtonsAndCombos)
{
    Start(true);
    Attach(0);
    // A known starting state: BLC is off, so its OFF button is the pressed one before the click.
    m_record->m_blc = false;
    m_record->m_defog = 0;
    m_editors[0]->SetCamera(m_record);
    gui::PumpPending();
    Sim("fault silence count=2");
    ClickCentre(Control<MyButton>(0, ID_BLC + 1));
    // No answer came, so the record must keep the old value just as it does after an explicit
    // refusal.
    EXPECT_FALSE(m_record->m_blc);
    // The ON button has the id after ID_BLC and the OFF button the next one. After the failed
    // click the pair must again show OFF, in agreement with the record.
    EXPECT_TRUE(Control<MyButton>(0, ID_BLC + 2)->IsPressed());
    EXPECT_FALSE(Control<MyButton>(0, ID_BLC + 1)->IsPressed());
}
} // namespace
