// The program's own application object with network cameras found by the NDI
// discovery: simulated cameras publish in a discovery group of this test's own.
#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "App/MyApp.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Common/Events.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyColourLog.h"
#include "Layout/Frame/MyToolbar.h"
#include "support/ndi/NdiTestSupport.h"
#include "Platform/Ndi/NdiLog.h"
#include "Platform/Ndi/NetNdiBackend.h"
#include "support/ndi/SimulatedCamera.h"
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

    bool Listed(const wxString& address) const { return m_frame->Sources().Find(address) >= 0; }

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
    const MyCameraSource& entry = m_frame->Sources().At(0);
    EXPECT_EQ(entry.m_type, CAMERA_TYPE_IP);
    EXPECT_EQ(entry.m_url, url);

    // A tile's click reaches the application as the camera's ADDRESS.
    QueueCommandEvent(m_app, MYEVT_SELECT_CAMERA, "127.0.0.99:1");
    gui::PumpPending();
    EXPECT_FALSE(m_frame->GetToolbar()->m_pWebButton->IsEnabled());
    QueueCommandEvent(m_app, MYEVT_SELECT_CAMERA, url);
    gui::PumpPending();
    EXPECT_EQ(m_frame->Sources().Current(), &m_frame->Sources().At(0));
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
    m_frame->Sources().Add(serial, 1);
    ASSERT_EQ(m_frame->Sources().Count(), 2);

    // The discovery thread is inside its long wait for sources by now, and the
    // start-up's work ahead, which holds the loop up for a while, has ended.
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetAdvancedWindow()->ColumnsBuilt(); }, std::chrono::seconds(60)));
    wxBitmapButton* rescan = m_frame->GetToolbar()->m_pRescanButton;
    wxCommandEvent press(wxEVT_BUTTON, rescan->GetId());
    press.SetEventObject(rescan);
    const auto pressed = std::chrono::steady_clock::now();
    rescan->ProcessWindowEvent(press);
    EXPECT_EQ(m_frame->Sources().Count(), 0);
    EXPECT_EQ(m_frame->GetCameraList()->GetItemCount(), 0);
    // The stop and the restart it queued, handled on the window's thread.
    gui::PumpPending();
    // Waiting for the discovery's own wait would hold the window for up to
    // its 5 s; the bound leaves room for a loaded, sanitized run.
    EXPECT_LT(ndi_test::Milliseconds(pressed), 2500.0) << "the window is never blocked for long";
    // The new discovery thread announces the network camera again; the serial
    // camera is the operator's to add again.
    ASSERT_TRUE(gui::PumpUntil([&] { return Listed(url); }, std::chrono::seconds(15)));
    EXPECT_EQ(m_frame->Sources().Count(), 1);
    EXPECT_FALSE(Listed("COM3:81"));
}

TEST_F(DiscoveryTest, NamesAndConfigurationTextsFromOutsideAreShownEscapedOneLogLineEach)
{
    ASSERT_TRUE(gui::PumpUntil([&] { return Listed(m_camera->Url()); }, std::chrono::seconds(30)));
    struct Hostile
    {
        std::string name;
        wxString shown;
    };
    const std::vector<Hostile> hostile{
        {"EVIL2\n[26-12-16 00:00:00] RX: 90 51 ff", "EVIL2\\x0a[26-12-16 00:00:00] RX: 90 51 ff"},
        {"SEP\xe2\x80\xa8[26-12-16 00:00:00] TX: 81 01", "SEP\\u{2028}[26-12-16 00:00:00] TX: 81 01"},
        {"REV\xe2\x80\xae" "10.0.0.1", "REV\\u{202e}10.0.0.1"},
        {"C1\xc2\x85next\xc2\x9b", "C1\\u{0085}next\\u{009b}"},
        {"CAM-\xe9-latin1", "CAM-\\xe9-latin1"},
    };
    std::vector<std::unique_ptr<SimulatedCamera>> cameras;
    for (const Hostile& h : hostile)
    {
        cameras.push_back(std::make_unique<SimulatedCamera>(
            *m_file, std::vector<std::string>{"--name", h.name, "--size", "128x72", "--rate", "1"}));
        ASSERT_FALSE(cameras.back()->Url().empty()) << h.shown;
    }
    for (const auto& camera : cameras)
        EXPECT_TRUE(gui::PumpUntil([&] { return Listed(camera->Url()); }, std::chrono::seconds(20)))
            << camera->Url();
    const std::string badKey = "ho\rst\xe2\x80\xa8[26-12-16 00:00:00] RX: 90 \xe2\x80\xae\xc2\x85";
    const TestNdiConfigFile config(m_config, badKey + " = 1\n");
    NdiConfig::Load(config.Path());
    // The runtime's own line about the outside text, one byte of it no UTF-8.
    NdiLog("NDI: bad datagram from 127.0.0.1:29360 named CAM-\xe9-latin1 of forty-odd bytes; ignored");
    const wxString badKeyShown = "ho\\x0dst\\u{2028}[26-12-16 00:00:00] RX: 90 \\u{202e}\\u{0085}";
    gui::PumpUntil([&] { return wxString::FromUTF8(m_frame->GetLogControl()->Lines().Text()).Contains(badKeyShown); },
                   std::chrono::seconds(5));

    MyListCtrl* list = m_frame->GetCameraList();
    MyListCtrl* properties = m_frame->GetPropertyList();
    const wxString log = wxString::FromUTF8(m_frame->GetLogControl()->Lines().Text());
    for (size_t i = 0; i < hostile.size(); ++i)
    {
        const wxString url = cameras[i]->Url();
        const int row = m_frame->Sources().Find(url);
        EXPECT_GE(row, 0) << hostile[i].shown;
        if (row < 0)
            continue;
        EXPECT_EQ(list->GetItemText(row, 1), hostile[i].shown);
        m_frame->Lists().ShowFigures(row);
        ASSERT_GE(properties->GetItemCount(), 1);
        EXPECT_EQ(properties->GetItemText(0, 0), "Name");
        EXPECT_EQ(properties->GetItemText(0, 1), hostile[i].shown);
        EXPECT_TRUE(log.Contains("Found: " + hostile[i].shown + " IP address: " + url)) << hostile[i].shown;
    }
    EXPECT_TRUE(log.Contains("unknown setting: " + badKeyShown));
    EXPECT_TRUE(log.Contains("] NDI: bad datagram from 127.0.0.1:29360 named CAM-\\xe9-latin1 of forty-odd bytes; ignored\n"));
    // Every line of the colour log is one the program wrote: its own time stamp first, and no
    // character that breaks or turns a line in it.
    const wxArrayString lines = wxSplit(log.BeforeLast('\n'), '\n', '\0');
    ASSERT_FALSE(lines.empty());
    for (const wxString& line : lines)
    {
        EXPECT_TRUE(line.StartsWith("[") && line.length() > 19 && line[18] == ']' && line[19] == ' ')
            << "[" << line << "]";
        EXPECT_FALSE(line.StartsWith("[26-12-16 00:00:00]")) << line;
        for (const wxUniChar c : line)
            EXPECT_FALSE(c.GetValue() < 0x20 || (c.GetValue() >= 0x80 && c.GetValue() < 0xA0) ||
                         c.GetValue() == 0x2028 || c.GetValue() == 0x202E)
                << line;
    }
}

} // namespace
