/*
 * Recording doubles keep what the camera control tells its page and panel, as latest values and
 * running counts. Table connects that control to a simulator process. Start must run before either
 * add method, because it creates both.
 */
#include "TableFixture.h"

#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "SimCameraSource.h"

using namespace veldran::test;

void RecordingPage::SetCamera(CameraInfo* record, bool reset)
{
    // A null record leaves the last camera, flag and count untouched.
    if (record == nullptr)
        return;
    camera = record;
    lastReset = reset;
    ++setCameraCalls;
}

void RecordingPage::SetSavedValues(const CameraInfo* record)
{
    saved.SetSavedValues(*record);
}

void RecordingView::ShowCameraInfo(const wxString& text)
{
    info = text;
    infoWritten.push_back(text);
}

void RecordingView::EnableControls(bool on)
{
    enabled = on;
    // Only the current line is emptied; infoWritten keeps its history.
    if (!on)
        info.clear();
}

CameraPage* RecordingView::ShowBasicPage()
{
    ++basicShown;
    current = &basicPage;
    return current;
}

void RecordingView::BeginBusy()
{
    // Two begin/end pairs leave busy at 0 and busyCalls at 2.
    ++busy;
    ++busyCalls;
}

void RecordingView::EndBusy()
{
    --busy;
}

void RecordingView::FreezePanel()
{
    ++frozen;
    ++freezeCalls;
}

void RecordingView::ThawPanel()
{
    --frozen;
}

void Table::Start(CamsimConfig config)
{
    config.replyToSource = false;
    std::string error;
    m_camera = CamsimProcess::Start(config, &error);
    ASSERT_TRUE(m_camera) << error;
    m_control = std::make_unique<CameraControl>(0, static_cast<unsigned short>(m_camera->UdpPort()));
    m_control->SetPanel(&m_view);
    ASSERT_EQ(ReplyToTable(*m_camera, *m_control), "");
    // This global would otherwise carry over from an earlier test in the same process.
    g_viscaSequence = 0;
    m_log.Clear();
}

bool Table::Add(const std::string& address)
{
    MyCameraSource source;
    source.m_type = CAMERA_TYPE_IP;
    source.m_address = address;
    return AddAndIdentify(*m_control, source);
}

void Table::AddWithElevenInquiries(const CamsimConfig& config, const TimedLog& timed, Inquiries& out)
{
    // A fatal failure inside Start returns only from Start, and m_control could still be null
    // below.
    ASSERT_NO_FATAL_FAILURE(Start(config));
    EXPECT_TRUE(Add("127.0.0.1:1"));
    out.returned = TimedLog::Clock::now();
    EXPECT_EQ(Received(*m_camera).size(), 11u);
    out.sent = timed.TimesOf("[0] TX: 01 10 00 05 ");
    ASSERT_EQ(out.sent.size(), 11u);
}
