/*
 * Builds the application's frame for each test, drives it through its list and buttons, and closes
 * it again. A network simulator has to run before the frame is created, because the frame's
 * constructor takes its port; serial simulators can be added later, since they are found by COM
 * number. The tick helpers change a row's check box and then pump events, so work already queued
 * has run when they return.
 */
#include "FrameFixture.h"

#include <wx/anybutton.h>
#include <wx/log.h>

#include "Camera/CameraControl.h"
#include "Common/Events.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Platform/Serial/SerialPort.h"
#include "SimCameraSource.h"

void FrameFixture::SetUp()
{
    // Both requests go into one list, so a test can check their order as well as their presence.
    const auto record = [this](wxCommandEvent& event) { m_detectionRequests.push_back(event.GetEventType()); };
    m_sink.Bind(MYEVT_STOP_DETECTION, record);
    m_sink.Bind(MYEVT_RESTART_DETECTION, record);
    m_logTargetBefore = wxLog::GetActiveTarget();
    m_frame = new MyLayout2(this, &m_sink, "frame", 0, m_cameraUdpPort);
    m_frame->Show();
    if (m_pumpAfterCreate)
        gui::PumpPending();
}

void FrameFixture::TearDown()
{
    // Some tests close the frame themselves, and a second close would use a frame that no longer
    // exists.
    if (!FrameIsGone())
        CloseFrame();
    gui::PumpPending();
}

void FrameFixture::CloseFrame()
{
    QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
    ASSERT_TRUE(gui::PumpUntil([this] { return FrameIsGone(); }));
}

void FrameFixture::Press(wxAnyButton* button)
{
    // A disabled button ends the helper here, as an operator could not press it either. Otherwise
    // the handlers have run by the time Press returns.
    ASSERT_TRUE(button->IsEnabled()) << button->GetName();
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

int FrameFixture::AddSerialSource(const wxString& port, int comPort, int id, int baud)
{
    MyCameraSource source;
    source.m_type = CAMERA_TYPE_SERIAL;
    source.m_cameraId = id;
    // The id is written in hexadecimal after an 8: id 1 on COM3 gives COM3:81, and id 10 gives
    // COM3:8A.
    source.m_address = port + wxString::Format(":8%X", id);
    source.m_name = source.m_url = source.m_address;
    source.m_comPort = comPort;
    source.m_baudRate = baud;
    source.m_portText = port + ":pty";
    return m_frame->Sources().Add(source, id);
}

int FrameFixture::AddNetworkSource(const wxString& name, const wxString& address)
{
    MyCameraSource source;
    source.m_name = name;
    source.m_address = source.m_url = address;
    return m_frame->Sources().Add(source, -1);
}

void FrameFixture::Tick(long row)
{
    TickAndGoOn(row);
    // A close queued beside the tick may have taken the frame with its table.
    if (FrameIsGone())
        return;
    CameraControl* control = m_frame->GetSimpleWindow()->Control();
    // The frame is tested first because the control goes with it; the pointer must not be followed
    // after a close. Without a control there is nothing to wait for.
    EXPECT_TRUE(gui::PumpUntil([&] { return FrameIsGone() || control == nullptr || !control->IsIdentifying(); },
                               std::chrono::seconds(30)))
        << "the identification did not end";
}

// Returns without waiting for the identification to end, for tests that act while it is still
// running.
void FrameFixture::TickAndGoOn(long row)
{
    m_frame->GetCameraList()->CheckItem(row, true);
    gui::PumpPending();
}

void FrameFixture::Untick(long row)
{
    m_frame->GetCameraList()->CheckItem(row, false);
    gui::PumpPending();
}

std::vector<wxString> FrameFixture::ListColumn(int column) const
{
    std::vector<wxString> texts;
    MyListCtrl* list = m_frame->GetCameraList();
    for (long row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(list->GetItemText(row, column));
    return texts;
}

// Gives null if the control does not appear in time, so callers check the result.
CameraControl* FrameFixture::WaitForControl()
{
    gui::PumpUntil([this] { return m_frame->GetSimpleWindow()->Control() != nullptr; });
    return m_frame->GetSimpleWindow()->Control();
}

void FrameFixture::SetUpWithNetworkCamera(std::unique_ptr<veldran::test::CamsimProcess>& network)
{
    using namespace veldran::test;
    std::string error;
    CamsimConfig config;
    config.replyToSource = false;
    network = CamsimProcess::Start(config, &error);
    ASSERT_TRUE(network) << error;
    m_cameraUdpPort = static_cast<unsigned short>(network->UdpPort());
    // Named with its class so that a derived SetUp calling this helper is not entered again.
    FrameFixture::SetUp();
    CameraControl* control = WaitForControl();
    ASSERT_TRUE(control);
    // Needs both the running simulator and the frame's control, hence its place at the end.
    ASSERT_EQ(ReplyToTable(*network, *control), "");
}

veldran::test::CamsimProcess& FrameFixture::SerialCamera(int com, veldran::test::CamsimConfig config)
{
    using namespace veldran::test;
    config.udp = false;
    config.pty = true;
    std::string error;
    m_serial.push_back(CamsimProcess::Start(config, &error));
    EXPECT_TRUE(m_serial.back()) << error;
    // Registered before the rows are added, so the COM number already leads to the simulator when
    // a row is ticked.
    SerialPort::RegisterDevice(com, m_serial.back()->SerialPath());
    // A configuration without camera ids still gets one row, for id 1.
    const std::vector<int> cameras = config.cameras.empty() ? std::vector<int>{1} : config.cameras;
    for (int id : cameras)
        AddSerialSource(wxString::Format("COM%d", com), com, id);
    return *m_serial.back();
}

int FrameFixture::Count(const std::vector<veldran::test::CamsimLogRecord>& log, const std::vector<uint8_t>& bytes)
{
    int n = 0;
    // Counts only exact matches of the whole packet; a longer packet that contains the bytes adds
    // nothing.
    for (const veldran::test::CamsimLogRecord& record : log)
        n += record.dir == "rx" && record.bytes == bytes;
    return n;
}
