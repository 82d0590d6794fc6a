// Steering from the video area with real pointer and keyboard input: the
// tile overlay against a serial and a network camera simulator (VISCA, and
// NDI PTZ as the simulator logs it raw), the keys, selection, double clicks
// and the enlarged view.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Camera/CameraInfo.h"
#include "CamsimProcess.h"
#include "SimCameraSource.h"
#include "Common/Events.h"
#include "Layout/Video/MyFullImagePanel.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "support/ndi/NdiTestSupport.h"
#include "Platform/Ndi/NetNdiBackend.h"
#include "Platform/Serial/SerialPort.h"
#include "support/ndi/SimulatedCamera.h"
#include "UdpTestPeer.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"
#include "support/RecordingLog.h"

using namespace std::chrono_literals;
using veldran::test::CamsimConfig;
using veldran::test::CamsimProcess;
using namespace widgettest;

namespace {

constexpr int kCom = 9;
// VISCA pan-tilt drive: after 01 06 01 come pan speed, tilt speed, pan direction (01 left, 02
// right, 03 stop) and tilt direction (01 up, 02 down, 03 stop). Here 18 hex is 24, to the right,
// with no tilt.
const std::string kPanRight24 = "81 01 06 01 18 01 02 03 ff";
// Both directions at 03 mean stop. The overlay's stop carries speeds 00 and the keyboard's 01, so
// a test can tell which of the two paths sent it.
const std::string kDragStop = "81 01 06 01 00 00 03 03 ff";
const std::string kKeyStop = "81 01 06 01 01 01 03 03 ff";

// One PTZ message from the simulator's log: pan and tilt for pan_tilt, while zoom and focus fill
// first and leave second at 0.
struct Ptz
{
    std::string kind;
    double first = 0, second = 0;
    bool operator==(const Ptz& o) const { return kind == o.kind && first == o.first && second == o.second; }
};
void PrintTo(const Ptz& p, std::ostream* out)
{
    *out << p.kind << "(" << p.first << ", " << p.second << ")";
}

double Field(const std::string& line, const std::string& key)
{
    const size_t at = line.find("\"" + key + "\":");
    // The value starts after the key, its two quotes and the colon: for pan that is 3 + 3 = 6
    // characters on. A missing key gives 0, the same as a logged 0.
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

// Puts a video area on screen with one camera simulator on UDP and one on a pseudo-terminal. Tests
// typically tick a camera through a helper, take a mark of the commands logged so far, act with
// pointer or keys, and compare what the simulator logged after the mark.
class Steering : public testing::Test
{
protected:
    void SetUp() override
    {
        // The same configuration goes to a file named by the environment variable and to this
        // process's backend, so both use one group. The backend is chosen before
        // NDIlib_initialize.
        m_config.group = ndi_test::UniqueGroup("steer");
        m_file = std::make_unique<TestNdiConfigFile>(m_config);
        setenv("VELDRAN_NDI_CONFIG", m_file->Path().c_str(), 1);
        NdiSelectBackend(std::make_shared<NetNdiBackend>(m_config));
        ASSERT_TRUE(NDIlib_initialize());

        CamsimConfig network;
        network.replyToSource = false;
        network.extraArgs = {"--video", "--video-rate", "30"};
        std::string error;
        m_network = CamsimProcess::Start(network, &error);
        ASSERT_TRUE(m_network) << error;
        CamsimConfig serial;
        serial.udp = false;
        serial.pty = true;
        m_serial = CamsimProcess::Start(serial, &error);
        ASSERT_TRUE(m_serial) << error;
        // Ties COM9 to the simulator's pseudo-terminal, so it has to come before Open(kCom).
        SerialPort::RegisterDevice(kCom, m_serial->SerialPath());
        m_port = SerialPort::Open(kCom);
        ASSERT_NE(m_port, nullptr);
        ASSERT_TRUE(m_port->SetLine(9600));

        // Borderless, so the grid's tiles come out 320 x 240 beside the
        // properties panel (300 pixels and its border).
        m_frame = new TestFrame(wxPoint(0, 0), wxSize(656 + 308, 496));
        m_area = new MySimpleWindow(m_frame, "MySimplePanel", 0, static_cast<unsigned short>(m_network->UdpPort()));
        ShowOnScreen(m_frame);
        FocusFrame(m_frame);
        // The control object may not exist yet when the window is shown, and the next line
        // dereferences it.
        ASSERT_TRUE(gui::PumpUntil([&] { return m_area->Control() != nullptr; }));
        ASSERT_EQ(veldran::test::ReplyToTable(*m_network, *Control()), "");
        // The pointer positions in the tests count on this size: {160, 120} is the tile's middle,
        // where the joystick sits.
        ASSERT_EQ(Tile(0)->GetClientSize(), wxSize(320, 240));

        // The handlers stand in for the application's. They are bound to this fixture object, so
        // TearDown must unbind them before it is destroyed.
        wxTheApp->Bind(MYEVT_SELECT_CAMERA, &Steering::OnSelect, this);
        wxTheApp->Bind(MYEVT_FULL_VIEW, &Steering::OnFullView, this);
    }
    void TearDown() override
    {
        wxTheApp->Unbind(MYEVT_SELECT_CAMERA, &Steering::OnSelect, this);
        wxTheApp->Unbind(MYEVT_FULL_VIEW, &Steering::OnFullView, this);
        // Null when an ASSERT ended SetUp early, since gtest still runs TearDown then.
        if (m_frame)
            m_frame->Destroy();
        // Destroy deletes a frame later, from the event loop, so pending events are pumped before
        // the port goes: the tiles' sources were given a raw pointer to that port. Worker threads
        // are waited for before NDI is shut down.
        gui::PumpPending();
        m_port.reset();
        MyThread::WaitForExitingWorkers();
        NDIlib_destroy();
        NdiSelectBackend(nullptr);
        unsetenv("VELDRAN_NDI_CONFIG");
    }

    // As the application does: the press selects, the double click toggles the view.
    void OnSelect(wxCommandEvent& event) { m_selected.push_back(event.GetString()); }
    void OnFullView(wxCommandEvent& event)
    {
        m_fullViews.push_back(event.GetString());
        m_area->ToggleFullView(event.GetString());
    }

    CameraControl* Control() const { return m_area->Control(); }
    MyImagePanel* Tile(int i) const { return m_area->m_pGrid->m_pTiles[i]; }

    // Ticked and identified, its tile taken and the camera selected.
    MyImagePanel* Tick(MyCameraSource source)
    {
        EXPECT_TRUE(m_area->m_pGrid->AddCamera(source));
        EXPECT_TRUE(veldran::test::AddAndIdentify(*Control(), source));
        EXPECT_TRUE(m_area->SelectCamera(&source));
        gui::PumpPending();
        // Drops the selections made while ticking, so a test counts those from its own presses.
        m_selected.clear();
        return m_area->m_pGrid->FindPanel(source.m_address);
    }
    // The source is given a raw pointer to the port, so the caller must keep the port open while a
    // tile uses it. The address doubles as name and URL, and its 81 stands for camera 1.
    static MyCameraSource SerialSource(int com, SerialPort* port)
    {
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_SERIAL;
        source.m_comPort = com;
        source.m_baudRate = 9600;
        source.m_address = source.m_name = source.m_url = wxString::Format("COM%d:81", com);
        source.m_comHandle = port;
        return source;
    }
    MyImagePanel* TickSerial() { return Tick(SerialSource(kCom, m_port.get())); }
    // A network camera without video: its keys still go over VISCA.
    MyImagePanel* TickNetworkWithoutVideo()
    {
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_IP;
        source.m_address = source.m_name = source.m_url = "127.0.0.1:5961";
        return Tick(source);
    }
    // The simulator's video found by discovery, its URL the tile's ADDRESS.
    MyImagePanel* TickNetwork()
    {
        NDIlib_find_create_t settings;
        NDIlib_find_instance_t finder = NDIlib_find_create_v2(&settings);
        const std::string name = "CAMSIM 127.0.0.1:" + std::to_string(m_network->UdpPort());
        std::string url;
        // Discovery may list other sources, so the full name with the simulator's port must match.
        // The URL is copied out before the finder is destroyed.
        for (const auto& [n, u] : ndi_test::WaitForSource(finder, name, 10s))
            if (n == name)
                url = u;
        NDIlib_find_destroy(finder);
        EXPECT_FALSE(url.empty());
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_IP;
        source.m_highBandwidth = true;
        source.m_address = source.m_url = wxString::FromUTF8(url);
        source.m_name = wxString::FromUTF8(name);
        MyImagePanel* tile = Tick(source);
        // A shown frame proves the receiver is connected, which the overlay needs to steer over
        // NDI.
        EXPECT_TRUE(gui::PumpUntil([&] { return tile->ShownFrameCount() > 0; }, 10s));
        return tile;
    }

    // The VISCA commands a simulator got since the mark (packets without the IP header).
    static std::vector<std::string> Commands(CamsimProcess& sim, size_t* mark = nullptr)
    {
        std::vector<std::string> out;
        for (const auto& r : sim.Log())
            if (r.dir == "rx" && r.kind == "command")
            {
                // Over UDP a VISCA packet starts with an 8-byte header (type, length, sequence
                // number). The min below keeps a shorter packet from being read past its end; it
                // gives an empty text.
                const size_t skip = r.via == "udp" ? 8 : 0;
                out.push_back(veldran::test::HexText(
                    veldran::test::ByteVector(r.bytes.begin() + long(std::min(skip, r.bytes.size())), r.bytes.end())));
            }
        // The mark is a count of commands seen earlier: with mark 2 and 3 logged, the third
        // remains. It is read and not changed, which the const_cast calls in the tests count on.
        if (mark)
            out.erase(out.begin(), out.begin() + long(std::min(*mark, out.size())));
        return out;
    }
    // Waits until the simulator has `count` commands after the mark.
    static std::vector<std::string> WaitForCommands(CamsimProcess& sim, size_t mark, size_t count)
    {
        // The wait may time out, so the result can hold fewer than count. Settle then leaves time
        // for surplus commands, which an exact comparison in the test would catch.
        sim.WaitForLog([&](const auto&) { return Commands(sim, &mark).size() >= count; }, 3000);
        Settle();
        return Commands(sim, &mark);
    }
    std::vector<Ptz> NdiPtz()
    {
        // Reads the whole log anew, with no mark. SetUp starts a new simulator for each test, so
        // the counts begin at 0.
        std::vector<Ptz> out;
        std::ifstream log(m_network->LogPath());
        std::string line;
        while (std::getline(log, line))
        {
            if (line.find("\"via\":\"ndi\"") == std::string::npos)
                continue;
            if (line.find("pan_tilt_speed") != std::string::npos)
                out.push_back({"pan_tilt", Field(line, "pan"), Field(line, "tilt")});
            else if (line.find("zoom_speed") != std::string::npos)
                out.push_back({"zoom", Field(line, "zoom"), 0});
            else if (line.find("\"focus\"") != std::string::npos)
                out.push_back({"focus", Field(line, "focus"), 0});
        }
        return out;
    }
    bool WaitForPtz(size_t count)
    {
        return m_network->WaitForLog([&](const auto&) { return NdiPtz().size() >= count; }, 3000);
    }

    RecordingLog m_log;
    NdiConfig m_config;
    std::unique_ptr<TestNdiConfigFile> m_file;
    // The simulators are members, so they outlive TearDown and are still there while the window
    // and the port close.
    std::unique_ptr<CamsimProcess> m_network;
    std::unique_ptr<CamsimProcess> m_serial;
    std::unique_ptr<SerialPort> m_port;
    TestFrame* m_frame = nullptr;
    MySimpleWindow* m_area = nullptr;
    std::vector<wxString> m_selected;
    std::vector<wxString> m_fullViews;
};

TEST_F(Steering, SerialJoystickDraggedRightSendsPurePanAtTopSpeedThenTheStop)
{
    MyImagePanel* tile = TickSerial();
    // Taken after the tick, so the commands that identify the camera are not counted.
    const size_t mark = Commands(*m_serial).size();
    PointerTo(tile, {160, 120});
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->m_overlay.m_bJoyHover; }));
    EXPECT_FALSE(gui::SaveScreenshot(tile, "video-overlay-joystick-hover").empty());
    LeftDown();
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->m_overlay.m_bJoyDrag; }));
    EXPECT_EQ(m_selected, std::vector<wxString>{tile->m_source.m_address}) << "a joystick press selects";
    // 255 - 160 = 95 px from the centre, just inside twice the 48 px ring radius (96), so this is
    // still a drive.
    PointerTo(tile, {255, 120});
    EXPECT_EQ(WaitForCommands(*m_serial, mark, 1), std::vector<std::string>{kPanRight24})
        << "pan 24, tilt 1, a pure pan right, no drift down";
    LeftUp();
    EXPECT_EQ(WaitForCommands(*m_serial, mark, 2), (std::vector<std::string>{kPanRight24, kDragStop}));
    EXPECT_EQ(tile->m_overlay.m_layout.m_joyKnob, (TilePoint{160, 120}));
}

TEST_F(Steering, SerialJoystickBeyondTwiceTheRadiusSendsNothingAndAtTheCentreStops)
{
    MyImagePanel* tile = TickSerial();
    const size_t mark = Commands(*m_serial).size();
    PointerTo(tile, {160, 120});
    LeftDown();
    // 257 - 160 = 97 px, one past the limit of 96. That it sent nothing shows in the next check,
    // where the drive to {200, 90} must be the first command after the mark.
    PointerTo(tile, {257, 120});
    EXPECT_EQ(tile->m_overlay.m_layout.m_joyKnob, (TilePoint{160, 120})) << "97 px: the knob goes back";
    // 40 px right and 30 px up is 50 px from the centre, back inside the limit; 12 and 11 in the
    // command are hexadecimal for 18 and 17.
    PointerTo(tile, {200, 90});
    EXPECT_EQ(WaitForCommands(*m_serial, mark, 1), std::vector<std::string>{"81 01 06 01 12 11 02 01 ff"})
        << "up right, 18 and 17";
    PointerTo(tile, {160, 120});
    EXPECT_EQ(WaitForCommands(*m_serial, mark, 2).back(), kDragStop) << "back at the centre: a stop, not a drive";
    LeftUp();
    EXPECT_EQ(WaitForCommands(*m_serial, mark, 3).back(), kDragStop);
    EXPECT_EQ(Commands(*m_serial, const_cast<size_t*>(&mark)).size(), 3u);
}

TEST_F(Steering, NetworkDragReachesTheSimulatorRawThenZero)
{
    MyImagePanel* tile = TickNetwork();
    ASSERT_EQ(tile->m_overlay.m_layout.m_ringRadius, 48);
    const size_t mark = Commands(*m_network).size();
    PointerTo(tile, {160, 120});
    LeftDown();
    PointerTo(tile, {200, 90}); // u = 40 / 160, t = 30 / 120
    ASSERT_TRUE(WaitForPtz(1));
    LeftUp();
    ASSERT_TRUE(WaitForPtz(2));
    // NDI counts pan to the left as positive, so a drag to the right is logged as -0.75, while up
    // is positive.
    EXPECT_EQ(NdiPtz(), (std::vector<Ptz>{{"pan_tilt", -0.75, 0.75}, {"pan_tilt", 0, 0}}));
    EXPECT_TRUE(Commands(*m_network, const_cast<size_t*>(&mark)).empty()) << "no VISCA from the overlay";
}

TEST_F(Steering, ReleaseAfterTheReceiverWentAwayStopsTheCameraOverVisca)
{
    MyImagePanel* tile = TickNetwork();
    const size_t mark = Commands(*m_network).size();
    PointerTo(tile, {160, 120});
    LeftDown();
    PointerTo(tile, {200, 90});
    ASSERT_TRUE(WaitForPtz(1));
    // The tile's receive thread ends, and its receiver with it (a new video
    // size no longer ends it).
    tile->Video()->StopRecvThread();
    // With the receiver still there, the release would stop the camera over NDI and the VISCA path
    // would go untested.
    ASSERT_FALSE(tile->Video()->HasRecvThread());
    LeftUp();
    EXPECT_EQ(WaitForCommands(*m_network, mark, 1), std::vector<std::string>{kDragStop});
    EXPECT_FALSE(tile->m_overlay.m_bJoyDrag) << "the drag ends with the release";
    EXPECT_EQ(NdiPtz().size(), 1u);
}

TEST_F(Steering, LeftHeldSendsOneDriveAndItsReleaseTheStop)
{
    MyImagePanel* tile = TickNetwork();
    // A press away from the overlay's controls gives the tile the keyboard focus without driving
    // the camera.
    Click(tile, {10, 10});
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
    const size_t mark = Commands(*m_network).size();
    KeyDown(WXK_LEFT);
    KeyDown(WXK_LEFT); // the auto-repeat of a held key
    KeyDown(WXK_LEFT);
    KeyUp(WXK_LEFT);
    EXPECT_EQ(WaitForCommands(*m_network, mark, 2),
              (std::vector<std::string>{"81 01 06 01 09 09 01 03 ff", kKeyStop}));
    EXPECT_FALSE(tile->m_keys.m_bKeyLeft);
}

TEST_F(Steering, CtrlUpZoomsTeleAtTheZoomSpeedAndItsReleaseStopsTheZoom)
{
    MyImagePanel* tile = TickNetwork();
    // The expected zoom command depends on this speed: in 24 the 2 means tele and the 4 is the
    // speed.
    ASSERT_EQ(tile->Target().Record()->m_zoomSpeed, 4);
    Click(tile, {10, 10});
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
    const size_t mark = Commands(*m_network).size();
    KeyDown(WXK_CONTROL);
    KeyDown(WXK_UP);
    KeyDown(WXK_UP);
    KeyUp(WXK_UP);
    const std::vector<std::string> sent = WaitForCommands(*m_network, mark, 2);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "81 01 04 07 24 ff");
    EXPECT_EQ(sent[1], "81 01 04 07 00 ff");
    KeyUp(WXK_CONTROL);
    EXPECT_EQ(WaitForCommands(*m_network, mark, 3).back(), kKeyStop) << "any other key release: the pan-tilt stop";
}

TEST_F(Steering, TilePressSelectsOnTheJoystickButNotOnTheZoomKnob)
{
    MyImagePanel* tile = TickSerial();
    PointerTo(tile, {236, 100});
    PointerTo(tile, {236, 120});
    EXPECT_FALSE(gui::SaveScreenshot(tile, "video-overlay-zoom-hover").empty());
    LeftDown();
    // Confirms the press landed on the zoom knob; otherwise the empty selection below would prove
    // nothing.
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->m_overlay.m_bZoomDrag; }));
    LeftUp();
    gui::PumpPending();
    EXPECT_TRUE(m_selected.empty()) << "a zoom press does not select";
    PointerTo(tile, {160, 120});
    LeftDown();
    LeftUp();
    gui::PumpPending();
    EXPECT_EQ(m_selected.size(), 1u);
}

TEST_F(Steering, DoubleClickOnAnEmptyTileIsLogged)
{
    DoubleClick(Tile(3), {100, 100});
    ASSERT_TRUE(gui::PumpUntil([&] { return m_log.Contains("Empty NDI source"); }));
    EXPECT_TRUE(m_fullViews.empty());
}

TEST_F(Steering, DoubleClickOpensTheEnlargedViewWithLiveVideoAndAgainReturnsToTheGrid)
{
    MyImagePanel* tile = TickNetwork();
    DoubleClick(tile, {20, 20});
    ASSERT_TRUE(gui::PumpUntil([&] { return m_area->IsFullViewOpen(); }));
    EXPECT_EQ(m_fullViews, std::vector<wxString>{tile->m_source.m_address});
    MyFullImagePanel* view = tile->m_pFullView;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(gui::PumpUntil([&] { return view->ShownFrameCount() > 5; }, 10s)) << "live video in the view";
    {
        // The frames are read under their lock, and the inner scope releases it before the
        // screenshot is taken.
        wxCriticalSectionLocker hold(tile->Video()->FrameLock());
        EXPECT_GT(tile->Video()->Frames().PictureWidth(), 320) << "the picture is made for the view's size";
    }
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "video-enlarged-view").empty());

    // The view's own selection rule: the focus knob selects, the joystick does not.
    const TilePoint ring = view->m_overlay.m_layout.m_ringCenter;
    // The positions come from the view's own layout, as the fixed tile coordinates do not fit the
    // larger view.
    const TilePoint focus = view->m_overlay.m_layout.m_focusKnob;
    m_selected.clear();
    PointerTo(view, {ring.x, ring.y});
    LeftDown();
    LeftUp();
    PointerTo(view, {focus.x, focus.y});
    LeftDown();
    LeftUp();
    gui::PumpPending();
    EXPECT_EQ(m_selected, std::vector<wxString>{tile->m_source.m_address});

    DoubleClick(view, {20, 20});
    ASSERT_TRUE(gui::PumpUntil([&] { return !m_area->IsFullViewOpen(); }));
    EXPECT_EQ(tile->m_pFullView, nullptr);
    const uint64_t shown = tile->ShownFrameCount();
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->ShownFrameCount() > shown + 3; }, 10s)) << "the grid is live again";
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "video-grid-after-enlarged-view").empty());
}

// Each tile drives its own camera through its own line, whichever
// camera is selected (the zoom knob does not select).
TEST_F(Steering, TileDrivesGoOutOnItsOwnCamerasLineWhicheverIsSelected)
{
    constexpr int kOtherCom = 10;
    CamsimConfig config;
    config.udp = false;
    config.pty = true;
    std::string error;
    std::unique_ptr<CamsimProcess> other = CamsimProcess::Start(config, &error);
    ASSERT_TRUE(other) << error;
    SerialPort::RegisterDevice(kOtherCom, other->SerialPath());
    std::unique_ptr<SerialPort> otherPort = SerialPort::Open(kOtherCom);
    ASSERT_NE(otherPort, nullptr);
    ASSERT_TRUE(otherPort->SetLine(9600));

    const MyCameraSource selected = SerialSource(kCom, m_port.get());
    TickSerial();
    MyImagePanel* tile = Tick(SerialSource(kOtherCom, otherPort.get()));
    // Tick selected the camera it added last, so the first one is selected again here.
    ASSERT_TRUE(m_area->SelectCamera(&selected));
    const size_t markSelected = Commands(*m_serial).size();
    const size_t mark = Commands(*other).size();

    PointerTo(tile, {236, 100});
    PointerTo(tile, {236, 120});
    LeftDown();
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->m_overlay.m_bZoomDrag; }));
    // 30 px up from the press at y 120 zooms tele: 24 is tele at speed 4.
    PointerTo(tile, {236, 90});
    EXPECT_EQ(WaitForCommands(*other, mark, 1), std::vector<std::string>{"81 01 04 07 24 ff"});
    LeftUp();
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
    KeyDown(WXK_LEFT);
    KeyUp(WXK_LEFT);
    EXPECT_EQ(WaitForCommands(*other, mark, 4),
              (std::vector<std::string>{"81 01 04 07 24 ff", "81 01 04 07 00 ff", "81 01 06 01 09 09 01 03 ff",
                                        kKeyStop}));
    // Both cameras answer to address 81 on their own lines, so the commands look alike and the log
    // they turn up in is what tells the cameras apart.
    EXPECT_EQ(Commands(*m_serial, const_cast<size_t*>(&markSelected)), std::vector<std::string>{})
        << "nothing on the selected camera's line";
    // otherPort is a local, destroyed before TearDown runs, so the tile whose source points to it
    // must be cleared first.
    m_area->ClearAll();
}

// An arrow held on one tile while a click gives another tile the keyboard:
// the first camera is stopped then, and the key drives it again when its
// tile has the focus back, though its release went elsewhere.
TEST_F(Steering, AKeyHeldWhenTheTileLosesTheFocusIsReleased)
{
    MyImagePanel* serialTile = TickSerial();
    MyImagePanel* tile = TickNetworkWithoutVideo();
    Click(tile, {10, 10});
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
    const size_t mark = Commands(*m_network).size();
    const std::string panLeft = "81 01 06 01 09 09 01 03 ff";
    KeyDown(WXK_LEFT);
    ASSERT_EQ(WaitForCommands(*m_network, mark, 1), std::vector<std::string>{panLeft});
    ASSERT_TRUE(tile->m_keys.m_bKeyLeft);
    // The key is still down here, so the stop must come from the loss of focus, not from a
    // release.
    Click(serialTile, {10, 10});
    ASSERT_TRUE(gui::PumpUntil([&] { return serialTile->HasFocus(); }));
    EXPECT_EQ(WaitForCommands(*m_network, mark, 2), (std::vector<std::string>{panLeft, kKeyStop}))
        << "the focus left while the key drove";
    EXPECT_FALSE(tile->m_keys.m_bKeyLeft);
    // This release goes to the serial tile, which has the focus now. The network tile's flag was
    // cleared above, so the next press is not taken for an auto-repeat.
    KeyUp(WXK_LEFT);

    Click(tile, {10, 10});
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
    KeyDown(WXK_LEFT);
    KeyUp(WXK_LEFT);
    EXPECT_EQ(WaitForCommands(*m_network, mark, 4), (std::vector<std::string>{panLeft, kKeyStop, panLeft, kKeyStop}));
}

// The press's selection is queued; a key that comes before it is handled
// still drives the tile's camera.
TEST_F(Steering, FirstKeyHoldAfterTheTickAndAClickDrivesTheCamera)
{
    MyCameraSource source = SerialSource(kCom, m_port.get());
    // Tick is not used, as it would identify and select the camera.
    ASSERT_TRUE(m_area->m_pGrid->AddCamera(source));
    ASSERT_TRUE(Control()->AddCamera(source));
    MyImagePanel* tile = m_area->m_pGrid->FindPanel(source.m_address);
    const size_t mark = Commands(*m_serial).size();
    Click(tile, {10, 10});
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
    // OnSelect in this fixture records the address without selecting, so no camera is current and
    // the key has to go by the tile it was pressed on.
    ASSERT_EQ(Control()->Current().Record(), nullptr) << "the selection is the application's, later";
    KeyDown(WXK_LEFT);
    KeyUp(WXK_LEFT);
    EXPECT_EQ(WaitForCommands(*m_serial, mark, 2), (std::vector<std::string>{"81 01 06 01 09 09 01 03 ff", kKeyStop}));
}

// A key released while its drive still waits for a slow or silent camera
// stops the camera as soon as that exchange ends, and the key works again.
TEST_F(Steering, KeyReleasedWhileItsDriveWaitsStillStopsTheCamera)
{
    MyImagePanel* tile = TickNetworkWithoutVideo();
    Click(tile, {10, 10});
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
    // setup is the control line that makes the camera slow or silent; control says whether Ctrl is
    // held, which turns the arrow into a zoom.
    struct Case
    {
        const char* name;
        const char* setup;
        bool control;
        int key;
        std::string drive;
        std::string stop;
    };
    // match=010601 fits the drive and the stop alike, as both hold those bytes; count=1 limits the
    // silence to the drive, which comes first.
    const Case cases[] = {
        {"slow camera", "set reply-delay 400", false, WXK_LEFT, "81 01 06 01 09 09 01 03 ff", kKeyStop},
        {"silent camera", "fault silence match=010601 count=1", false, WXK_RIGHT, "81 01 06 01 09 09 02 03 ff",
         kKeyStop},
        {"slow zoom", "set reply-delay 400", true, WXK_UP, "81 01 04 07 24 ff", "81 01 04 07 00 ff"},
    };
    for (const Case& c : cases)
    {
        // Undoes the delay an earlier case may have set, so the silent camera is tested without
        // it.
        ASSERT_EQ(m_network->MustControl("set reply-delay 0"), "");
        ASSERT_EQ(m_network->MustControl(c.setup), "") << c.name;
        const size_t mark = Commands(*m_network).size();
        wxUIActionSimulator input;
        if (c.control)
            input.KeyDown(WXK_CONTROL);
        // Both reach the tile before the drive's reply: the release is handled
        // while the drive still waits.
        input.KeyDown(c.key, c.control ? wxMOD_CONTROL : wxMOD_NONE);
        input.KeyUp(c.key, c.control ? wxMOD_CONTROL : wxMOD_NONE);
        if (c.control)
            input.KeyUp(WXK_CONTROL);
        Settle();
        const std::vector<std::string> sent = WaitForCommands(*m_network, mark, 2);
        ASSERT_GE(sent.size(), 2u) << c.name << ": the camera was never stopped";
        EXPECT_EQ(sent[0], c.drive) << c.name;
        EXPECT_EQ(sent[1], c.stop) << c.name;
        // The next case must start with no exchange running and no stop waiting, or a late command
        // would land after its mark.
        ASSERT_TRUE(gui::PumpUntil([&] { return !Control()->IsBusy() && !Control()->HasPendingStop("127.0.0.1:5961"); }));
        m_network->MustControl("clear-faults");
    }
    // The key is not left latched: the next hold drives again.
    ASSERT_EQ(m_network->MustControl("set reply-delay 0"), "");
    const size_t mark = Commands(*m_network).size();
    KeyDown(WXK_LEFT);
    KeyUp(WXK_LEFT);
    EXPECT_EQ(WaitForCommands(*m_network, mark, 2), (std::vector<std::string>{"81 01 06 01 09 09 01 03 ff", kKeyStop}));
}

} // namespace
