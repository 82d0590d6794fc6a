// The advanced-mode window with four simulated cameras on loopback, one per
// column, driven with the real pointer and keys: the column buttons read,
// save, open, copy and compare settings, SNAP detaches the picture, and a
// camera released or the columns detached during an apply leave the window
// usable.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Advanced/PresetFile.h"
#include "Camera/CameraControl.h"
#include "CamsimProcess.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/Advanced/MyAdvPreset.h"
#include "Layout/Advanced/MyAdvancedPanel.h"
#include "Layout/Advanced/MyAdvancedPresetPanel.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/Advanced/MySnapImagePanel.h"
#include "Layout/Keypad/MyKeypad.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Widgets/Artwork.h"
#include "Layout/Widgets/MyButton.h"
#include "Settings/EditorTable.h"
#include "SimCameraSource.h"
#include "ValueBoxScreen.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/BlockedPipeWriter.h"
#include "support/GuiHarness.h"

using namespace widgettest;
using namespace std::chrono_literals;

namespace
{
constexpr int kColumns = MyAdvancedWindow::kColumnCount;
constexpr int kBrightLabel = 10044;
const wxColour kRed(255, 0, 0);

wxString CameraAddress(int column)
{
    return wxString::Format("127.0.0.%d:1", column + 2);
}

class AdvancedWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        int port = 0;
        for (int i = 0; i < kColumns; ++i)
        {
            veldran::test::CamsimConfig config;
            config.address = wxString::Format("127.0.0.%d", i + 2).ToStdString();
            config.port = port;
            std::string error;
            m_sims[i] = veldran::test::CamsimProcess::Start(veldran::test::TableCamsimConfig(false, config), &error);
            ASSERT_TRUE(m_sims[i]) << error;
            port = m_sims[i]->UdpPort();
        }
        m_control = std::make_unique<CameraControl>(0, static_cast<unsigned short>(port));
        for (int i = 0; i < kColumns; ++i)
        {
            std::unique_ptr<SerialPort> noLine;
            CameraInfo* record = nullptr;
            ASSERT_NO_FATAL_FAILURE(
                veldran::test::AddSimCamera(*m_sims[i], false, noLine, *m_control, record, CameraAddress(i)));
            ASSERT_EQ(record, &m_control->Slot(i));
            ASSERT_TRUE(record->m_identified) << i;
        }

        // The grid tiles the columns borrow from, on a frame of their own.
        m_gridFrame = new TestFrame(wxPoint(0, 0), wxSize(200, 100));
        for (MyImagePanel*& tile : m_grid)
            tile = new MyImagePanel(m_gridFrame, wxID_ANY, wxDefaultPosition, wxSize(40, 20), 0);

        m_frame = new TestFrame(wxPoint(0, 0), wxSize(1780, 1000));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_frame->SetSizer(sizer);
        m_window = new MyAdvancedWindow(m_frame, wxDefaultPosition, wxDefaultSize, "scrolledWindow");
        sizer->Add(m_window, 1, wxEXPAND);
        ShowOnScreen(m_frame);
        m_window->AttachCameras(m_grid, m_control.get());
        m_frame->Layout();
        ChooseWhenMenusOpen();
        Settle();
        m_dir = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/advanced-gui");
        wxRemoveFile(m_dir);
        wxFileName::Mkdir(m_dir);
    }

    void TearDown() override
    {
        m_chooser.Stop();
        if (m_frame)
            m_frame->Destroy();
        if (m_gridFrame)
            m_gridFrame->Destroy();
        gui::PumpPending();
        m_control.reset();
        for (auto& sim : m_sims)
            sim.reset();
        if (!m_dir.empty())
            wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
    }

    void Sim(int i, const std::string& command) { ASSERT_EQ(m_sims[i]->MustControl(command), "") << command; }
    int SimValue(int i, const std::string& name) { return std::stoi(m_sims[i]->MustControl("get " + name)); }
    CameraInfo& Live(int column) { return m_control->Slot(column); }
    MyAdvancedPanel* Column(int column) { return m_window->Column(column); }

    void Press(int column, const wxString& label)
    {
        MyButton* button = Column(column)->Button(label);
        ASSERT_NE(button, nullptr) << label;
        const wxSize size = button->GetClientSize();
        Click(button, wxPoint(size.x / 2, size.y / 2));
        Settle();
        gui::PumpPending();
    }

    // Presses a column's button that pops a menu up, and picks the menu's
    // item'th entry (from 1) with the arrow keys once the menu is up: keys
    // sent before it has the keyboard would leave it open for good.
    void PressAndChoose(int column, const wxString& label, int item)
    {
        m_choice = item;
        Press(column, label);
        Settle();
        m_choice = 0;
    }

    // Bound once for the window's life: unbinding after each press tripped
    // wx's check of the column's handler table.
    void ChooseWhenMenusOpen()
    {
        m_chooser.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxUIActionSimulator keys;
            for (int i = 0; i < m_choice; ++i)
                keys.Char(WXK_DOWN);
            keys.Char(WXK_RETURN);
        });
        for (int i = 0; i < kColumns; ++i)
            Column(i)->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
                event.Skip();
                if (m_choice > 0)
                    m_chooser.StartOnce(100);
            });
    }

    wxColour LabelColour(int column, int labelId)
    {
        wxWindow* label = wxWindow::FindWindowById(Column(column)->Holder()->IdBase() + labelId);
        return label ? label->GetForegroundColour() : wxColour();
    }

    std::vector<int> RedRows(int column)
    {
        std::vector<int> red;
        for (int row : {10001, 10003, 10009, 10013, 10016, 10018, 10021, 10027, 10029, 10032, 10035, 10038, 10041,
                        kBrightLabel, 10047, 10051, 10055, 10059, 10063, 10065, 10067, 10070, 10074, 10076, 10078,
                        10082, 10085, 10089, 10092})
            if (LabelColour(column, row) == kRed)
                red.push_back(row);
        return red;
    }

    // Answers the next file dialog with path.
    // afterChoosing runs once the file dialog has taken the path.
    void AnswerFileDialogs(gui::ModalCatcher& catcher, const wxString& path,
                           std::function<void()> afterChoosing = {})
    {
        catcher.onDialog = [path, afterChoosing](wxDialog* dialog) {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            {
                // The chooser takes the path in once it has read the folder.
                files->SetPath(path);
                EXPECT_TRUE(gui::PumpUntil([&] { return files->GetPath() == path; })) << files->GetPath();
                if (afterChoosing)
                    afterChoosing();
                return int(wxID_OK);
            }
            return int(wxID_OK);
        };
    }

    std::unique_ptr<veldran::test::CamsimProcess> m_sims[kColumns];
    std::unique_ptr<CameraControl> m_control;
    TestFrame* m_gridFrame = nullptr;
    TestFrame* m_frame = nullptr;
    MyImagePanel* m_grid[kColumns] = {};
    MyAdvancedWindow* m_window = nullptr;
    wxString m_dir;
    wxTimer m_chooser;
    int m_choice = 0; // the item PressAndChoose picks, 0 while none is asked for
};

// The editor's slider rows as a column shows them: each row's widest text for
// any camera, "Over Inf" and "200/sec" among them, read back from the screen
// whole and clear of its box's edge.
TEST_F(AdvancedWindowTest, EveryEditorValueTextShowsWholeInItsBox)
{
    MyAdvancedPresetPanel* holder = Column(0)->Holder();
    MyAdvPreset* editor = holder->Editor();
    const std::vector<CameraInfo> records = valuebox::ModelVariants(Live(0));
    const std::vector<wxString> shown = valuebox::ExpectWidestTextsShowWhole(
        editor, editor->IdBase(), MakeEditorTable().rows, records, holder, holder);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Over Inf"), shown.end());
    EXPECT_NE(std::find_if(shown.begin(), shown.end(), [](const wxString& text) { return text.EndsWith("0/sec"); }),
              shown.end());
}

TEST_F(AdvancedWindowTest, ColumnsAreTiedToTheirSlotsAndTiles)
{
    for (int i = 0; i < kColumns; ++i)
    {
        EXPECT_EQ(Column(i)->Column(), i);
        EXPECT_EQ(Column(i)->Holder()->LiveRecord(), &Live(i));
        EXPECT_EQ(Column(i)->Holder()->IdBase() % 150, 0);
        EXPECT_EQ(Column(i)->Keypad()->m_pCamera, &Live(i));
        EXPECT_EQ(Column(i)->Keypad()->m_address, CameraAddress(i));
        EXPECT_TRUE(Column(i)->IsEnabled());
        EXPECT_EQ(m_window->BorrowedTile(i), m_grid[i]);
        EXPECT_FALSE(Column(i)->Snap()->IsShown());
    }
    EXPECT_NE(Column(0)->Holder()->IdBase(), Column(1)->Holder()->IdBase());
    gui::SaveScreenshot(m_frame, "advanced-four-columns");
}

TEST_F(AdvancedWindowTest, PocketSquareShowsAndHidesTheKeypad)
{
    EXPECT_FALSE(Column(2)->Keypad()->IsShown());
    Press(2, "POCKET SQUARE");
    EXPECT_TRUE(Column(2)->Keypad()->IsShown());
    Press(2, "POCKET SQUARE");
    EXPECT_FALSE(Column(2)->Keypad()->IsShown());
}

bool SameImage(const wxBitmap& a, const wxBitmap& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
    const size_t bytes = size_t(x.GetWidth()) * size_t(x.GetHeight()) * 3;
    return std::equal(x.GetData(), x.GetData() + bytes, y.GetData()) && x.HasAlpha() == y.HasAlpha();
}

// The column's six buttons and its POCKET SQUARE bar as the operator sees
// them, the bar closed, open and closed again.
TEST_F(AdvancedWindowTest, ColumnButtonsAndPocketSquareLook)
{
    MyAdvancedPanel* column = Column(1);
    const wxString labels[] = {"READ PRESET", "SAVE PRESET", "OPEN PRESET", "COPY TO", "SNAP", "COMPARE"};
    for (const wxString& label : labels)
    {
        MyButton* button = column->Button(label);
        ASSERT_NE(button, nullptr) << label;
        EXPECT_EQ(button->GetSize(), wxSize(130, 26)) << label;
        EXPECT_EQ(button->GetForegroundColour(), wxColour(240, 240, 240)) << label;
        EXPECT_EQ(button->GetBackgroundColour(), wxColour(120, 120, 120)) << label;
        EXPECT_EQ(button->GetFont().GetFaceName(), "Montserrat SemiBold") << label;
        EXPECT_EQ(button->GetFont().GetPointSize(), 11) << label;
    }
    // A 4-pixel border round each button and 2 pixels between the cells.
    EXPECT_EQ(column->Button("SAVE PRESET")->GetPosition().x - column->Button("READ PRESET")->GetPosition().x, 140);
    EXPECT_EQ(column->Button("COPY TO")->GetPosition().y - column->Button("READ PRESET")->GetPosition().y, 36);
    EXPECT_EQ(column->Keypad()->GetFont().GetFaceName(), "Montserrat SemiBold");
    const wxSizerItemList& items = column->GetSizer()->GetChildren();
    ASSERT_FALSE(items.empty());
    wxSizerItem* last = items.back();
    ASSERT_TRUE(last->IsSpacer());
    EXPECT_EQ(last->GetSpacer(), wxSize(0, 10));
    EXPECT_EQ(last->GetBorder(), 1);

    MyButton* bar = column->Button("POCKET SQUARE");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSize(), wxSize(410, 24));
    EXPECT_TRUE(bar->HasFlag(wxBU_BOTTOM));
    EXPECT_EQ(bar->GetForegroundColour(), wxColour(240, 240, 240));
    EXPECT_EQ(bar->GetBackgroundColour(), wxColour(120, 120, 120));
    EXPECT_EQ(bar->GetFont().GetFaceName(), "Montserrat SemiBold");
    EXPECT_TRUE(SameImage(bar->GetIcon(), artwork::Load("chevron-down.png")));
    // Centred in the column.
    const int room = column->GetClientSize().x;
    EXPECT_LE(std::abs(bar->GetPosition().x - (room - 410) / 2), 1);
    gui::SaveScreenshot(m_window, "advanced-pocket-square-closed");

    Press(1, "POCKET SQUARE");
    ASSERT_TRUE(column->Keypad()->IsShownOnScreen());
    EXPECT_FALSE(column->IsFrozen());
    EXPECT_EQ(bar->GetBackgroundColour(), wxColour(16, 16, 16));
    EXPECT_TRUE(SameImage(bar->GetIcon(), artwork::Load("chevron-up.png")));
    EXPECT_EQ(Pixel(Render(bar), 5, 5), wxColour(16, 16, 16));
    EXPECT_EQ(column->Keypad()->GetPosition().y, bar->GetRect().GetBottom() + 1 + 8);
    gui::SaveScreenshot(m_window, "advanced-pocket-square-open");

    Press(1, "POCKET SQUARE");
    EXPECT_FALSE(column->Keypad()->IsShown());
    EXPECT_EQ(bar->GetBackgroundColour(), wxColour(160, 160, 160));
    EXPECT_TRUE(SameImage(bar->GetIcon(), artwork::Load("chevron-down.png")));
    EXPECT_EQ(Pixel(Render(bar), 5, 5), wxColour(160, 160, 160));
}

TEST_F(AdvancedWindowTest, ReadPresetTakesTheCameraSettings)
{
    Sim(1, "set bright 11");
    Sim(1, "set presetSpeed 7");
    Press(1, "READ PRESET");
    EXPECT_EQ(Live(1).m_bright, 11);
    EXPECT_EQ(Live(1).m_presetSpeed, 7);
}

TEST_F(AdvancedWindowTest, SavedPresetOpensBackIntoTheCamera)
{
    const wxString path = m_dir + "/studio.txt";
    Sim(0, "set bright 12");
    // A focus position reply of the wrong shape: the read keeps -1.
    Sim(0, "fault wrong-length=1 match=090448");
    {
        gui::ModalCatcher catcher;
        AnswerFileDialogs(catcher, path);
        Press(0, "SAVE PRESET");
        ASSERT_EQ(catcher.Seen().size(), 1u);
        EXPECT_EQ(catcher.Seen()[0].message, "");
    }
    std::ifstream saved(path.ToStdString());
    int lines = 0;
    for (std::string line; std::getline(saved, line);)
        ++lines;
    EXPECT_EQ(lines, PRESET_LINE_COUNT);
    ASSERT_EQ(Live(0).m_focusPos, -1);

    Sim(0, "set bright 3");
    {
        gui::ModalCatcher catcher;
        AnswerFileDialogs(catcher, path);
        Press(0, "OPEN PRESET");
        EXPECT_EQ(catcher.Seen().size(), 1u);
    }
    EXPECT_EQ(SimValue(0, "bright"), 12);
    EXPECT_EQ(Live(0).m_bright, 12);
    EXPECT_TRUE(m_window->IsEnabled());
}

TEST_F(AdvancedWindowTest, MalformedPresetIsRefusedWithItsLineAndNothingIsSent)
{
    const wxString path = m_dir + "/broken.txt";
    Sim(0, "set bright 12");
    Press(0, "READ PRESET");
    CameraInfo other = Live(0);
    other.m_bright = 5;
    ASSERT_TRUE(WritePresetFile(other, path));
    // Spoil the last line: every value before it would otherwise be applied.
    std::vector<std::string> lines;
    {
        std::ifstream in(path.ToStdString());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), size_t(PRESET_LINE_COUNT));
    lines.back() = lines.back().substr(0, PRESET_KEY_LENGTH) + "x1";
    {
        std::ofstream out(path.ToStdString());
        for (const std::string& line : lines)
            out << line << "\n";
    }
    gui::ModalCatcher catcher;
    AnswerFileDialogs(catcher, path);
    Press(0, "OPEN PRESET");
    ASSERT_EQ(catcher.Seen().size(), 2u);
    EXPECT_EQ(catcher.Seen()[1].title, "Notice");
    // A sentence like the other notices, with its full stop.
    EXPECT_TRUE(catcher.Seen()[1].message.StartsWith(path + " is not a valid preset file: line 35 ("))
        << catcher.Seen()[1].message;
    EXPECT_TRUE(catcher.Seen()[1].message.EndsWith("): the value is not a number.")) << catcher.Seen()[1].message;
    EXPECT_EQ(SimValue(0, "bright"), 12);
}

TEST_F(AdvancedWindowTest, FailedSaveSaysSoAndKeepsWhatWasThere)
{
    // A folder of that name: the new file cannot take its place.
    const wxString path = m_dir + "/taken";
    ASSERT_TRUE(wxFileName::Mkdir(path));
    gui::ModalCatcher catcher;
    AnswerFileDialogs(catcher, path);
    Press(3, "SAVE PRESET");
    ASSERT_EQ(catcher.Seen().size(), 2u);
    EXPECT_EQ(catcher.Seen()[1].title, "Notice");
    EXPECT_NE(catcher.Seen()[1].message.Find("could not be saved"), wxNOT_FOUND);
    EXPECT_TRUE(wxFileName::DirExists(path));
}

// A source column whose record holds only what identifying its camera read,
// at first and after the camera came again: COPY TO ALL reads it first, and
// every target ends with what the source camera holds.
TEST_F(AdvancedWindowTest, CopyToFromAColumnNeverReadCopiesWhatItsCameraHolds)
{
    const std::vector<std::string> names = {"bright", "presetSpeed", "icrThreshold", "nr", "zoom"};
    struct Case
    {
        const char* name;
        bool cameraComesAgain;
        std::vector<int> source; // per name
    };
    const Case cases[] = {
        {"never read since identified", false, {9, 5, 20, 3, 0x2000}},
        {"read, unticked and ticked again", true, {11, 7, 12, 2, 0x1000}},
    };
    for (const Case& c : cases)
    {
        if (c.cameraComesAgain)
        {
            Press(0, "READ PRESET");
            ASSERT_TRUE(Live(0).m_settingsRead);
            m_window->DetachCameras();
            m_control->ReleaseCamera(CameraAddress(0));
            std::unique_ptr<SerialPort> noLine;
            CameraInfo* record = nullptr;
            ASSERT_NO_FATAL_FAILURE(
                veldran::test::AddSimCamera(*m_sims[0], false, noLine, *m_control, record, CameraAddress(0)));
            ASSERT_EQ(record, &Live(0));
            m_window->AttachCameras(m_grid, m_control.get());
            Settle();
        }
        for (size_t k = 0; k < names.size(); ++k)
        {
            Sim(0, "set " + names[k] + " " + std::to_string(c.source[k]));
            for (int i = 1; i < kColumns; ++i)
                Sim(i, "set " + names[k] + " 1");
        }
        ASSERT_TRUE(gui::PumpUntil([&] { return SimValue(0, "zoom") == c.source.back(); }, 10s)) << c.name;
        ASSERT_FALSE(Live(0).m_settingsRead) << c.name;

        gui::ModalCatcher catcher;
        PressAndChoose(0, "COPY TO", 4); // ALL
        EXPECT_TRUE(catcher.Seen().empty()) << c.name << ": " << catcher.Seen()[0].message;
        for (int i = 1; i < kColumns; ++i)
        {
            // The lens takes its time to get there.
            EXPECT_TRUE(gui::PumpUntil([&] { return SimValue(i, "zoom") == c.source.back(); }, 10s))
                << c.name << ": column " << i + 1;
            for (size_t k = 0; k + 1 < names.size(); ++k)
                EXPECT_EQ(SimValue(i, names[k]), c.source[k]) << c.name << ": column " << i + 1 << " " << names[k];
        }
    }
}

// A target that stops answering part way through the copy (every command
// after BRIGHT goes unanswered): after the whole copy one notice names it and
// how many settings it missed; the other targets took everything.
TEST_F(AdvancedWindowTest, CopyLeavingATargetHalfSetSaysSoOnce)
{
    Sim(0, "set bright 9");
    Sim(0, "set nr 3");
    Sim(0, "set aperture 5");
    for (int i = 1; i < kColumns; ++i)
    {
        Sim(i, "set bright 1");
        Sim(i, "set nr 1");
        Sim(i, "set aperture 1");
    }
    Press(0, "READ PRESET");
    // NR, APERTURE, ZOOM DIRECT, pan-tilt absolute.
    for (const char* command : {"010453", "010442", "010447", "010602"})
        Sim(1, std::string("fault silence match=") + command);
    gui::ModalCatcher catcher;
    PressAndChoose(0, "COPY TO", 4); // ALL
    ASSERT_EQ(catcher.Seen().size(), 1u);
    EXPECT_EQ(catcher.Seen()[0].title, "Notice");
    // Given up after NR and APERTURE: the positions were not sent.
    EXPECT_EQ(catcher.Seen()[0].message, "Column 2 (127.0.0.3) stopped answering: it missed 4 of 5 settings.");
    EXPECT_EQ(SimValue(1, "bright"), 9);
    for (int i = 2; i < kColumns; ++i)
    {
        EXPECT_EQ(SimValue(i, "bright"), 9) << i;
        EXPECT_EQ(SimValue(i, "nr"), 3) << i;
        EXPECT_EQ(SimValue(i, "aperture"), 5) << i;
    }
    // The column shows only what the camera confirmed.
    EXPECT_EQ(Live(1).m_bright, 9);
    EXPECT_EQ(Live(1).m_nr, 1);
    EXPECT_TRUE(m_window->IsEnabled());
}

// A file its owner keeps read-only (mode 444, root's) in a folder open to
// all, saved over by an unprivileged user (root may write any file): it
// keeps its bytes and the notice gives the reason.
TEST_F(AdvancedWindowTest, SaveOverAReadOnlyFileKeepsItAndSaysWhy)
{
    ASSERT_EQ(chmod(m_dir.fn_str(), 0777), 0);
    const wxString path = m_dir + "/kept.txt";
    const std::string old = "old bytes\n";
    std::ofstream(path.ToStdString(), std::ios::binary) << old;
    ASSERT_EQ(chmod(path.fn_str(), 0444), 0);
    const uid_t root = geteuid();
    gui::ModalCatcher catcher;
    AnswerFileDialogs(catcher, path, [] { EXPECT_EQ(seteuid(65534), 0); });
    Press(0, "SAVE PRESET");
    ASSERT_EQ(seteuid(root), 0);
    ASSERT_EQ(catcher.Seen().size(), 2u);
    EXPECT_EQ(catcher.Seen()[1].title, "Notice");
    EXPECT_EQ(catcher.Seen()[1].message, "The preset could not be saved to " + path + ": Permission denied.");
    std::ifstream in(path.ToStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
    wxArrayString files;
    wxDir::GetAllFiles(m_dir, &files);
    EXPECT_EQ(files.size(), 1u);
}

// A target whose camera dies four commands into its part of COPY TO ALL is
// given up after its next two commands: the next target starts within
// seconds, not after every remaining command's time-out; the one notice names
// the camera by its own address, and the targets after it take it all.
TEST_F(AdvancedWindowTest, CopyToAllGivesUpATargetThatDiesAndGoesOn)
{
    const std::vector<std::string> names = {"redGain", "blueGain", "shutter", "iris",        "gain",
                                            "bright",  "icrThreshold", "aperture", "presetSpeed"};
    for (const std::string& name : names)
    {
        Sim(0, "set " + name + " 9");
        for (int i = 1; i < kColumns; ++i)
            Sim(i, "set " + name + " 2");
    }
    Press(0, "READ PRESET");
    // Time to see the fifth command come before its answer goes.
    Sim(1, "set reply-delay 100");
    const size_t mark1 = m_sims[1]->Log().size();
    const size_t mark2 = m_sims[2]->Log().size();
    int64_t killedAtUs = 0;
    wxTimer killer;
    killer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (killedAtUs != 0)
            return;
        const std::vector<veldran::test::CamsimLogRecord> log = m_sims[1]->Log();
        int commands = 0;
        for (size_t i = mark1; i < log.size(); ++i)
            commands += log[i].dir == "rx" && log[i].kind == "command";
        if (commands < 5)
            return;
        ASSERT_EQ(kill(m_sims[1]->Pid(), SIGKILL), 0);
        killedAtUs = veldran::test::CamsimNowUs();
    });
    killer.Start(5);
    gui::ModalCatcher catcher;
    PressAndChoose(0, "COPY TO", 4); // ALL
    killer.Stop();
    ASSERT_NE(killedAtUs, 0);
    const std::vector<veldran::test::CamsimLogRecord> next = m_sims[2]->Log();
    ASSERT_GT(next.size(), mark2);
    EXPECT_LT(next[mark2].tUs - killedAtUs, 5'000'000) << "the next target waited";
    ASSERT_EQ(catcher.Seen().size(), 1u);
    EXPECT_EQ(catcher.Seen()[0].title, "Notice");
    // Four taken, two unanswered, five not sent.
    EXPECT_EQ(catcher.Seen()[0].message.ToStdString(), "Column 2 (127.0.0.3) stopped answering: it missed 7 of 11 settings.");
    for (int i = 2; i < kColumns; ++i)
        for (const std::string& name : names)
            EXPECT_EQ(SimValue(i, name), 9) << i << " " << name;
    EXPECT_TRUE(m_window->IsEnabled());
}

TEST_F(AdvancedWindowTest, CopyToOneColumnThenAll)
{
    Sim(0, "set bright 9");
    for (int i = 1; i < kColumns; ++i)
        Sim(i, "set bright 1");
    Press(0, "READ PRESET");
    ASSERT_EQ(Live(0).m_bright, 9);

    // Items of column 1: "2", "3", "4", "ALL".
    PressAndChoose(0, "COPY TO", 1);
    EXPECT_EQ(SimValue(1, "bright"), 9);
    EXPECT_EQ(SimValue(2, "bright"), 1);
    EXPECT_EQ(Live(1).m_bright, 9);
    EXPECT_TRUE(m_window->IsEnabled());

    PressAndChoose(0, "COPY TO", 4);
    for (int i = 1; i < kColumns; ++i)
        EXPECT_EQ(SimValue(i, "bright"), 9) << i;
    EXPECT_EQ(SimValue(0, "bright"), 9);
    // The applied record's own speed stays the operator's.
    EXPECT_NE(Live(0).m_ptSpeed, 23);
}

TEST_F(AdvancedWindowTest, CopyToAllSkipsADeadCameraWithOneNotice)
{
    Sim(0, "set bright 9");
    for (int i = 1; i < kColumns; ++i)
        Sim(i, "set bright 1");
    Press(0, "READ PRESET");
    Live(1).m_bright = 1;
    m_sims[1].reset();
    gui::ModalCatcher catcher;
    PressAndChoose(0, "COPY TO", 4);
    ASSERT_EQ(catcher.Seen().size(), 1u);
    EXPECT_EQ(catcher.Seen()[0].title, "Notice");
    EXPECT_EQ(catcher.Seen()[0].message, "Column 2 (127.0.0.3) could not be read: nothing was copied to it.");
    // Nothing was applied to the dead camera's record; the others took it all.
    EXPECT_EQ(Live(1).m_bright, 1);
    EXPECT_EQ(SimValue(2, "bright"), 9);
    EXPECT_EQ(SimValue(3, "bright"), 9);
    EXPECT_TRUE(m_window->IsEnabled());
}

TEST_F(AdvancedWindowTest, OpenPresetOfAMissingFileSaysWhy)
{
    // Chosen, then gone before it is read (the chooser takes only files that exist).
    const wxString path = m_dir + "/gone.txt";
    ASSERT_TRUE(WritePresetFile(Live(0), path));
    gui::ModalCatcher catcher;
    AnswerFileDialogs(catcher, path, [path] { wxRemoveFile(path); });
    Press(0, "OPEN PRESET");
    ASSERT_EQ(catcher.Seen().size(), 2u);
    EXPECT_EQ(catcher.Seen()[1].title, "Notice");
    EXPECT_EQ(catcher.Seen()[1].message,
              "The preset file " + path + " cannot be opened: No such file or directory.");
}

// A named pipe no one writes into: the window answers at once with a notice
// that says what it is. Should the read wait on the pipe, it is given a
// preset after a while, which then must not reach the camera.
TEST_F(AdvancedWindowTest, OpenPresetOfANamedPipeSaysWhatItIsAndReadsNothing)
{
    Sim(0, "set bright 12");
    const wxString path = m_dir + "/pipe.txt";
    ASSERT_EQ(mkfifo(path.fn_str(), 0600), 0);
    CameraInfo other = Live(0);
    other.m_bright = 5;
    const wxString file = m_dir + "/other.txt";
    ASSERT_TRUE(WritePresetFile(other, file));
    std::ifstream in(file.ToStdString(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    gui::ModalCatcher catcher;
    AnswerFileDialogs(catcher, path);
    {
        BlockedPipeWriter rescue(path.ToStdString(), text);
        Press(0, "OPEN PRESET");
        EXPECT_FALSE(rescue.Wrote()) << "the window waited on the pipe";
    }
    ASSERT_EQ(catcher.Seen().size(), 2u);
    EXPECT_EQ(catcher.Seen()[1].title, "Notice");
    EXPECT_EQ(catcher.Seen()[1].message, "The preset file " + path + " cannot be opened: Is a named pipe.");
    EXPECT_EQ(SimValue(0, "bright"), 12);
    EXPECT_TRUE(m_window->IsEnabled());
}

TEST_F(AdvancedWindowTest, CompareMarksDifferingRowsInBothAndEndsFromEitherSide)
{
    Sim(0, "set bright 9");
    Sim(1, "set bright 1");
    Press(0, "READ PRESET");
    Press(1, "READ PRESET");
    ASSERT_TRUE(RedRows(0).empty());

    PressAndChoose(0, "COMPARE", 1); // column 2
    EXPECT_TRUE(Column(0)->Holder()->IsComparing());
    EXPECT_TRUE(Column(1)->Holder()->IsComparing());
    EXPECT_EQ(RedRows(0), std::vector<int>{kBrightLabel});
    EXPECT_EQ(RedRows(1), std::vector<int>{kBrightLabel});

    // COMPARE on a comparing column ends it without a menu, on both sides.
    Press(0, "COMPARE");
    EXPECT_FALSE(Column(1)->Holder()->IsComparing());
    EXPECT_TRUE(RedRows(0).empty());
    EXPECT_TRUE(RedRows(1).empty());

    PressAndChoose(1, "COMPARE", 1); // column 1
    EXPECT_EQ(RedRows(0), std::vector<int>{kBrightLabel});
    Press(0, "COMPARE");
    EXPECT_TRUE(RedRows(0).empty());
    EXPECT_TRUE(RedRows(1).empty());
}

TEST_F(AdvancedWindowTest, ComparingAnewLeavesNoLabelRedForGood)
{
    Sim(0, "set bright 9");
    Sim(1, "set bright 1");
    Sim(2, "set bright 9");
    for (int i = 0; i < 3; ++i)
        Press(i, "READ PRESET");
    PressAndChoose(0, "COMPARE", 1); // columns 1 and 2
    ASSERT_EQ(RedRows(0), std::vector<int>{kBrightLabel});
    // Column 3 against column 1 (equal): the first comparison ends first.
    PressAndChoose(2, "COMPARE", 1);
    EXPECT_EQ(Column(0)->Holder()->Peer(), Column(2)->Holder());
    EXPECT_FALSE(Column(1)->Holder()->IsComparing());
    EXPECT_TRUE(RedRows(0).empty());
    EXPECT_TRUE(RedRows(1).empty());
    Press(2, "COMPARE");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(RedRows(i).empty()) << i;
}

TEST_F(AdvancedWindowTest, ComparedHoldersScrollTogetherAtEveryStep)
{
    PressAndChoose(0, "COMPARE", 1);
    ASSERT_TRUE(Column(0)->Holder()->IsComparing());
    MyAdvancedPresetPanel* left = Column(0)->Holder();
    MyAdvancedPresetPanel* right = Column(1)->Holder();
    EXPECT_EQ(left->GetViewStart(), wxPoint(0, 0));
    // The steps the holder's vertical bar sends.
    auto step = [](MyAdvancedPresetPanel* holder, wxEventType type) {
        wxScrollWinEvent event(type, 0, wxVERTICAL);
        event.SetEventObject(holder);
        holder->GetEventHandler()->ProcessEvent(event);
    };
    for (int i = 0; i < 3; ++i)
    {
        step(left, wxEVT_SCROLLWIN_LINEDOWN);
        Settle();
        gui::PumpPending();
        EXPECT_EQ(left->GetViewStart().y, i + 1);
        EXPECT_EQ(right->GetViewStart(), left->GetViewStart()) << i;
    }
    // And the other way round.
    step(right, wxEVT_SCROLLWIN_PAGEDOWN);
    Settle();
    gui::PumpPending();
    EXPECT_GT(right->GetViewStart().y, 3);
    EXPECT_EQ(left->GetViewStart(), right->GetViewStart());
}

// COMPARE after the wheel scrolled both columns apart: both stand at their
// top, rows and bars alike, and the next wheel notch moves the two as one.
TEST_F(AdvancedWindowTest, CompareBringsBothColumnsToTheirTopAndTheWheelMovesThemTogether)
{
    MyAdvancedPresetPanel* pressed = Column(0)->Holder();
    MyAdvancedPresetPanel* chosen = Column(1)->Holder();
    const auto wheelOver = [](MyAdvancedPresetPanel* holder, int notches) {
        // Over the labels: a slider under the pointer would take the wheel.
        PointerTo(holder, wxPoint(30, holder->GetClientSize().y / 2));
        Wheel(notches);
        Settle();
        gui::PumpPending();
    };
    wheelOver(pressed, 6);
    wheelOver(chosen, 2);
    ASSERT_GT(pressed->GetViewStart().y, chosen->GetViewStart().y);
    ASSERT_GT(chosen->GetViewStart().y, 0);
    const auto labelTop = [](MyAdvancedPresetPanel* holder) {
        wxWindow* label = wxWindow::FindWindowById(holder->IdBase() + 10001, holder);
        return label ? label->GetScreenPosition().y - holder->GetScreenPosition().y : -1;
    };
    const int topLabelAtTop = labelTop(Column(2)->Holder());

    PressAndChoose(0, "COMPARE", 1); // column 2
    ASSERT_TRUE(pressed->IsComparing());
    Settle();
    for (MyAdvancedPresetPanel* holder : {pressed, chosen})
    {
        EXPECT_EQ(holder->GetViewStart(), wxPoint(0, 0));
        EXPECT_EQ(holder->GetScrollPos(wxVERTICAL), 0);
        EXPECT_EQ(labelTop(holder), topLabelAtTop);
    }

    wheelOver(pressed, 1);
    const int y = pressed->GetViewStart().y;
    EXPECT_GT(y, 0);
    EXPECT_LE(y, 10) << "one notch";
    for (MyAdvancedPresetPanel* holder : {pressed, chosen})
    {
        EXPECT_EQ(holder->GetViewStart().y, y);
        EXPECT_EQ(holder->GetScrollPos(wxVERTICAL), y);
    }
}

TEST_F(AdvancedWindowTest, SnapStandsOverThePictureAndDragsFromTheLastLeftPress)
{
    MySnapImagePanel* snap = Column(1)->Snap();
    Press(1, "SNAP");
    ASSERT_TRUE(gui::PumpUntil([&] { return snap->IsShownOnScreen(); }));
    Settle();
    MyImagePanel* tile = m_window->ColumnTile(1);
    EXPECT_EQ(snap->GetSize(), tile->GetSize());
    EXPECT_EQ(snap->m_position, tile->GetScreenPosition() + wxPoint(40, 40));
    EXPECT_EQ(snap->Picture(), tile);

    wxUIActionSimulator mouse;
    const auto dragBy = [&](wxMouseButton button, const wxPoint& from, const wxPoint& by) {
        PointerToScreen(from);
        Settle();
        mouse.MouseDown(button);
        Settle();
        EXPECT_FALSE(snap->HasCapture()) << button;
        for (int step = 1; step <= 3; ++step)
        {
            PointerToScreen(from + wxPoint(by.x * step / 3, by.y * step / 3));
            Settle();
        }
        mouse.MouseUp(button);
        Settle();
    };
    // A left click sets where the next drag moves from, and moves nothing.
    const wxPoint before = snap->GetScreenPosition();
    const wxPoint pressedAt = before + wxPoint(50, 50);
    PointerToScreen(pressedAt);
    Settle();
    mouse.MouseClick(wxMOUSE_BTN_LEFT);
    Settle();
    EXPECT_EQ(snap->GetScreenPosition(), before);

    // A right press elsewhere neither moves the frame nor sets that place:
    // its drag moves the frame from where the left press was.
    const wxPoint rightAt = pressedAt + wxPoint(20, 10);
    PointerToScreen(rightAt);
    Settle();
    mouse.MouseDown(wxMOUSE_BTN_RIGHT);
    Settle();
    EXPECT_EQ(snap->GetScreenPosition(), before) << "the right press itself moves nothing";
    EXPECT_FALSE(snap->HasCapture());
    mouse.MouseUp(wxMOUSE_BTN_RIGHT);
    Settle();
    EXPECT_EQ(snap->GetScreenPosition(), before);
    dragBy(wxMOUSE_BTN_RIGHT, rightAt, wxPoint(30, 15));
    EXPECT_EQ(snap->GetScreenPosition(), before + wxPoint(50, 25));

    // A left drag moves it by the pointer's way.
    const wxPoint second = snap->GetScreenPosition();
    dragBy(wxMOUSE_BTN_LEFT, second + wxPoint(50, 50), wxPoint(30, 15));
    EXPECT_EQ(snap->GetScreenPosition(), second + wxPoint(30, 15));
    EXPECT_FALSE(snap->HasCapture());

    // A motion without a button leaves it where it is.
    const wxPoint still = snap->GetScreenPosition();
    PointerToScreen(still + wxPoint(20, 20));
    Settle();
    PointerToScreen(still + wxPoint(60, 40));
    Settle();
    EXPECT_EQ(snap->GetScreenPosition(), still);

    // Off the column's buttons, which it covers now.
    snap->PlaceAt(wxPoint(1400, 800));
    Settle();
    Press(1, "SNAP");
    EXPECT_FALSE(snap->IsShown());
}

// Shown again, the frame stands over the picture anew, not where it was
// dragged, and the next drag moves it from there.
TEST_F(AdvancedWindowTest, SnapShownAgainStandsOverThePictureAndDragsFromThere)
{
    MySnapImagePanel* snap = Column(1)->Snap();
    MyImagePanel* tile = m_window->ColumnTile(1);
    const wxPoint home = tile->GetScreenPosition() + wxPoint(40, 40);
    const auto drag = [&](const wxPoint& by) {
        const wxPoint from = ScreenOrigin(snap) + wxPoint(50, 50);
        wxUIActionSimulator mouse;
        PointerToScreen(from);
        Settle();
        mouse.MouseDown(wxMOUSE_BTN_LEFT);
        Settle();
        for (int step = 1; step <= 4; ++step)
        {
            PointerToScreen(from + wxPoint(by.x * step / 4, by.y * step / 4));
            Settle();
        }
        mouse.MouseUp(wxMOUSE_BTN_LEFT);
        Settle();
    };
    Press(1, "SNAP");
    ASSERT_TRUE(gui::PumpUntil([&] { return snap->IsShownOnScreen(); }));
    Settle();
    EXPECT_EQ(ScreenOrigin(snap), home);
    drag(wxPoint(200, 120));
    EXPECT_EQ(ScreenOrigin(snap), home + wxPoint(200, 120));

    // Hidden with the pointer off the column's buttons, which the frame covers.
    PointerToScreen(wxPoint(1700, 990));
    Settle();
    Press(1, "SNAP");
    ASSERT_FALSE(snap->IsShown());
    Press(1, "SNAP");
    ASSERT_TRUE(gui::PumpUntil([&] { return snap->IsShownOnScreen(); }));
    Settle();
    EXPECT_EQ(ScreenOrigin(snap), home);
    EXPECT_EQ(snap->m_position, home);
    drag(wxPoint(60, 30));
    EXPECT_EQ(ScreenOrigin(snap), home + wxPoint(60, 30));
    EXPECT_EQ(snap->GetScreenPosition(), home + wxPoint(60, 30));
}

// The frame goes with what it shows: on leaving the mode, and when the
// camera of the column goes (its grid tile closed and the slot released).
TEST_F(AdvancedWindowTest, SnapshotHidesWhenItsPictureGoes)
{
    struct Case
    {
        const char* name;
        std::function<void()> takeAway;
    };
    const Case cases[] = {
        {"advanced mode left", [&] { m_window->DetachCameras(); }},
        {"camera unticked", [&] {
             m_grid[2]->CloseSource();
             m_control->ReleaseCamera(CameraAddress(2));
         }},
    };
    for (const Case& c : cases)
    {
        MySnapImagePanel* snap = Column(2)->Snap();
        // Off the column's buttons, which the frame covers.
        PointerToScreen(wxPoint(1700, 990));
        Press(2, "SNAP");
        ASSERT_TRUE(gui::PumpUntil([&] { return snap->IsShownOnScreen(); })) << c.name;
        ASSERT_NE(m_window->ColumnTile(2)->Video(), nullptr) << c.name;
        c.takeAway();
        Settle();
        EXPECT_FALSE(snap->IsShown()) << c.name;
        EXPECT_EQ(m_window->ColumnTile(2)->Video(), nullptr) << c.name;
        // Nor does it come back by itself.
        m_window->AttachCameras(m_grid, m_control.get());
        Settle();
        EXPECT_FALSE(snap->IsShown()) << c.name;
    }
    // The other columns' frames were never shown.
    for (int i : {0, 1, 3})
        EXPECT_FALSE(Column(i)->Snap()->IsShown()) << i;
}

// A camera released and the columns detached while an apply waits for the
// camera: the apply ends, nothing freed is used, and the window works after.
TEST_F(AdvancedWindowTest, CameraReleasedDuringAnApplyLeavesTheWindowUsable)
{
    Sim(0, "set bright 9");
    Press(0, "READ PRESET");
    bool busyThen = false;
    bool released = false;
    wxTimer releaser;
    // Between two exchanges of the apply (the read before it leaves the window enabled).
    releaser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (released || !m_window->Operations().IsBusy() || m_window->IsEnabled())
            return;
        busyThen = true;
        m_window->DetachCameras();
        m_grid[1]->CloseSource();
        m_control->ReleaseCamera(CameraAddress(1));
        released = true;
    });
    releaser.Start(5);
    PressAndChoose(0, "COPY TO", 1);
    ASSERT_TRUE(gui::PumpUntil([&] { return released && !m_window->Operations().IsBusy(); }, 10s));
    EXPECT_TRUE(busyThen);
    EXPECT_TRUE(m_window->IsEnabled());
    EXPECT_TRUE(Live(1).m_address.empty());

    m_window->AttachCameras(m_grid, m_control.get());
    Sim(2, "set bright 4");
    Press(2, "READ PRESET");
    EXPECT_EQ(Live(2).m_bright, 4);
    // The released camera's column has no camera any more.
    EXPECT_FALSE(Column(1)->IsEnabled());
    EXPECT_EQ(Column(1)->Holder()->LiveRecord(), nullptr);
}

// A column whose slot was released, or then taken by a camera that did not
// identify, is disabled at the next entry, and its editor sends nothing.
TEST_F(AdvancedWindowTest, ColumnWithoutAnIdentifiedCameraIsDisabledAndSendsNothing)
{
    const int dZoomOn = Column(1)->Holder()->IdBase() + 10011;
    m_window->DetachCameras();
    m_control->ReleaseCamera(CameraAddress(1));
    m_window->AttachCameras(m_grid, m_control.get());
    Settle();
    EXPECT_FALSE(Column(1)->IsEnabled());
    EXPECT_EQ(Column(1)->Keypad()->m_pCamera, nullptr);
    EXPECT_TRUE(Column(2)->IsEnabled());

    m_window->DetachCameras();
    Sim(1, "fault not-executable match=090002");
    MyCameraSource source;
    source.m_type = CAMERA_TYPE_IP;
    source.m_address = CameraAddress(1);
    ASSERT_TRUE(veldran::test::AddAndIdentify(*m_control, source));
    ASSERT_EQ(m_control->FindCamera(CameraAddress(1)), &Live(1));
    ASSERT_FALSE(Live(1).m_identified);
    m_window->AttachCameras(m_grid, m_control.get());
    Settle();
    EXPECT_FALSE(Column(1)->IsEnabled());
    EXPECT_EQ(Column(1)->Holder()->LiveRecord(), nullptr);
    EXPECT_EQ(Column(1)->Keypad()->m_pCamera, nullptr);
    EXPECT_EQ(m_window->BorrowedTile(1), nullptr);

    const size_t before = m_sims[1]->Log().size();
    auto* button = wxWindow::FindWindowById(dZoomOn, Column(1));
    ASSERT_NE(button, nullptr);
    const wxSize size = button->GetClientSize();
    Click(button, wxPoint(size.x / 2, size.y / 2));
    Settle();
    gui::PumpPending();
    wxMilliSleep(200);
    gui::PumpPending();
    EXPECT_EQ(m_sims[1]->Log().size(), before);
}

TEST_F(AdvancedWindowTest, OneOperationAtATime)
{
    auto hold = m_window->Operations().TryBegin();
    ASSERT_TRUE(hold);
    Sim(3, "set bright 6");
    Press(3, "READ PRESET");
    EXPECT_NE(Live(3).m_bright, 6);
    hold.reset();
    Press(3, "READ PRESET");
    EXPECT_EQ(Live(3).m_bright, 6);
}
} // namespace
