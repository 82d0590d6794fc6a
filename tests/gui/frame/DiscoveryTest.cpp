// The program's own application object with network cameras found by the NDI
// discovery: simulated cameras publish in a discovery group of this test's own.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>

#include <memory>

#include "App/MyApp.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Common/Events.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "NdiTestSupport.h"
#include "Platform/Ndi/NetNdiBackend.h"
#include "SimulatedCamera.h"
#include "support/GuiHarness.h"

namespace {

class DiscoveryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_config.group = ndi_test::UniqueGroup("frame");
        m_file = std::make_unique<TestNdiConfigFile>(m_config);
        m_camera = std::make_unique<SimulatedCamera>(
            *m_file, std::vector<std::string>{"--name", "SIM ONE", "--size", "128x72", "--rate", "5"});
        ASSERT_FALSE(m_camera->Url().empty());
        NdiSelectBackend(std::make_shared<NetNdiBackend>(m_config));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        m_app = static_cast<MyApp*>(wxTheApp);
        m_frame = m_app->GetFrame();
        ASSERT_TRUE(m_frame);
    }

    void TearDown() override
    {
        if (m_app->GetFrame())
        {
            QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
            gui::PumpUntil([] { return wxTopLevelWindows.empty(); });
        }
        m_app->OnExit();
        NdiSelectBackend(nullptr);
    }

    bool Listed(const wxString& address) const { return m_frame->FindSource(address) >= 0; }

    NdiConfig m_config;
    std::unique_ptr<TestNdiConfigFile> m_file;
    std::unique_ptr<SimulatedCamera> m_camera;
    MyApp* m_app = nullptr;
    MyLayout2* m_frame = nullptr;
};

TEST_F(DiscoveryTest, FoundCameraIsListedAndCanBeSelected)
{
    const wxString url = m_camera->Url();
    ASSERT_TRUE(gui::PumpUntil([&] { return Listed(url); }, std::chrono::seconds(30)));
    MyListCtrl* list = m_frame->GetCameraList();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), url);
    EXPECT_EQ(list->GetItemText(0, 1), "SIM ONE");
    EXPECT_EQ(list->GetItemText(0, 2), "");
    const MyCameraSource& entry = m_frame->GetSource(0);
    EXPECT_EQ(entry.m_type, CAMERA_TYPE_IP);
    EXPECT_EQ(entry.m_url, url);

    // A tile's click reaches the application as the camera's ADDRESS.
    QueueCommandEvent(m_app, MYEVT_SELECT_CAMERA, "127.0.0.99:1");
    gui::PumpPending();
    EXPECT_FALSE(m_frame->GetToolbar()->m_pWebButton->IsEnabled());
    QueueCommandEvent(m_app, MYEVT_SELECT_CAMERA, url);
    gui::PumpPending();
    EXPECT_EQ(m_frame->GetCurrentSource(), &m_frame->GetSource(0));
    MyToolbar* bar = m_frame->GetToolbar();
    EXPECT_TRUE(bar->m_pWebButton->IsEnabled());
    EXPECT_TRUE(bar->m_pOsdButton->IsEnabled());
    EXPECT_TRUE(bar->m_pEnterAdvancedButton->IsEnabled());
    EXPECT_TRUE(bar->m_pFullViewButton->IsEnabled());
}

TEST_F(DiscoveryTest, RescanListsTheCameraAgain)
{
    const wxString url = m_camera->Url();
    ASSERT_TRUE(gui::PumpUntil([&] { return Listed(url); }, std::chrono::seconds(30)));
    MyCameraSource serial;
    serial.m_type = CAMERA_TYPE_SERIAL;
    serial.m_address = serial.m_name = serial.m_url = "COM3:81";
    m_frame->AddCameraSource(&serial, 1);
    ASSERT_EQ(m_frame->GetSourceCount(), 2);

    // The discovery thread is inside its long wait for sources by now, and the
    // start-up's work ahead, which holds the loop up for a while, has ended.
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetAdvancedWindow()->ColumnsBuilt(); }, std::chrono::seconds(60)));
    wxBitmapButton* rescan = m_frame->GetToolbar()->m_pRescanButton;
    wxCommandEvent press(wxEVT_BUTTON, rescan->GetId());
    press.SetEventObject(rescan);
    const auto pressed = std::chrono::steady_clock::now();
    rescan->ProcessWindowEvent(press);
    EXPECT_EQ(m_frame->GetSourceCount(), 0);
    EXPECT_EQ(m_frame->GetCameraList()->GetItemCount(), 0);
    // The stop and the restart it queued, handled on the window's thread.
    gui::PumpPending();
    // Waiting for the discovery's own wait would hold the window for up to
    // its 5 s; the bound leaves room for a loaded, sanitized run.
    EXPECT_LT(ndi_test::Milliseconds(pressed), 2500.0) << "the window is never blocked for long";
    // The new discovery thread announces the network camera again; the serial
    // camera is the operator's to add again.
    ASSERT_TRUE(gui::PumpUntil([&] { return Listed(url); }, std::chrono::seconds(15)));
    EXPECT_EQ(m_frame->GetSourceCount(), 1);
    EXPECT_FALSE(Listed("COM3:81"));
}

} // namespace
