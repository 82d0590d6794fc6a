/*
 * Builds the ticking tests' frame around a simulated network camera and offers lookups by camera
 * address, list row or COM number. SetUp must succeed first, since the other helpers work through
 * m_frame. The two log helpers switch the log target to the frame's own log and leave it there, so
 * a test that wants m_log filled again has to switch it back.
 */
#include "TickFixture.h"

#include <wx/bmpbuttn.h>

#include <chrono>

#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Frame/MyColourLog.h"
#include "Layout/Video/MyFullImagePanel.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Platform/Browser/BrowserLauncher.h"
#include "Platform/Serial/SerialPort.h"
#include "support/gui/WidgetTestSupport.h"

using namespace veldran::test;

namespace {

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

} // namespace

const std::vector<uint8_t> TickTest::kVersionInquiry = {0x81, 0x09, 0x00, 0x02, 0xFF};

void TickTest::SetUp()
{
    SetUpWithNetworkCamera(m_network);
    // A fatal assertion inside the call above only leaves that call, so without this check SetUp
    // would go on to use a frame that may not exist.
    if (HasFatalFailure())
        return;
    // The launcher holds a reference to m_urls, so the test can read the URLs although the frame
    // owns the launcher.
    m_frame->Commands().SetBrowserLauncher(std::make_unique<RecordingLauncher>(m_urls));
}

MyColourLog* TickTest::FillTheLogPastItsHeight()
{
    SetLogTarget(&m_frame->Log());
    MyColourLog* log = m_frame->GetLogControl();
    for (int i = 0; i < 60; ++i)
        m_frame->Log().QueueLogText(wxString::Format("line %d", i));
    EXPECT_TRUE(gui::PumpUntil([&] { return LogText(log).Contains("line 59\n"); }));
    // The condition never holds, so this runs events for the full 300 ms and lets the log settle.
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    return log;
}

MyColourLog* TickTest::TickASerialCameraWithTheLogAtItsEnd()
{
    MyColourLog* log = FillTheLogPastItsHeight();
    SerialCamera(3);
    Tick(0);
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    return log;
}

MyImagePanel* TickTest::TileOf(const wxString& address) const
{
    return m_frame->GetSimpleWindow()->m_pGrid->FindPanel(address);
}

// The view comes back through a pointer because ASSERT_ macros need a function returning void.
void TickTest::OpenFocusedFullView(const wxString& address, MyFullImagePanel** view)
{
    Press(m_frame->GetToolbar()->m_pFullViewButton);
    ASSERT_TRUE(m_frame->GetSimpleWindow()->IsFullViewOpen());
    *view = TileOf(address)->m_pFullView;
    ASSERT_TRUE(*view);
    widgettest::Click(*view, {10, 10});
    ASSERT_TRUE(gui::PumpUntil([&] { return (*view)->HasFocus(); }));
}

const CameraInfo* TickTest::SlotOf(const wxString& address) const
{
    return m_frame->GetSimpleWindow()->Control()->FindCamera(address);
}

bool TickTest::IsTicked(long row) const
{
    return m_frame->GetCameraList()->IsItemChecked(row);
}

wxString TickTest::LogText(const MyColourLog* log)
{
    return wxString::FromUTF8(log->Lines().Text());
}

bool TickTest::PortIsFree(int com)
{
    // The opened port is a temporary, destroyed when the statement ends, so the probe keeps no
    // hold on it.
    return SerialPort::Open(com) != nullptr;
}
