/*
 * Runs a real properties panel against a camera simulator in a process of its own, and reads the
 * simulator's log to learn what the panel sent. SetUp starts the simulator before the panel, since
 * MakePanel needs its port and then tells it where to reply. Tests select the camera, note how
 * many messages have arrived, click, wait and look at those beyond the count. That count works as
 * a starting point because the whole log is read again on each call.
 */
#include "PanelFixture.h"

#include <wx/sizer.h>
#include <wx/utils.h>

#include <memory>
#include <sstream>
#include <thread>

#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "SimCameraSource.h"
#include "Layout/Properties/MyProperties.h"
#include "support/GuiHarness.h"

using namespace veldran::test;

std::vector<uint8_t> Bytes(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    std::istringstream in(hex);
    std::string byte;
    while (in >> byte)
        bytes.push_back(static_cast<uint8_t>(std::stoi(byte, nullptr, 16)));
    return bytes;
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char part[4];
    for (uint8_t b : bytes)
    {
        std::snprintf(part, sizeof part, "%02X ", b);
        text += part;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

void PanelFixture::SetUp()
{
    m_config.replyToSource = false;
    std::string error;
    m_camera = CamsimProcess::Start(m_config, &error);
    ASSERT_TRUE(m_camera) << error;
    m_frame = new widgettest::TestFrame(wxPoint(20, 20), wxSize(320, 720));
    m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    MakePanel();
    widgettest::ShowOnScreen(m_frame);
}

void PanelFixture::TearDown()
{
    // TearDown runs even when SetUp stopped at a failed start, and then there is no frame.
    if (m_frame)
        m_frame->Destroy();
    // A top-level window is only marked by Destroy and deleted in the event loop; this gets it
    // done while the simulator still runs.
    gui::PumpPending();
}

void PanelFixture::MakePanel()
{
    if (m_panel)
    {
        m_frame->GetSizer()->Detach(m_panel);
        m_panel->Destroy();
    }
    m_panel = new MyProperties(m_frame, wxSize(300, -1), 0, static_cast<unsigned short>(m_camera->UdpPort()));
    m_frame->GetSizer()->Add(m_panel, 1, wxEXPAND | wxALL, 4);
    m_frame->Layout();
    // Repeated for each panel, as each listens on a port of its own.
    ASSERT_EQ(ReplyToTable(*m_camera, m_panel->Control()), "");
    widgettest::Settle();
}

wxString PanelFixture::CameraAddress() const
{
    return wxString::Format("127.0.0.1:%d", m_camera->UdpPort());
}

CameraInfo* PanelFixture::SelectSimulatedCamera()
{
    MyCameraSource source;
    source.m_type = CAMERA_TYPE_IP;
    source.m_address = CameraAddress();
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The
    // record may therefore be null after a failure, and callers have to look.
    EXPECT_TRUE(AddAndIdentify(m_panel->Control(), source));
    EXPECT_TRUE(m_panel->Control().SelectCamera(source.m_address));
    widgettest::Settle();
    return m_panel->Control().Current().Record();
}

std::vector<std::vector<uint8_t>> PanelFixture::Received() const
{
    std::vector<std::vector<uint8_t>> received;
    for (const CamsimLogRecord& record : m_camera->Log())
        if (record.dir == "rx")
        {
            // Network packets come with their 8-byte header.
            const size_t header = record.via == "udp" && record.bytes.size() > 8 ? 8 : 0;
            received.emplace_back(record.bytes.begin() + static_cast<long>(header), record.bytes.end());
        }
    return received;
}

std::vector<std::vector<uint8_t>> PanelFixture::ReceivedSince(size_t skip) const
{
    std::vector<std::vector<uint8_t>> all = Received();
    // Without this, a skip beyond the end would form an iterator outside the vector.
    if (skip >= all.size())
        return {};
    return {all.begin() + static_cast<long>(skip), all.end()};
}

bool PanelFixture::WaitForReceived(size_t count, int timeoutMs) const
{
    const bool arrived = m_camera->WaitForLog(
        [count](const std::vector<CamsimLogRecord>& log) {
            size_t n = 0;
            for (const CamsimLogRecord& record : log)
                n += record.dir == "rx";
            return n >= count;
        },
        timeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return arrived;
}

void PanelFixture::ClickCentre(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    widgettest::Click(window, wxPoint(size.x / 2, size.y / 2));
}

void PanelFixture::ClickFromOutsideDuring(wxWindow* trigger, wxWindow* target, int delayMs)
{
    // Taken now in screen coordinates, so the target must not move before the click.
    const wxPoint centre = target->GetScreenRect().GetPosition() + target->GetClientSize() / 2;
    const wxString command = wxString::Format("sh -c 'sleep %.3f; xdotool mousemove %d %d click 1'",
                                              delayMs / 1000.0, centre.x, centre.y);
    // The handler stays bound and outlives this call, so the flag is shared with it and lets just
    // the first click launch the program.
    auto launched = std::make_shared<bool>(false);
    // Bound last, so it runs before the trigger's own handler.
    trigger->Bind(wxEVT_BUTTON, [command, launched](wxCommandEvent& event) {
        if (!*launched)
        {
            *launched = true;
            EXPECT_GT(wxExecute(command, wxEXEC_ASYNC), 0) << command;
        }
        // Passes the event on; otherwise the trigger's own handler would not run.
        event.Skip();
    });
}
