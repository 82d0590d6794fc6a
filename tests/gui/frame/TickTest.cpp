// Ticking and unticking cameras against simulated cameras: serial ones on
// pseudo-terminals registered as COM ports, network ones on loopback.
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Camera/CameraControl.h"
#include "CamsimProcess.h"
#include "RunCommand.h"
#include "Common/Events.h"
#include "FrameFixture.h"
#include "Camera/CameraInfo.h"
#include "Layout/Advanced/MyAdvPreset.h"
#include "Layout/Advanced/MyAdvancedPanel.h"
#include "Layout/Advanced/MyAdvancedPresetPanel.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Keypad/KeypadControls.h"
#include "Layout/Frame/MyColourLog.h"
#include "Layout/Pages/MyControlTabBase.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Layout/Widgets/MySlider.h"
#include "Layout/Update/MyUpdateDlg.h"
#include "Layout/Video/MyFullImagePanel.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Platform/Browser/BrowserLauncher.h"
#include "Platform/Browser/SystemBrowserLauncher.h"
#include "Platform/Serial/SerialPort.h"
#include "Settings/BasicPage.h"
#include "Settings/PicturePage.h"
#include "WidgetTestSupport.h"

using namespace veldran::test;

namespace {

const std::vector<uint8_t> kVersionInquiry = {0x81, 0x09, 0x00, 0x02, 0xFF};

wxString LogText(const MyColourLog* log)
{
    return wxString::FromUTF8(log->Lines().Text());
}

bool PortIsFree(int com)
{
    return SerialPort::Open(com) != nullptr;
}

int Count(const std::vector<CamsimLogRecord>& log, const std::vector<uint8_t>& bytes)
{
    int n = 0;
    for (const CamsimLogRecord& record : log)
        n += record.dir == "rx" && record.bytes == bytes;
    return n;
}

// Records the URLs it is asked to open instead of starting a browser.
class RecordingLauncher : public BrowserLauncher
{
public:
    explicit RecordingLauncher(std::vector<wxString>& urls) : m_urls(urls) {}
    bool Open(const wxString& url) override
    {
        m_urls.push_back(url);
        return true;
    }

private:
    std::vector<wxString>& m_urls;
};

class TickTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        SetUpWithNetworkCamera(m_network);
        if (HasFatalFailure())
            return;
        m_frame->Commands().SetBrowserLauncher(std::make_unique<RecordingLauncher>(m_urls));
    }

    // A serial simulator on a pseudo-terminal registered as COM<com>, with a
    // camera list row for each of its cameras.
    CamsimProcess& SerialCamera(int com, CamsimConfig config = CamsimConfig())
    {
        config.udp = false;
        config.pty = true;
        std::string error;
        m_serial.push_back(CamsimProcess::Start(config, &error));
        EXPECT_TRUE(m_serial.back()) << error;
        SerialPort::RegisterDevice(com, m_serial.back()->SerialPath());
        const std::vector<int> cameras = config.cameras.empty() ? std::vector<int>{1} : config.cameras;
        for (int id : cameras)
            AddSerialSource(wxString::Format("COM%d", com), com, id);
        return *m_serial.back();
    }

    // The log, filled past its height and at its end, taken as the log target.
    MyColourLog* FillTheLogPastItsHeight()
    {
        SetLogTarget(&m_frame->Log());
        MyColourLog* log = m_frame->GetLogControl();
        for (int i = 0; i < 60; ++i)
            m_frame->Log().QueueLogText(wxString::Format("line %d", i));
        EXPECT_TRUE(gui::PumpUntil([&] { return LogText(log).Contains("line 59\n"); }));
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
        return log;
    }

    // The log at its end; then a serial camera on COM3 ticked and identified.
    MyColourLog* TickASerialCameraWithTheLogAtItsEnd()
    {
        MyColourLog* log = FillTheLogPastItsHeight();
        SerialCamera(3);
        Tick(0);
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
        return log;
    }

    MyImagePanel* TileOf(const wxString& address) const
    {
        return m_frame->GetSimpleWindow()->m_pGrid->FindPanel(address);
    }

    // The Full View button for the current camera, then a click that gives the view the keys.
    void OpenFocusedFullView(const wxString& address, MyFullImagePanel** view)
    {
        Press(m_frame->GetToolbar()->m_pFullViewButton);
        ASSERT_TRUE(m_frame->GetSimpleWindow()->IsFullViewOpen());
        *view = TileOf(address)->m_pFullView;
        ASSERT_TRUE(*view);
        widgettest::Click(*view, {10, 10});
        ASSERT_TRUE(gui::PumpUntil([&] { return (*view)->HasFocus(); }));
    }

    const CameraInfo* SlotOf(const wxString& address) const
    {
        return m_frame->GetSimpleWindow()->GetCameraTable()->FindCamera(address);
    }

    bool IsTicked(long row) const { return m_frame->GetCameraList()->IsItemChecked(row); }

    std::unique_ptr<CamsimProcess> m_network;
    std::vector<std::unique_ptr<CamsimProcess>> m_serial;
    std::vector<wxString> m_urls;
};

TEST_F(TickTest, TickOpensThePortTakesATileAndIdentifiesTheCamera)
{
    CamsimProcess& camera = SerialCamera(3);
    Tick(0);
    EXPECT_TRUE(IsTicked(0));
    EXPECT_TRUE(TileOf("COM3:81"));
    EXPECT_FALSE(PortIsFree(3));
    ASSERT_TRUE(SlotOf("COM3:81"));
    EXPECT_TRUE(SlotOf("COM3:81")->m_identified);
    EXPECT_EQ(Count(camera.Log(), kVersionInquiry), 1);
    EXPECT_TRUE(m_frame->GetToolbar()->m_pEnterAdvancedButton->IsEnabled());
    EXPECT_TRUE(m_log.Contains("TX: 81 09 00 02 ff "));

    Untick(0);
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(SlotOf("COM3:81"));
    EXPECT_TRUE(PortIsFree(3));
    EXPECT_FALSE(m_frame->GetToolbar()->m_pEnterAdvancedButton->IsEnabled());
}

TEST_F(TickTest, CamerasOnOneLineShareItUntilTheLastUntick)
{
    CamsimConfig three;
    three.cameras = {1, 2, 3};
    CamsimProcess& line = SerialCamera(3, three);
    const wxString addresses[] = {"COM3:81", "COM3:82", "COM3:83"};
    gui::ModalCatcher boxes;
    for (long row = 0; row < 3; ++row)
        Tick(row);
    EXPECT_TRUE(boxes.Seen().empty()) << "no \"Port connection Error.\" for the second and third camera";
    CameraControl* table = m_frame->GetSimpleWindow()->GetCameraTable();
    for (long row = 0; row < 3; ++row)
    {
        EXPECT_TRUE(IsTicked(row)) << row;
        ASSERT_TRUE(SlotOf(addresses[row])) << row;
        EXPECT_TRUE(SlotOf(addresses[row])->m_identified) << row;
        const uint8_t byte = static_cast<uint8_t>(0x81 + row);
        EXPECT_EQ(Count(line.Log(), {byte, 0x09, 0x00, 0x02, 0xFF}), 1) << row;
        // A command to each camera goes out with its own address byte.
        EXPECT_GT(table->SendCommand(SlotOf(addresses[row])->m_transport, VISCA_POWER_ON, addresses[row],
                                     VISCA_UDP_PORT),
                  0)
            << row;
        EXPECT_EQ(Count(line.Log(), {byte, 0x01, 0x04, 0x00, 0x02, 0xFF}), 1) << row;
    }
    EXPECT_FALSE(PortIsFree(3));

    // Unticked out of order: the line stays open for the others.
    Untick(1);
    EXPECT_FALSE(PortIsFree(3));
    EXPECT_GT(table->SendCommand(SlotOf("COM3:83")->m_transport, VISCA_POWER_ON, "COM3:83", VISCA_UDP_PORT), 0);
    Untick(0);
    EXPECT_FALSE(PortIsFree(3));
    EXPECT_GT(table->SendCommand(SlotOf("COM3:83")->m_transport, VISCA_POWER_ON, "COM3:83", VISCA_UDP_PORT), 0);
    Untick(2);
    EXPECT_TRUE(PortIsFree(3)) << "closed after the last camera on it";
    EXPECT_FALSE(m_log.Contains("Unable to open the port."));
}

TEST_F(TickTest, PortHeldElsewhereRemovesTheTick)
{
    SerialCamera(3);
    std::unique_ptr<SerialPort> holder = SerialPort::Open(3);
    ASSERT_TRUE(holder);
    gui::ModalCatcher boxes;
    Tick(0);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "Port connection Error.");
    EXPECT_EQ(boxes.Seen()[0].title, "Notice");
    EXPECT_TRUE(m_log.Contains("Unable to open the port."));
    EXPECT_FALSE(IsTicked(0));
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(m_frame->GetToolbar()->m_pEnterAdvancedButton->IsEnabled());
}

TEST_F(TickTest, FifthTickFindsNoTileAndReleasesItsPort)
{
    for (int com = 3; com <= 7; ++com)
        SerialCamera(com);
    for (long row = 0; row < 4; ++row)
    {
        Tick(row);
        ASSERT_TRUE(IsTicked(row)) << row;
    }
    m_log.Clear();
    Tick(4);
    EXPECT_TRUE(m_log.Contains("No more space for a camera."));
    EXPECT_FALSE(IsTicked(4));
    EXPECT_TRUE(PortIsFree(7));
    EXPECT_FALSE(SlotOf("COM7:81"));
    EXPECT_EQ(m_frame->GetSimpleWindow()->m_pGrid->m_count, 4);
    for (int com = 3; com <= 6; ++com)
        EXPECT_FALSE(PortIsFree(com)) << com;
}

TEST_F(TickTest, TickBeforeTheCameraPanelExistsIsRefused)
{
    // A frame whose timers have not run yet has no camera table.
    m_frame->Destroy();
    gui::PumpUntil([this] { return FrameIsGone(); });
    m_pumpAfterCreate = false;
    FrameFixture::SetUp();
    ASSERT_FALSE(m_frame->GetSimpleWindow()->GetCameraTable());
    SerialCamera(3);
    m_log.Clear();
    m_frame->GetCameraList()->CheckItem(0, true);
    EXPECT_TRUE(m_log.Contains("The camera panel is not ready yet."));
    EXPECT_FALSE(IsTicked(0));
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_TRUE(PortIsFree(3));

    // The firmware button skips the socket step and still opens the dialog.
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pFirmwareButton);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].title, "Update");
}

TEST_F(TickTest, UntickDuringIdentificationWaitsForItsEnd)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    CamsimProcess& camera = SerialCamera(3, slow);
    // Runs in the event loop pass that the first exchange makes after its write.
    wxTheApp->CallAfter([this] {
        EXPECT_TRUE(m_frame->IsBusy());
        m_frame->GetCameraList()->CheckItem(0, false);
    });
    Tick(0);
    gui::PumpUntil([this] { return !m_frame->IsBusy() && !TileOf("COM3:81"); });
    EXPECT_FALSE(IsTicked(0));
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(SlotOf("COM3:81"));
    EXPECT_TRUE(PortIsFree(3));
    EXPECT_EQ(Count(camera.Log(), kVersionInquiry), 1);
}

TEST_F(TickTest, RescanDuringIdentificationWaitsForItsEnd)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    SerialCamera(3, slow);
    wxTheApp->CallAfter([this] { Press(m_frame->GetToolbar()->m_pRescanButton); });
    Tick(0);
    gui::PumpUntil([this] { return m_frame->Sources().Count() == 0; });
    EXPECT_EQ(m_frame->GetCameraList()->GetItemCount(), 0);
    EXPECT_TRUE(PortIsFree(3));
    EXPECT_EQ(m_frame->GetSimpleWindow()->GetCameraTable()->CameraCount(), 0);
    gui::PumpPending();
    EXPECT_EQ(m_detectionRequests, (std::vector<wxEventType>{MYEVT_STOP_DETECTION, MYEVT_RESTART_DETECTION}));
}

TEST_F(TickTest, CloseDuringIdentificationWaitsForItsEnd)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    SerialCamera(3, slow);
    wxTheApp->CallAfter([this] {
        QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
        m_frame->Close();
    });
    Tick(0);
    EXPECT_TRUE(gui::PumpUntil([this] { return FrameIsGone(); }));
    EXPECT_TRUE(m_ownerTold);
}

TEST_F(TickTest, CloseDuringTheCameraMenuExchangeWaitsForItsEnd)
{
    CamsimProcess& camera = SerialCamera(3);
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    ASSERT_TRUE(m_frame->GetToolbar()->m_pOsdButton->IsEnabled());
    ASSERT_EQ(camera.MustControl("set reply-delay 150"), "");
    wxTheApp->CallAfter([this] {
        EXPECT_TRUE(m_frame->IsBusy());
        QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
    });
    Press(m_frame->GetToolbar()->m_pOsdButton);
    EXPECT_TRUE(gui::PumpUntil([this] { return FrameIsGone(); }));
    EXPECT_EQ(Count(camera.Log(), {0x81, 0x09, 0x06, 0x06, 0xFF}), 1);
}

// An untick and a close while an advanced-mode column applies a record: both
// wait for the apply's end, which uses the camera's slot to the last command.
TEST_F(TickTest, UntickAndCloseDuringAnAdvancedApplyWaitForItsEnd)
{
    AddNetworkSource("STUDIO (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(gui::PumpUntil([this] {
        const CameraInfo* slot = SlotOf("127.0.0.1:5961");
        return slot && slot->m_identified;
    }));
    Press(m_frame->GetToolbar()->m_pEnterAdvancedButton);
    MyAdvancedWindow* window = m_frame->GetAdvancedWindow();
    ASSERT_TRUE(window->IsShown());
    MyAdvancedPresetPanel* holder = window->Column(0)->Holder();
    ASSERT_NE(holder->LiveRecord(), nullptr);
    CameraInfo record = *holder->LiveRecord();
    record.m_bright = (record.m_bright + 1) % 16;
    record.m_blc = !record.m_blc;
    bool asked = false;
    // Fires while the apply waits for a reply.
    wxTimer operatorHand;
    operatorHand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (asked || !window->IsBusy())
            return;
        asked = true;
        EXPECT_TRUE(m_frame->IsBusy());
        Untick(0);
        QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
    });
    operatorHand.Start(5);
    holder->ApplyToCamera(record);
    operatorHand.Stop();
    EXPECT_TRUE(asked);
    EXPECT_EQ(std::stoi(m_network->MustControl("get bright")), record.m_bright);
    EXPECT_TRUE(gui::PumpUntil([this] { return FrameIsGone(); }));
}

// The page beside the video after advanced mode changed its camera: leaving
// the mode reads it afresh, so it shows what the camera now holds, its labels
// white and its saved values those, not what it showed before.
TEST_F(TickTest, LeavingAdvancedModeShowsTheCurrentPageAsTheCameraNowHoldsIt)
{
    ASSERT_EQ(m_network->MustControl("set wbMode 5"), ""); // MANUAL
    ASSERT_EQ(m_network->MustControl("set digitalZoom 3"), "");
    AddNetworkSource("STUDIO (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(gui::PumpUntil([this] {
        const CameraInfo* slot = SlotOf("127.0.0.1:5961");
        return slot && slot->m_identified;
    }));
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyProperties* panel = m_frame->GetSimpleWindow()->GetProperties();
    MyControlTabBase* page = panel->Page(MyProperties::kPagePicture);
    const auto clickMiddle = [](wxWindow* window) {
        widgettest::Click(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
        gui::PumpPending();
    };
    clickMiddle(panel->m_pPictureTab);
    ASSERT_TRUE(gui::PumpUntil([&] { return panel->CurrentPage() == page && page->m_pCamera != nullptr; }));
    auto* wbMode = dynamic_cast<MyCombo*>(page->FindControl(picture::ID_WB_MODE));
    ASSERT_NE(wbMode, nullptr);
    ASSERT_EQ(wbMode->GetValue(), "MANUAL");
    wxWindow* dZoomLabel = page->FindControl(picture::ID_D_ZOOM - 1);
    // The row into the page's small view, then pressed.
    wxWindow* on = page->FindControl(picture::ID_D_ZOOM + 1); // ON
    int unitX = 0, unitY = 0;
    page->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_GT(unitY, 0);
    page->Scroll(0, page->CalcUnscrolledPosition(on->GetPosition()).y / unitY);
    widgettest::Settle();
    clickMiddle(on);
    ASSERT_TRUE(gui::PumpUntil([&] { return dZoomLabel->GetForegroundColour() == wxColour(255, 0, 0); }));

    MyToolbar* bar = m_frame->GetToolbar();
    clickMiddle(bar->m_pEnterAdvancedButton);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetAdvancedWindow()->IsShown(); }));
    MyAdvancedPresetPanel* holder = m_frame->GetAdvancedWindow()->Column(0)->Holder();
    ASSERT_EQ(holder->LiveRecord(), SlotOf("127.0.0.1:5961"));
    CameraInfo record = *holder->LiveRecord();
    record.m_wbMode = 4; // ATW
    record.m_digitalZoom = false;
    holder->ApplyToCamera(record);
    ASSERT_EQ(std::stoi(m_network->MustControl("get wbMode")), 4);
    ASSERT_EQ(std::stoi(m_network->MustControl("get digitalZoom")), 3);

    clickMiddle(bar->m_pExitAdvancedButton);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetLayoutMode() == MyLayout2::LAYOUT_MODE_GRID; }));
    EXPECT_TRUE(gui::PumpUntil([&] { return wbMode->GetValue() == "ATW"; })) << wbMode->GetValue();
    EXPECT_EQ(panel->CurrentPage(), page);
    EXPECT_TRUE(dynamic_cast<MyButton*>(page->FindControl(picture::ID_D_ZOOM + 2))->IsPressed()); // OFF
    EXPECT_EQ(dZoomLabel->GetForegroundColour().GetAsString(), wxColour(*wxWHITE).GetAsString());
    EXPECT_EQ(page->m_saved.m_wbMode, 4);
    EXPECT_FALSE(page->m_saved.m_digitalZoom);
}

TEST_F(TickTest, CameraMenuButtonSwitchesTheCameraMenu)
{
    CamsimProcess& camera = SerialCamera(3);
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    const std::vector<uint8_t> menuOn = {0x81, 0x01, 0x06, 0x06, 0x02, 0xFF};
    const std::vector<uint8_t> menuExit = {0x81, 0x11, 0x06, 0x06, 0x03, 0xFF};
    KeypadControls& keypad = m_frame->GetSimpleWindow()->GetProperties()->Keypad();
    Press(m_frame->GetToolbar()->m_pOsdButton);
    EXPECT_EQ(Count(camera.Log(), menuOn), 1);
    // The panel's keypad navigates the menu the camera opened.
    EXPECT_EQ(keypad.Logic().Mode(), KEYPAD_MENU);
    EXPECT_EQ(keypad.Key(4)->GetName(), "LEFT");
    EXPECT_FALSE(keypad.Key(1)->IsShown());
    Press(m_frame->GetToolbar()->m_pOsdButton);

    EXPECT_EQ(Count(camera.Log(), menuExit), 1);
    EXPECT_EQ(keypad.Logic().Mode(), KEYPAD_NONE);
    EXPECT_EQ(keypad.Key(4)->GetName(), "4");
    EXPECT_TRUE(keypad.Key(1)->IsShown());

    // A camera that refuses the menu leaves the keypad as it is.
    ASSERT_EQ(camera.MustControl("fault not-executable match=01060602"), "");
    Press(m_frame->GetToolbar()->m_pOsdButton);
    EXPECT_EQ(Count(camera.Log(), menuOn), 2);
    EXPECT_EQ(keypad.Logic().Mode(), KEYPAD_NONE);
}

// The camera-menu and advanced-mode buttons pressed while the camera-menu
// exchange waits for the camera: nothing cuts into it, and both act, in the
// order pressed, once it has ended.
TEST_F(TickTest, ButtonsPressedDuringAnExchangeActOnceItHasEnded)
{
    CamsimProcess& camera = SerialCamera(3);
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyToolbar* bar = m_frame->GetToolbar();
    ASSERT_EQ(camera.MustControl("set reply-delay 150"), "");
    const size_t mark = camera.Log().size();
    bool pressedDuring = false;
    wxTheApp->CallAfter([&] {
        pressedDuring = m_frame->IsBusy();
        Press(bar->m_pOsdButton);
        Press(bar->m_pEnterAdvancedButton);
        EXPECT_FALSE(m_frame->GetAdvancedWindow()->IsShown()) << "entered during the exchange";
    });
    Press(bar->m_pOsdButton);
    EXPECT_TRUE(pressedDuring);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetAdvancedWindow()->IsShown(); }, std::chrono::seconds(10)));

    const std::vector<uint8_t> menuInquiry = {0x81, 0x09, 0x06, 0x06, 0xFF};
    const std::vector<uint8_t> menuOn = {0x81, 0x01, 0x06, 0x06, 0x02, 0xFF};
    const std::vector<uint8_t> menuExit = {0x81, 0x11, 0x06, 0x06, 0x03, 0xFF};
    std::vector<std::vector<uint8_t>> menuTraffic;
    const std::vector<CamsimLogRecord> log = camera.Log();
    for (size_t i = mark; i < log.size(); ++i)
        if (log[i].dir == "rx" && (log[i].bytes == menuInquiry || log[i].bytes == menuOn || log[i].bytes == menuExit))
            menuTraffic.push_back(log[i].bytes);
    EXPECT_EQ(menuTraffic, (std::vector<std::vector<uint8_t>>{menuInquiry, menuOn, menuInquiry, menuExit}));
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_ADVANCED);
}

TEST_F(TickTest, ThePanelBesideTheTilesShowsTheSelectedCameraAndTheTilesDriveThroughIt)
{
    MySimpleWindow* area = m_frame->GetSimpleWindow();
    MyProperties* panel = area->GetProperties();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetParent(), area);
    EXPECT_EQ(panel->GetSize().x, 300);
    EXPECT_GT(panel->GetPosition().x, area->m_pGrid->GetScreenRect().GetRight() - area->GetScreenPosition().x);
    EXPECT_EQ(area->GetCameraTable(), &panel->Cameras());
    EXPECT_FALSE(panel->m_pBasicTab->IsEnabled());

    SerialCamera(3);
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    EXPECT_EQ(panel->m_pInfoText->GetValue(), "COM3:81\nModel: VP-601, ROM: 0100");
    EXPECT_TRUE(panel->m_pBasicTab->IsEnabled());
    MyImagePanel* tile = TileOf("COM3:81");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->m_pCameras, &panel->Cameras());
    EXPECT_EQ(panel->CurrentPage()->m_pCamera, panel->Cameras().Current().Record());
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "panel-beside-tiles").empty());

    Untick(0);
    EXPECT_FALSE(panel->m_pBasicTab->IsEnabled());
    EXPECT_TRUE(panel->m_pInfoText->IsEmpty());
}

TEST_F(TickTest, AdvancedModeTitlesAndButtons)
{
    SerialCamera(3);
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyToolbar* bar = m_frame->GetToolbar();
    EXPECT_FALSE(bar->m_pFullViewButton->IsEnabled()); // a serial camera
    Press(bar->m_pEnterAdvancedButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_ADVANCED);
    EXPECT_EQ(m_frame->GetTitle(), "Orlisk - Advanced mode");
    EXPECT_FALSE(m_frame->GetMainSplitter()->IsShown());
    EXPECT_TRUE(m_frame->GetAdvancedWindow()->IsShown());
    EXPECT_TRUE(bar->m_pExitAdvancedButton->IsEnabled());
    for (wxWindow* off : std::initializer_list<wxWindow*>{bar->m_pEnterAdvancedButton, bar->m_pFullViewButton,
                                                          bar->m_pLogPaneButton, bar->m_pSourcePaneButton})
        EXPECT_FALSE(off->IsEnabled());
    // Selecting in advanced mode touches only the web-page button.
    bar->m_pWebButton->Disable();
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    EXPECT_TRUE(bar->m_pWebButton->IsEnabled());
    EXPECT_FALSE(bar->m_pEnterAdvancedButton->IsEnabled());

    Press(bar->m_pExitAdvancedButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    EXPECT_EQ(m_frame->GetTitle(), "Orlisk");
    EXPECT_TRUE(m_frame->GetMainSplitter()->IsShown());
    EXPECT_FALSE(m_frame->GetAdvancedWindow()->IsShown());
    EXPECT_FALSE(bar->m_pExitAdvancedButton->IsEnabled());
    EXPECT_TRUE(bar->m_pEnterAdvancedButton->IsEnabled());
    EXPECT_TRUE(bar->m_pLogPaneButton->IsEnabled());
    EXPECT_TRUE(bar->m_pSourcePaneButton->IsEnabled());
    EXPECT_FALSE(bar->m_pFullViewButton->IsEnabled());
}

// The columns stand once advanced mode is first entered, however many of
// them were built ahead; a camera ticked before shows in its column, and the
// window reads the same as one built whole before it had a size.
TEST_F(TickTest, FirstEntryShowsFullColumnsWithTheCameraTickedBefore)
{
    SerialCamera(3);
    Tick(0);
    CameraInfo& slot = m_frame->GetSimpleWindow()->GetCameraTable()->Slot(0);
    ASSERT_TRUE(gui::PumpUntil([&] { return slot.m_identified; }));
    slot.m_bright = 11;
    MyAdvancedWindow* window = m_frame->GetAdvancedWindow();
    EXPECT_FALSE(window->ColumnsBuilt()) << "built with the frame";
    // Part of the columns built ahead, as the idle passes after start do.
    EXPECT_TRUE(window->BuildNextColumn());

    wxWindow* enter = m_frame->GetToolbar()->m_pEnterAdvancedButton;
    widgettest::Click(enter, wxPoint(enter->GetSize().x / 2, enter->GetSize().y / 2));
    ASSERT_TRUE(gui::PumpUntil([&] { return window->IsShown(); }));
    widgettest::Settle();
    EXPECT_TRUE(window->ColumnsBuilt());

    MyAdvancedPanel* column = window->Column(0);
    EXPECT_TRUE(column->IsEnabled());
    EXPECT_EQ(window->BorrowedTile(0), m_frame->GetSimpleWindow()->m_pGrid->m_pTiles[0]);
    EXPECT_EQ(window->ColumnTile(0)->m_source.m_address, "COM3:81");
    EXPECT_EQ(column->Holder()->LiveRecord(), &slot);
    MyAdvPreset* editor = column->Holder()->Editor();
    EXPECT_EQ(editor->Camera(), &slot);
    const auto brightOf = [](MyAdvancedPanel* panel) {
        MyAdvPreset* shown = panel->Holder()->Editor();
        auto* slider = dynamic_cast<MySlider*>(shown->FindControl(shown->IdBase() + picture::ID_BRIGHT));
        return slider ? slider->GetValue() : -1;
    };
    // Its bright, not that of an empty slot.
    EXPECT_NE(brightOf(column), brightOf(window->Column(1)));
    for (int other = 1; other < MyAdvancedWindow::kColumnCount; ++other)
        EXPECT_FALSE(window->Column(other)->IsEnabled()) << other;

    // A window built whole at once, at the same place and size, with the same cameras.
    auto* whole = new MyAdvancedWindow(m_frame, wxDefaultPosition, wxDefaultSize, "scrolledWindow");
    whole->Column(0);
    whole->SetSize(window->GetSize());
    whole->Move(window->GetPosition());
    MyImagePanel* const noTiles[MyAdvancedWindow::kColumnCount] = {};
    whole->AttachCameras(noTiles, m_frame->GetSimpleWindow()->GetCameraTable());
    widgettest::Settle();
    EXPECT_EQ(window->GetVirtualSize(), whole->GetVirtualSize());
    EXPECT_TRUE(widgettest::SameLook(window, whole));
    EXPECT_EQ(brightOf(column), brightOf(whole->Column(0)));
    whole->DetachCameras();
    whole->Destroy();
}

TEST_F(TickTest, RescanInAdvancedModeLeavesItFirst)
{
    SerialCamera(3);
    Tick(0);
    Press(m_frame->GetToolbar()->m_pEnterAdvancedButton);
    ASSERT_EQ(m_frame->GetAdvancedWindow()->BorrowedTile(0), m_frame->GetSimpleWindow()->m_pGrid->m_pTiles[0]);
    Press(m_frame->GetToolbar()->m_pRescanButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    EXPECT_EQ(m_frame->GetTitle(), "Orlisk");
    EXPECT_FALSE(m_frame->GetAdvancedWindow()->IsShown());
    for (int column = 0; column < MyGridPanel::kTileCount; ++column)
        EXPECT_EQ(m_frame->GetAdvancedWindow()->BorrowedTile(column), nullptr);
    EXPECT_TRUE(m_frame->GetMainSplitter()->IsShown());
    EXPECT_EQ(m_frame->Sources().Count(), 0);
    EXPECT_EQ(m_frame->GetCameraList()->GetItemCount(), 0);
    EXPECT_TRUE(PortIsFree(3));
    gui::PumpPending();
    EXPECT_EQ(m_detectionRequests, (std::vector<wxEventType>{MYEVT_STOP_DETECTION, MYEVT_RESTART_DETECTION}));

    // The camera can be added and ticked again on the same port.
    AddSerialSource("COM3", 3, 1);
    Tick(0);
    EXPECT_TRUE(IsTicked(0));
    EXPECT_FALSE(PortIsFree(3));
}

TEST_F(TickTest, NetworkCameraFullViewAndWebPage)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(SlotOf("127.0.0.1:5961"));
    EXPECT_TRUE(SlotOf("127.0.0.1:5961")->m_identified);
    MyToolbar* bar = m_frame->GetToolbar();
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    EXPECT_TRUE(bar->m_pFullViewButton->IsEnabled());

    Press(bar->m_pWebButton);
    EXPECT_EQ(m_urls, (std::vector<wxString>{"http://127.0.0.1"}));

    Press(bar->m_pFullViewButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_FULL);
    EXPECT_TRUE(m_frame->GetSimpleWindow()->IsFullViewOpen());
    EXPECT_FALSE(bar->m_pEnterAdvancedButton->IsEnabled());
    Press(bar->m_pFullViewButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    EXPECT_FALSE(m_frame->GetSimpleWindow()->IsFullViewOpen());
    EXPECT_TRUE(bar->m_pEnterAdvancedButton->IsEnabled());

    // Unticking in the full view returns to the grid; the last one disables
    // the buttons that need a camera.
    Press(bar->m_pFullViewButton);
    Untick(0);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    EXPECT_FALSE(m_frame->GetSimpleWindow()->IsFullViewOpen());
    for (wxWindow* off : std::initializer_list<wxWindow*>{bar->m_pWebButton, bar->m_pOsdButton,
                                                          bar->m_pEnterAdvancedButton, bar->m_pExitAdvancedButton,
                                                          bar->m_pFullViewButton})
        EXPECT_FALSE(off->IsEnabled());
}

TEST_F(TickTest, ReleasingTheSelectedCameraLeavesNoCurrentCameraUntilTheNextSelection)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    AddNetworkSource("SIM (Cam 2)", "127.0.0.1:5962");
    Tick(0);
    Tick(1);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyToolbar* bar = m_frame->GetToolbar();
    const auto selectionButtons = {bar->m_pWebButton, bar->m_pOsdButton, bar->m_pEnterAdvancedButton,
                                   bar->m_pFullViewButton};
    for (auto* button : selectionButtons)
        ASSERT_TRUE(button->IsEnabled());

    // The selected camera unticked while another stays: nothing is current.
    Untick(0);
    CameraControl* table = m_frame->GetSimpleWindow()->GetCameraTable();
    EXPECT_EQ(table->Current().Record(), nullptr);
    for (auto* button : selectionButtons)
        EXPECT_FALSE(button->IsEnabled());

    // Rescan, then the cameras listed and ticked again: none is current
    // until one is selected, and the full view stays off meanwhile.
    m_frame->CameraSelected(&m_frame->Sources().At(1));
    Press(bar->m_pRescanButton);
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    EXPECT_EQ(table->Current().Record(), nullptr);
    EXPECT_FALSE(bar->m_pFullViewButton->IsEnabled());
    EXPECT_FALSE(bar->m_pOsdButton->IsEnabled());
    EXPECT_FALSE(bar->m_pWebButton->IsEnabled());
    m_log.Clear();
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    EXPECT_EQ(table->Current().Record(), SlotOf("127.0.0.1:5961"));
    Press(bar->m_pFullViewButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_FULL);
    EXPECT_FALSE(m_log.Contains("doesn't support VISCA over IP"));
}

TEST_F(TickTest, WebPageRefusesAHostWithShellCharacters)
{
    AddNetworkSource("EVIL", "$(reboot);x:5961");
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pWebButton);
    EXPECT_TRUE(m_urls.empty());
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "Failed to execute a web browswer.");
}

TEST_F(TickTest, WebPageWithoutABrowserLauncherSaysSo)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    m_frame->Commands().SetBrowserLauncher(std::make_unique<SystemBrowserLauncher>());
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pWebButton);
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "Failed to execute a web browswer.");
    EXPECT_EQ(boxes.Seen()[0].title, "Message");
}

TEST_F(TickTest, HighBandwidthIsCopiedAtTheTick)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    wxBitmapToggleButton* high = m_frame->GetToolbar()->m_pHighToggle;
    high->SetValue(true);
    wxCommandEvent on(wxEVT_TOGGLEBUTTON, high->GetId());
    on.SetInt(1);
    high->ProcessWindowEvent(on);
    Tick(0);
    EXPECT_TRUE(TileOf("127.0.0.1:5961")->m_source.m_highBandwidth);
    EXPECT_TRUE(m_frame->Sources().At(0).m_highBandwidth);
}

TEST_F(TickTest, FirmwareUpdateOfARowStartsWithItsPort)
{
    SerialCamera(3);
    m_frame->Sources().At(0).m_baudRate = 115200;
    gui::ModalCatcher boxes;
    boxes.onDialog = [](wxDialog* dialog) {
        auto* update = dynamic_cast<MyUpdateDlg*>(dialog);
        EXPECT_TRUE(update);
        if (update)
        {
            EXPECT_EQ(update->m_comPort, 3);
            EXPECT_EQ(update->m_baudRate, 115200);
            EXPECT_EQ(update->m_portSpec, "COM3:81");
            EXPECT_FALSE(update->GetPortChoice()->IsEnabled());
            EXPECT_FALSE(update->GetBaudChoice()->IsEnabled());
        }
        return static_cast<int>(wxID_CANCEL);
    };
    m_frame->GetCameraList()->RunMenuCommand(0, MyListCtrl::ID_MENU_FW_UPDATE);
    gui::PumpPending();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].title, "Update COM3:81");
}

// The row's untick waits for the identification; meanwhile its CLASS is
// changed (the list shows COM3:91 at once) and, when asked, F/W UPDATE is
// chosen for it. Returns once the untick and the change have run.
void UntickAndChangeClassDuringTheIdentification(MyLayout2* frame, bool firmwareUpdate)
{
    MyListCtrl* list = frame->GetCameraList();
    wxTheApp->CallAfter([=] {
        EXPECT_TRUE(frame->IsBusy());
        list->CheckItem(0, false);
        list->RunMenuCommand(0, 9);
        if (firmwareUpdate)
            list->RunMenuCommand(0, MyListCtrl::ID_MENU_FW_UPDATE);
        // The list's events are taken while the exchange still runs.
        wxTheApp->ProcessPendingEvents();
        EXPECT_TRUE(frame->IsBusy());
        EXPECT_EQ(frame->Sources().At(0).m_address, "COM3:81");
    });
}

TEST_F(TickTest, FirmwareUpdateOfARowWhoseUntickWaitsChangesItsAddressAfterTheUntick)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    SerialCamera(3, slow);
    gui::ModalCatcher boxes(wxID_CANCEL);
    UntickAndChangeClassDuringTheIdentification(m_frame, true);
    Tick(0);
    gui::PumpUntil([this] { return !m_frame->IsBusy() && !TileOf("COM3:81"); });
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(SlotOf("COM3:81"));
    EXPECT_TRUE(PortIsFree(3));
    EXPECT_EQ(m_frame->Sources().At(0).m_address, "COM3:91");
    EXPECT_EQ(m_frame->Sources().At(0).m_name, "COM3:91");
}

TEST_F(TickTest, ThePropertyListShowsTheNewNameOnceAWaitingClassChangeHasRun)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    SerialCamera(3, slow);
    m_frame->GetCameraList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    UntickAndChangeClassDuringTheIdentification(m_frame, false);
    Tick(0);
    gui::PumpUntil([this] { return !m_frame->IsBusy() && m_frame->Sources().At(0).m_address == "COM3:91"; });
    gui::PumpPending();
    MyListCtrl* properties = m_frame->GetPropertyList();
    ASSERT_EQ(properties->GetItemCount(), 7);
    EXPECT_EQ(properties->GetItemText(0, 1), "COM3:91");
    EXPECT_EQ(properties->GetItemText(1, 1), "COM3:91");
}

TEST_F(TickTest, ScreenshotWithTwoCamerasListed)
{
    // The colour log shows the traffic, as in the program.
    SetLogTarget(&m_frame->Log());
    SerialCamera(3, [] {
        CamsimConfig two;
        two.cameras = {1, 2};
        return two;
    }());
    Tick(0);
    m_frame->GetCameraList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(ListColumn(0), (std::vector<wxString>{"COM3:81", "COM3:82"}));
    // The list lays its rows out when idle and paints them on the next pass.
    for (int pass = 0; pass < 3; ++pass)
    {
        gui::PumpPending();
        m_frame->Update();
    }
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "main-window-two-cameras").empty());
    SetLogTarget(&m_log);
}

// An adapter pulled and plugged in again while another camera of its line
// stays ticked: the simulator's terminal killed and made again at its link.
TEST_F(TickTest, ALineThatCameBackIsOpenedAgainAtTheNextTick)
{
    char pattern[] = "/tmp/veldran-line-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string link = dir + "/ttyCAM";
    CamsimConfig config;
    config.cameras = {1, 2};
    config.extraArgs = {"--serial-link", link};
    CamsimProcess* line = &SerialCamera(2, config);
    SerialPort::RegisterDevice(2, link);
    Tick(0);
    Tick(1);
    ASSERT_TRUE(SlotOf("COM2:81") && SlotOf("COM2:81")->m_identified);
    ASSERT_TRUE(SlotOf("COM2:82") && SlotOf("COM2:82")->m_identified);
    CameraControl* table = m_frame->GetSimpleWindow()->GetCameraTable();

    kill(line->Pid(), SIGKILL);
    line->Stop();
    m_log.Clear();
    // The camera still ticked fails its next exchange at once and says why, once.
    const wxString gone = "COM2: the line does not take data (the device is gone?)";
    for (int i = 0; i < 3; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_LT(table->SendCommand(SlotOf("COM2:82")->m_transport, VISCA_POWER_ON, "COM2:82", VISCA_UDP_PORT), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    }
    EXPECT_EQ(m_log.Matching(gone).size(), 1u);
    EXPECT_EQ(m_log.Matching(gone)[0], gone + " Camera: COM2:82");

    Untick(0);
    std::string error;
    config.udp = false;
    config.pty = true;
    std::unique_ptr<CamsimProcess> again = CamsimProcess::Start(config, &error);
    ASSERT_TRUE(again) << error;
    gui::ModalCatcher boxes;
    Tick(0);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_TRUE(IsTicked(0));
    ASSERT_TRUE(SlotOf("COM2:81"));
    EXPECT_TRUE(SlotOf("COM2:81")->m_identified) << "identified again, without a restart";
    EXPECT_EQ(Count(again->Log(), kVersionInquiry), 1);
    // The camera that stayed ticked talks through the opened line too.
    EXPECT_GT(table->SendCommand(SlotOf("COM2:82")->m_transport, VISCA_POWER_ON, "COM2:82", VISCA_UDP_PORT), 0);
    EXPECT_EQ(Count(again->Log(), {0x82, 0x01, 0x04, 0x00, 0x02, 0xFF}), 1);
    EXPECT_FALSE(m_log.Contains("Fail to write."));
    EXPECT_TRUE(m_log.Matching("did not answer the version inquiry").empty());
    EXPECT_EQ(m_log.Matching(gone).size(), 1u);
    // No descriptor of the dead terminal is left.
    EXPECT_EQ(RunCommand("ls -l /proc/" + std::to_string(getpid()) + "/fd | grep pts | grep -c deleted").output, "0\n");

    Untick(0);
    Untick(1);
    EXPECT_TRUE(PortIsFree(2));
    again.reset();
    RunCommand("rm -rf " + dir);
}

// The simulator's terminal killed and made again at its link while its camera
// stays ticked: once the device is back, the camera's next key on its tile
// drives it, without a tick. Killed after the camera was identified, or while
// its identification waited for the version reply: it is identified once the
// line works again, opened by that key or by the tick of another camera on it.
TEST_F(TickTest, ALineMadeAgainAtItsLinkTakesTheStillTickedCamerasNextKey)
{
    const std::vector<uint8_t> panLeft = {0x81, 0x01, 0x06, 0x01, 0x09, 0x09, 0x01, 0x03, 0xFF};
    const std::vector<uint8_t> stop = {0x81, 0x01, 0x06, 0x01, 0x01, 0x01, 0x03, 0x03, 0xFF};
    const struct { const char* name; int com; bool identifiedFirst, tickAnother; } cases[] = {
        {"killed after the identification", 5, true, false},
        {"killed during the identification", 6, false, false},
        {"killed during the identification, another camera ticked", 7, false, true},
    };
    CameraControl* table = m_frame->GetSimpleWindow()->GetCameraTable();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        char pattern[] = "/tmp/veldran-line-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        const std::string link = dir + "/ttyCAM";
        CamsimConfig config;
        config.extraArgs = {"--serial-link", link};
        config.cameras = {1, 2};
        if (!c.identifiedFirst)
            config.faults = {"silence match=090002"};
        const long row = m_frame->GetCameraList()->GetItemCount();
        CamsimProcess* line = &SerialCamera(c.com, config);
        SerialPort::RegisterDevice(c.com, link);
        const wxString address = wxString::Format("COM%d:81", c.com);
        m_log.Clear();
        if (c.identifiedFirst)
        {
            Tick(row);
            ASSERT_TRUE(SlotOf(address) && SlotOf(address)->m_identified);
        }
        else
        {
            TickAndGoOn(row);
            ASSERT_TRUE(gui::PumpUntil([&] { return Count(line->Log(), kVersionInquiry) >= 1; }));
        }
        kill(line->Pid(), SIGKILL);
        line->Stop();
        ASSERT_TRUE(gui::PumpUntil([&] { return !table->IsIdentifying(address); }, std::chrono::seconds(5)));

        MyImagePanel* tile = TileOf(address);
        ASSERT_TRUE(tile);
        widgettest::Click(tile, {10, 10});
        ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
        // While the device is gone the keys are refused; the line says so once.
        for (int i = 0; i < 3; ++i)
        {
            widgettest::KeyDown(WXK_LEFT);
            widgettest::KeyUp(WXK_LEFT);
            gui::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
        }
        const wxString gone = "COM" + std::to_string(c.com) + ": the line does not take data (the device is gone?)";
        EXPECT_EQ(m_log.Matching(gone).size(), 1u);

        config.udp = false;
        config.pty = true;
        config.faults.clear();
        std::string error;
        std::unique_ptr<CamsimProcess> again = CamsimProcess::Start(config, &error);
        ASSERT_TRUE(again) << error;
        if (c.tickAnother)
        {
            Tick(row + 1);
            EXPECT_TRUE(SlotOf(address) && SlotOf(address)->m_identified);
        }
        // The line looks for its device at most once a second.
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(1100));
        widgettest::KeyDown(WXK_LEFT);
        widgettest::KeyUp(WXK_LEFT);
        EXPECT_TRUE(gui::PumpUntil([&] { return Count(again->Log(), stop) >= 1; }, std::chrono::seconds(5)));
        EXPECT_EQ(Count(again->Log(), panLeft), 1);
        EXPECT_TRUE(gui::PumpUntil([&] { return SlotOf(address) && SlotOf(address)->m_identified; },
                                   std::chrono::seconds(5)));
        EXPECT_EQ(Count(again->Log(), kVersionInquiry), c.identifiedFirst ? 0 : 1);
        EXPECT_TRUE(m_log.Matching("did not answer the version inquiry").empty());
        EXPECT_EQ(m_log.Matching(gone).size(), 1u);

        Untick(row);
        Untick(row + 1);
        EXPECT_TRUE(PortIsFree(c.com));
        again.reset();
        RunCommand("rm -rf " + dir);
    }
}

// A line that carries only noise, from a socat pair: about 1 kB/s of bytes
// that are no VISCA reply.
TEST_F(TickTest, NoiseOnALineIsNoCameraAndTheLogStaysShort)
{
    char pattern[] = "/tmp/veldran-noise-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string ours = dir + "/ttyA", theirs = dir + "/ttyB";
    const pid_t socat = fork();
    ASSERT_GE(socat, 0);
    if (socat == 0)
    {
        execlp("socat", "socat", ("pty,raw,echo=0,link=" + ours).c_str(), ("pty,raw,echo=0,link=" + theirs).c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_TRUE(gui::PumpUntil([&] { return access(ours.c_str(), F_OK) == 0 && access(theirs.c_str(), F_OK) == 0; }));
    const int peer = open(theirs.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(peer, 0);
    std::atomic<bool> stop{false};
    std::thread noise([&] {
        std::mt19937 random(33);
        while (!stop)
        {
            unsigned char chunk[50];
            for (unsigned char& b : chunk)
                b = static_cast<unsigned char>(random());
            if (write(peer, chunk, sizeof chunk) < 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    SerialPort::RegisterDevice(4, ours);
    AddSerialSource("COM4", 4, 1);
    m_log.Clear();
    Tick(0);
    EXPECT_TRUE(IsTicked(0));
    ASSERT_TRUE(SlotOf("COM4:81"));
    EXPECT_FALSE(SlotOf("COM4:81")->m_identified);
    EXPECT_TRUE(SlotOf("COM4:81")->m_model.empty());
    const size_t afterTick = m_log.Lines().size();
    EXPECT_LT(afterTick, 80u);
    EXPECT_FALSE(m_log.Matching("did not answer the version inquiry").empty());
    // Nothing keeps reading the line once the tick has given up.
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(2000));
    EXPECT_EQ(m_log.Lines().size(), afterTick);

    Untick(0);
    stop = true;
    noise.join();
    close(peer);
    kill(socat, SIGTERM);
    waitpid(socat, nullptr, 0);
    RunCommand("rm -rf " + dir);
}

// The log as the screen shows it is what a full redraw of it shows: no line
// of an old scroll position left beside the new ones.
void ExpectTheLogOnScreenAsRedrawn(MyColourLog* log, const wxString& name)
{
    const wxImage shown = gui::ScreenPixels(log);
    gui::RedrawWindow(log);
    const wxImage redrawn = gui::ScreenPixels(log);
    if (!gui::SameLeavingScrollBar(shown, redrawn))
    {
        shown.SaveFile(wxString(VELDRAN_SCREENSHOT_DIR) + "/" + name + "-as-shown.png");
        redrawn.SaveFile(wxString(VELDRAN_SCREENSHOT_DIR) + "/" + name + "-redrawn.png");
    }
    EXPECT_TRUE(gui::SameLeavingScrollBar(shown, redrawn)) << "the screen kept lines at the old scroll position";
}

// A serial camera ticked with the log at its end: its exchanges' lines arrive
// while the identification waits for replies, and the screen shows each of
// them once.
TEST_F(TickTest, TheLogShowsATicksTrafficOnceOnScreen)
{
    MyColourLog* log = TickASerialCameraWithTheLogAtItsEnd();
    ExpectTheLogOnScreenAsRedrawn(log, "tick-log");
    SetLogTarget(&m_log);
    wxString text = LogText(log);
    EXPECT_EQ(text.Replace("TX: 81 09 00 02 ff", ""), 1u) << "the inquiry stands in the text once";
}

// The operator's hand: pointer moves, clicks and wheel notches that xdotool
// gives the X server on its own clock, whatever the program is doing then.
class OperatorsHand
{
public:
    explicit OperatorsHand(const wxString& steps)
        : m_thread([this, command = "xdotool " + steps.ToStdString()] { m_status = std::system(command.c_str()); })
    {
    }
    // Runs the event loop until the hand is done.
    void Finish()
    {
        gui::PumpUntil([this] { return m_status != -1; });
        m_thread.join();
        EXPECT_EQ(m_status, 0);
    }

private:
    std::atomic<int> m_status{-1};
    std::thread m_thread;
};

wxString ScreenPoint(wxWindow* window)
{
    const wxPoint p = window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
    return wxString::Format("mousemove %d %d", p.x, p.y);
}

struct HandCase
{
    const char* name;
    // xdotool steps; {flip}, {tile} and {log} stand for moves to the IMAGE
    // FLIP ON button, the second camera's tile and the log.
    const char* steps;
};

class LogUnderTheHand : public TickTest, public testing::WithParamInterface<HandCase>
{
};

// Two serial cameras on one line, the first selected, the log at its end,
// the camera slowed to answer 0.5 s late: what the hand does while an
// exchange waits leaves the log on screen as a full redraw draws it.
TEST_P(LogUnderTheHand, TheScreenShowsTheLogAsAFullRedrawDoes)
{
    const auto select = [this](wxCommandEvent& event) {
        const int index = m_frame->Sources().Find(event.GetString());
        if (index >= 0)
            m_frame->CameraSelected(&m_frame->Sources().At(index));
    };
    wxTheApp->Bind(MYEVT_SELECT_CAMERA, select);
    CamsimConfig two;
    two.cameras = {1, 2};
    CamsimProcess& line = SerialCamera(3, two);
    Tick(0);
    Tick(1);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyButton* basic = m_frame->GetSimpleWindow()->GetProperties()->m_pBasicTab;
    widgettest::Click(basic, wxPoint(basic->GetSize().x / 2, basic->GetSize().y / 2));
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    MyColourLog* log = FillTheLogPastItsHeight();
    wxWindow* flip = m_frame->GetSimpleWindow()->GetProperties()->FindWindow(basic::ID_IMAGE_FLIP + 1);
    ASSERT_TRUE(flip && flip->IsShownOnScreen());
    ASSERT_TRUE(TileOf("COM3:82"));
    ASSERT_EQ(line.MustControl("set reply-delay 500"), "");

    wxString steps = GetParam().steps;
    steps.Replace("{flip}", ScreenPoint(flip));
    steps.Replace("{tile}", ScreenPoint(TileOf("COM3:82")));
    steps.Replace("{log}", ScreenPoint(log));
    OperatorsHand hand(steps);
    hand.Finish();
    // Until the exchanges the hand started have ended and their lines stand.
    for (wxString before; before != LogText(log);)
    {
        before = LogText(log);
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(1500));
    }
    EXPECT_EQ(Count(line.Log(), {0x81, 0x01, 0x04, 0x66, 0x02, 0xFF}), 1) << "IMAGE FLIP ON reached the camera";
    ExpectTheLogOnScreenAsRedrawn(log, wxString("hand-") + GetParam().name);
    gui::SaveScreenshot(log, wxString("colour-log-") + GetParam().name);
    // Further scrolls draw what is there, not what was left.
    widgettest::PointerTo(log, wxPoint(log->GetClientSize().x / 2, log->GetClientSize().y / 2));
    widgettest::Wheel(-2);
    widgettest::Wheel(2);
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    ExpectTheLogOnScreenAsRedrawn(log, wxString("hand-") + GetParam().name + "-scrolled");
    wxTheApp->Unbind(MYEVT_SELECT_CAMERA, select);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LogUnderTheHand,
    testing::Values(HandCase{"tile", "{flip} click 1 sleep 0.08 {tile} click 1"},
                    HandCase{"wheel", "{flip} click 1 {log} sleep 0.1 click --repeat 3 --delay 30 4 sleep 0.1 "
                                      "click --repeat 3 --delay 30 5"}),
    [](const testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

// A ticked camera's settings blocks read one after another in one handler
// under the hourglass, as a page's read does, the window updated after: each
// exchange's lines arrive while the next one waits, and the screen shows each
// of them once.
TEST_F(TickTest, TheLogShowsASerialReadsTrafficOnceOnScreen)
{
    MyColourLog* log = TickASerialCameraWithTheLogAtItsEnd();
    CameraControl* table = m_frame->GetSimpleWindow()->GetCameraTable();
    {
        const wxBusyCursor hourglass;
        for (ViscaCommandId block : {VISCA_INQ_BLOCK_0, VISCA_INQ_BLOCK_1, VISCA_INQ_BLOCK_2, VISCA_INQ_BLOCK_3})
            EXPECT_GT(table->SendCommand(SlotOf("COM3:81")->m_transport, block, "COM3:81", VISCA_UDP_PORT), 0);
    }
    m_frame->Update();
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    ExpectTheLogOnScreenAsRedrawn(log, "serial-read-log");
    SetLogTarget(&m_log);
    wxString text = LogText(log);
    EXPECT_EQ(text.Replace("TX: 81 19 7e 7e 01 ff", ""), 1u) << "the second block's inquiry stands in the text once";
}

// Plays the application's part in a double click on a tile or the enlarged
// view: the frame is asked to open or close the view of that camera.
class ApplicationFullView
{
public:
    explicit ApplicationFullView(MyLayout2* frame) : m_frame(frame)
    {
        wxTheApp->Bind(MYEVT_FULL_VIEW, &ApplicationFullView::OnAsked, this);
    }
    ~ApplicationFullView() { wxTheApp->Unbind(MYEVT_FULL_VIEW, &ApplicationFullView::OnAsked, this); }

private:
    void OnAsked(wxCommandEvent& event)
    {
        const int index = m_frame->Sources().Find(event.GetString());
        if (index >= 0)
            m_frame->ToggleFullView(&m_frame->Sources().At(index));
    }

    MyLayout2* m_frame;
};

// Fires every 5 ms while the camera table has an exchange in flight: the
// operator's hand during a camera's wait.
class DuringAnExchange
{
public:
    DuringAnExchange(CameraControl& table, std::function<void()> once, std::function<void()> eachTime = {})
    {
        m_timer.Bind(wxEVT_TIMER, [this, &table, once, eachTime](wxTimerEvent&) {
            if (!table.IsBusy())
                return;
            if (eachTime)
                eachTime();
            if (!m_fired)
            {
                m_fired = true;
                once();
            }
        });
        m_timer.Start(5);
    }
    bool Fired() const { return m_fired; }

private:
    wxTimer m_timer;
    bool m_fired = false;
};

const std::vector<uint8_t> kPanLeft = {0x81, 0x01, 0x06, 0x01, 0x09, 0x09, 0x01, 0x03, 0xFF};

int CountPayload(const std::vector<CamsimLogRecord>& log, size_t from, const std::vector<uint8_t>& payload)
{
    int n = 0;
    for (size_t i = from; i < log.size(); ++i)
        n += log[i].dir == "rx" && log[i].bytes.size() == payload.size() + 8 &&
             std::equal(payload.begin(), payload.end(), log[i].bytes.begin() + 8);
    return n;
}

// The enlarged view asked to close while its own key drive waits for a slow
// camera (the tool bar's button, a double click on the view) closes once the
// drive's exchange has returned into it; a failed tick of another camera
// meanwhile leaves it open.
TEST_F(TickTest, TheFullViewOutlivesItsKeyDrivesWait)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(SlotOf("127.0.0.1:5961") && SlotOf("127.0.0.1:5961")->m_identified);
    // Row 1: a serial camera whose line another program holds, so its tick fails.
    SerialCamera(3);
    std::unique_ptr<SerialPort> holder = SerialPort::Open(3);
    ASSERT_TRUE(holder);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    ApplicationFullView application(m_frame);
    gui::ModalCatcher boxes;
    MyToolbar* bar = m_frame->GetToolbar();
    MySimpleWindow* area = m_frame->GetSimpleWindow();
    CameraControl* table = area->GetCameraTable();

    struct Case
    {
        const char* name;
        std::function<void()> duringTheDrive;
        bool closes;
    };
    const Case cases[] = {
        {"tool bar button", [&] { Press(bar->m_pFullViewButton); }, true},
        {"double click on the view", [] { wxUIActionSimulator().MouseDblClick(); }, true},
        {"another camera's failed tick", [&] { m_frame->GetCameraList()->CheckItem(1, true); }, false},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(m_network->MustControl("set reply-delay 0"), "");
        MyFullImagePanel* view = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenFocusedFullView("127.0.0.1:5961", &view)) << c.name;
        ASSERT_EQ(m_network->MustControl("set reply-delay 400"), "");
        const size_t mark = m_network->Log().size();
        bool closedDuring = false;
        DuringAnExchange hand(*table, c.duringTheDrive, [&] { closedDuring |= !area->IsFullViewOpen(); });
        widgettest::KeyDown(WXK_LEFT);
        widgettest::KeyUp(WXK_LEFT);
        EXPECT_TRUE(gui::PumpUntil(
            [&] { return !m_frame->IsBusy() && area->IsFullViewOpen() != c.closes; }, std::chrono::seconds(5)))
            << c.name;
        EXPECT_TRUE(hand.Fired()) << c.name;
        EXPECT_FALSE(closedDuring) << c.name << ": the view went while its drive waited";
        EXPECT_EQ(area->IsFullViewOpen(), !c.closes) << c.name;
        EXPECT_EQ(CountPayload(m_network->Log(), mark, kPanLeft), 1) << c.name;
        if (area->IsFullViewOpen())
            Press(bar->m_pFullViewButton);
        ASSERT_FALSE(area->IsFullViewOpen()) << c.name;
    }
    EXPECT_FALSE(IsTicked(1));
    EXPECT_FALSE(TileOf("COM3:81"));
}

// Where the payload was last received from mark on; -1 when it was not.
long LastPayload(const std::vector<CamsimLogRecord>& log, size_t from, const std::vector<uint8_t>& payload)
{
    long last = -1;
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].dir == "rx" && log[i].bytes.size() == payload.size() + 8 &&
            std::equal(payload.begin(), payload.end(), log[i].bytes.begin() + 8))
            last = static_cast<long>(i);
    return last;
}

const std::vector<uint8_t> kPanRight = {0x81, 0x01, 0x06, 0x01, 0x09, 0x09, 0x02, 0x03, 0xFF};
const std::vector<uint8_t> kPanTiltStop = {0x81, 0x01, 0x06, 0x01, 0x01, 0x01, 0x03, 0x03, 0xFF};

// The enlarged view closed by a double click while an arrow key is still
// held in it, after the drive went out or while it waits for a slow camera:
// the camera gets the pan-tilt stop after its last drive.
TEST_F(TickTest, TheFullViewClosedWithAHeldKeyStopsItsCamera)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(SlotOf("127.0.0.1:5961") && SlotOf("127.0.0.1:5961")->m_identified);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    ApplicationFullView application(m_frame);
    MyToolbar* bar = m_frame->GetToolbar();
    MySimpleWindow* area = m_frame->GetSimpleWindow();
    CameraControl* table = area->GetCameraTable();

    struct Case
    {
        const char* name;
        bool duringTheDrive;
    };
    for (const Case& c : {Case{"after the drive", false}, Case{"during the drive's wait", true}})
    {
        MyFullImagePanel* view = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenFocusedFullView("127.0.0.1:5961", &view)) << c.name;
        ASSERT_EQ(m_network->MustControl(c.duringTheDrive ? "set reply-delay 400" : "set reply-delay 0"), "");
        const size_t mark = m_network->Log().size();
        DuringAnExchange hand(*table, [&] {
            if (c.duringTheDrive)
                wxUIActionSimulator().MouseDblClick();
        });
        widgettest::KeyDown(WXK_RIGHT);
        ASSERT_TRUE(gui::PumpUntil([&] { return LastPayload(m_network->Log(), mark, kPanRight) >= 0; }))
            << c.name;
        if (!c.duringTheDrive)
        {
            ASSERT_TRUE(gui::PumpUntil([&] { return !table->IsBusy(); })) << c.name;
            widgettest::DoubleClick(view, {10, 10});
        }
        EXPECT_TRUE(gui::PumpUntil(
            [&] {
                const std::vector<CamsimLogRecord> log = m_network->Log();
                return !area->IsFullViewOpen() && !m_frame->IsBusy() &&
                       LastPayload(log, mark, kPanTiltStop) > LastPayload(log, mark, kPanRight);
            },
            std::chrono::seconds(5)))
            << c.name << ": no stop after the last drive";
        EXPECT_FALSE(area->IsFullViewOpen()) << c.name;
        widgettest::KeyUp(WXK_RIGHT);
        ASSERT_TRUE(gui::PumpUntil([&] { return !m_frame->IsBusy(); })) << c.name;
        if (area->IsFullViewOpen())
            Press(bar->m_pFullViewButton);
        ASSERT_FALSE(area->IsFullViewOpen()) << c.name;
    }
}

struct RowChangeCase
{
    const char* name;
    int item;                      // the menu item chosen on the serial row
    std::vector<wxString> rows;    // the list's ADDRESS column afterwards
    const char* renamed;           // the row's new ADDRESS, or null
};

void PrintTo(const RowChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class RowChangeWhileItsUntickWaits : public TickTest, public testing::WithParamInterface<RowChangeCase>
{
};

// A serial camera unticked while another camera's exchange waits, then
// DELETE, CLASS or ID on its row: they wait for the untick, which gives back
// the tile, the slot and the line under the old ADDRESS; nothing goes to the
// new one.
TEST_P(RowChangeWhileItsUntickWaits, TheUntickRunsFirst)
{
    const RowChangeCase& c = GetParam();
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    CamsimProcess& line = SerialCamera(3);
    Tick(1);
    ASSERT_TRUE(TileOf("COM3:81"));
    ASSERT_FALSE(PortIsFree(3));
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    ASSERT_EQ(m_network->MustControl("set reply-delay 400"), "");
    const size_t lineMark = line.Log().size();
    gui::ModalCatcher boxes;
    MyListCtrl* list = m_frame->GetCameraList();
    DuringAnExchange hand(*m_frame->GetSimpleWindow()->GetCameraTable(), [&] {
        list->CheckItem(1, false);
        list->RunMenuCommand(1, c.item);
    });
    // The camera menu's exchange with the network camera.
    Press(m_frame->GetToolbar()->m_pOsdButton);
    ASSERT_TRUE(gui::PumpUntil([&] { return hand.Fired() && !m_frame->IsBusy(); }, std::chrono::seconds(10)));
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(200));

    EXPECT_EQ(ListColumn(0), c.rows);
    ASSERT_EQ(m_frame->Sources().Count(), static_cast<int>(c.rows.size()));
    for (size_t row = 0; row < c.rows.size(); ++row)
        EXPECT_EQ(m_frame->Sources().At(static_cast<int>(row)).m_address, c.rows[row]);
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(SlotOf("COM3:81"));
    if (c.renamed)
    {
        EXPECT_FALSE(TileOf(c.renamed));
        EXPECT_FALSE(SlotOf(c.renamed));
        EXPECT_FALSE(IsTicked(1));
    }
    EXPECT_TRUE(PortIsFree(3)) << "the line is closed";
    const std::vector<CamsimLogRecord> traffic = line.Log();
    for (size_t i = lineMark; i < traffic.size(); ++i)
        EXPECT_NE(traffic[i].dir, "rx") << "the line got something after its untick";
    EXPECT_TRUE(TileOf("127.0.0.1:5961"));
}

INSTANTIATE_TEST_SUITE_P(
    MenuCommands, RowChangeWhileItsUntickWaits,
    testing::Values(RowChangeCase{"Delete", MyListCtrl::ID_MENU_DELETE, {"127.0.0.1:5961"}, nullptr},
                    RowChangeCase{"Class9", 9, {"127.0.0.1:5961", "COM3:91"}, "COM3:91"},
                    RowChangeCase{"Id2", 22, {"127.0.0.1:5961", "COM3:82"}, "COM3:82"}),
    [](const testing::TestParamInfo<RowChangeCase>& info) { return info.param.name; });

} // namespace
