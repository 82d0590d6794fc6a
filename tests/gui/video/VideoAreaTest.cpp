// The video area in a real window: tiles in order, serial and network tiles,
// live pictures from simulated cameras, closing, and lending a picture.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "Camera/CameraInfo.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "support/ndi/NdiTestSupport.h"
#include "Platform/Ndi/Fake/FakeNdiBackend.h"
#include "Platform/Ndi/NetNdiBackend.h"
#include "support/ndi/SimulatedCamera.h"
#include "TestPattern.h"
#include "CamsimProcess.h"
#include "SimCameraSource.h"
#include "UdpTestPeer.h"
#include "support/GuiHarness.h"
#include "support/RecordingLog.h"

using namespace std::chrono_literals;

namespace {

// A hang guard only: in a sanitized run on two loaded cores the first
// pictures of a simulated camera took up to 17 s, and a fake network's 15.
constexpr auto kPictureWait = 60s;

// The id drives both the camera id and the address: id 1 gives 0x80 + 1 = 0x81, printed in hex as
// "COM3:81". That string is the key the tests hand to RemoveSource and FindPanel, so the literal
// addresses in them depend on this formula.
MyCameraSource SerialSource(int id)
{
    MyCameraSource s;
    s.m_type = CAMERA_TYPE_SERIAL;
    s.m_cameraId = id;
    s.m_comPort = 3;
    s.m_baudRate = 9600;
    s.m_address = wxString::Format("COM3:%X", 0x80 + id);
    s.m_name = s.m_address;
    s.m_url = s.m_address;
    return s;
}

// Address and URL hold the same string, while the name gets a "CAM " prefix, so a lookup or
// message using the name in place of the address would show up in the tests. Camera id and serial
// settings are not set here.
MyCameraSource NetworkSource(const std::string& url, bool highBandwidth = true)
{
    MyCameraSource s;
    s.m_type = CAMERA_TYPE_IP;
    s.m_highBandwidth = highBandwidth;
    s.m_address = wxString::FromUTF8(url);
    s.m_name = "CAM " + s.m_address;
    s.m_url = s.m_address;
    return s;
}

// The tile's picture as RGBX rows, as the test pattern reader wants it.
TestPatternReading ReadPicture(MyImagePanel* tile)
{
    // The tile must have a video. A borrowing tile whose lender has closed returns null here, so
    // don't call this for one.
    MyTileVideo* video = tile->Video();
    // Held until the function returns, so that size and pixels belong to the same picture while
    // the receiving thread goes on working.
    wxCriticalSectionLocker hold(video->FrameLock());
    const MyFrameStore& store = video->Frames();
    const int w = store.PictureWidth(), h = store.PictureHeight();
    std::vector<uint8_t> rgbx(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t p = store.PixelAt(x, y);
            // Rows are packed without padding: in a picture 1280 wide, pixel (2, 1) starts at byte
            // (1280 + 2) * 4 = 5128. The stride passed to the reader at the end, w * 4, has to
            // match this.
            uint8_t* out = rgbx.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x112233 becomes
            // the bytes 0x11, 0x22, 0x33. The casts cut off the higher bits.
            out[0] = uint8_t(p >> 16);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p);
            out[3] = 255;
        }
    return TestPattern::Read(rgbx.data(), w, h, size_t(w) * 4);
}

// What the tile draws, rendered off screen.
wxImage RenderTile(MyImagePanel* tile)
{
    wxBitmap bitmap(tile->GetClientSize(), 24);
    {
        // The inner scope ends the DC before the bitmap is converted, because a bitmap should not
        // be read while it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        // A new bitmap has undefined content. Starting from black means that any white pixel found
        // later was drawn by the tile.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        tile->Render(dc);
    }
    return bitmap.ConvertToImage();
}

// Gives each test its own window with four empty tiles. A test that needs the network calls
// UseFakeNetwork or UseSimulatedCameras before adding a network source, since these choose the
// backend and initialize the library. Serial tiles need neither.
class VideoArea : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "video area", wxPoint(0, 0), wxSize(1000, 700));
        m_area = new MySimpleWindow(m_frame, "MySimplePanel", 0); // a free listening port: 52381 belongs to the namespace tests
        m_frame->Show();
        // The tiles get their real size only once events run. Waiting for a width above 200 keeps
        // later checks of pixels and rectangles from seeing a window that is not laid out yet.
        ASSERT_TRUE(gui::PumpUntil([&] { return Tile(0)->GetClientSize().x > 200; }));
    }
    void TearDown() override
    {
        // The order of teardown matters: windows go first, then the camera processes, then the
        // worker threads are waited for, and the library is destroyed once no worker can still be
        // inside it. Destroy only schedules a frame for deletion, so the pumping after it is what
        // lets the windows really go.
        if (m_frame)
            m_frame->Destroy();
        gui::PumpPending();
        m_cameras.clear();
        MyThread::WaitForExitingWorkers();
        NDIlib_destroy();
        NdiSelectBackend(nullptr);
    }

    MyImagePanel* Tile(int i) const { return m_area->m_pGrid->m_pTiles[i]; }
    MyGridPanel* Grid() const { return m_area->m_pGrid; }

    void UseFakeNetwork()
    {
        // The backend and the senders made by Publish share m_network, which is how a tile finds a
        // sender. The backend has to be selected before the library is initialized.
        NdiSelectBackend(std::make_shared<FakeNdiBackend>(m_network));
        ASSERT_TRUE(NDIlib_initialize());
    }
    std::unique_ptr<FakeNdiSender> Publish(const std::string& name)
    {
        // This backend is gone when the function returns, but the sender lives on with the caller.
        // The caller must keep the pointer for as long as the test sends pictures.
        FakeNdiBackend peer(m_network);
        NdiSenderSettings settings;
        settings.name = name;
        return peer.CreateFakeSender(settings);
    }
    // Simulated cameras in separate processes, found over loopback.
    void UseSimulatedCameras(int count, const std::string& size, const std::string& rate)
    {
        // The group is set before the file and the backend are built from the configuration, so
        // the camera processes and this process end up in the same one.
        m_config.group = ndi_test::UniqueGroup("video");
        m_file = std::make_unique<TestNdiConfigFile>(m_config);
        NdiSelectBackend(std::make_shared<NetNdiBackend>(m_config));
        ASSERT_TRUE(NDIlib_initialize());
        for (int i = 0; i < count; ++i)
        {
            // The processes are kept in m_cameras rather than returned, because ASSERT macros work
            // only in functions that return void. TearDown ends them from there.
            m_cameras.push_back(std::make_unique<SimulatedCamera>(
                *m_file, std::vector<std::string>{"--name", "SIM " + std::to_string(i), "--size", size, "--rate", rate}));
            ASSERT_FALSE(m_cameras.back()->Url().empty());
        }
    }

    RecordingLog m_log;
    // The frame belongs to wxWidgets and is ended with Destroy, not delete. The area is its child
    // and dies with it, so a test that replaces the frame must set both pointers again.
    wxFrame* m_frame = nullptr;
    MySimpleWindow* m_area = nullptr;
    std::shared_ptr<FakeNdiNetwork> m_network = std::make_shared<FakeNdiNetwork>();
    NdiConfig m_config;
    // Declared before m_cameras, so the cameras, which are constructed from this file, are
    // destroyed before it.
    std::unique_ptr<TestNdiConfigFile> m_file;
    std::vector<std::unique_ptr<SimulatedCamera>> m_cameras;
};

TEST_F(VideoArea, TilesFillInOrderAndAFifthCameraIsRefused)
{
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(Grid()->AddCamera(SerialSource(i)));
    // Ids start at 1 and tiles at 0, so tile i holds the source with id i + 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tile(i)->m_source.m_address, SerialSource(i + 1).m_address) << "tile " << i;
    EXPECT_EQ(Grid()->m_count, 4);
    EXPECT_FALSE(Grid()->AddCamera(SerialSource(5)));
    EXPECT_TRUE(m_log.Contains("No more space for a camera."));
    // The refusal must not have overwritten a tile, so the same four addresses are checked again.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tile(i)->m_source.m_address, SerialSource(i + 1).m_address) << "tile " << i << " untouched";

    // "COM3:81" is the address of id 1, the source in tile 0. Freeing the first tile rather than
    // the last shows whether the next camera goes into the gap.
    ASSERT_TRUE(m_area->RemoveSource("COM3:81"));
    EXPECT_FALSE(Tile(0)->HasSource());
    ASSERT_TRUE(Grid()->AddCamera(SerialSource(6)));
    EXPECT_EQ(Tile(0)->m_source.m_address, "COM3:86") << "the first free tile again";
    for (int id : {6, 2, 3, 4})
        EXPECT_NE(Grid()->FindPanel(SerialSource(id).m_address), nullptr) << id;
    EXPECT_EQ(Grid()->FindPanel("COM3:81"), nullptr);
    // The same address a second time: the source is gone, so the call has to report failure and
    // log it.
    EXPECT_FALSE(m_area->RemoveSource("COM3:81"));
    EXPECT_TRUE(m_log.Contains("No found the camera source."));
}

TEST_F(VideoArea, SerialTileShowsItsAddressWithoutTimerOrThread)
{
    ASSERT_TRUE(Grid()->AddCamera(SerialSource(1)));
    MyImagePanel* tile = Tile(0);
    EXPECT_EQ(tile->m_pTimer, nullptr);
    EXPECT_EQ(tile->Video()->HasRecvThread(), false);
    // Two equations fix both values: base + 2 * step = 60 and base - step = 15 give 3 * step = 45,
    // so step is 15 and base is 30. The text lines thus lie at 15, 30, 45 and 60.
    EXPECT_EQ(tile->m_overlay.m_layout.m_textBase + 2 * tile->m_overlay.m_layout.m_textStep, 60);
    EXPECT_EQ(tile->m_overlay.m_layout.m_textBase - tile->m_overlay.m_layout.m_textStep, 15);
    EXPECT_FALSE(gui::SaveScreenshot(tile, "video-serial-tile").empty());
    const wxImage image = RenderTile(tile);
    // Counts near-white pixels inside the box x 60 to 199, y 15 to 39, where the address belongs,
    // and apart from them those in the rest of the tile. Softened glyph edges fall under the limit
    // of 200 and count in neither.
    int white = 0, elsewhere = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200)
                (x >= 60 && x < 200 && y >= 15 && y < 40 ? white : elsewhere)++;
    EXPECT_GT(white, 20) << "the ADDRESS in white at (60, 15)";
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(VideoArea, FourSimulatedCamerasShowLivePictures)
{
    UseSimulatedCameras(4, "1280x720", "30");
    for (const auto& camera : m_cameras)
        ASSERT_TRUE(Grid()->AddCamera(NetworkSource(camera->Url())));
    // Holds each tile's frame counter at the first reading, as the base for the check that
    // pictures advance.
    uint32_t first[4] = {};
    ASSERT_TRUE(gui::PumpUntil(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (Tile(i)->ShownFrameCount() < 3)
                    return false;
            return true;
        },
        kPictureWait));
    for (int i = 0; i < 4; ++i)
    {
        const TestPatternReading reading = ReadPicture(Tile(i));
        EXPECT_TRUE(reading.cornersRight) << "tile " << i << ": colours and orientation";
        EXPECT_TRUE(reading.markerAtTop) << "tile " << i;
        first[i] = reading.counter;
        EXPECT_EQ(Tile(i)->m_source.m_videoWidth, 1280);
        // The video rectangle spans the full width of the tile, so there are no bars at its left
        // and right.
        EXPECT_EQ(Tile(i)->m_overlay.m_layout.m_videoRect.width, Tile(i)->GetClientSize().x);
    }
    uint64_t shown[4];
    // Taken after the slow readings above, so that pictures painted during them don't count
    // towards the ten new ones.
    for (int i = 0; i < 4; ++i)
        shown[i] = Tile(i)->ShownFrameCount();
    // Reading a picture is slow; look only once every tile has painted anew.
    ASSERT_TRUE(gui::PumpUntil(
        [&] {
            // Both conditions are needed. The paint count alone would also rise if the same
            // picture were painted again, and the counter in the store could advance without the
            // tile painting. A tile that first read 40 must reach 50. The cheap count comes first,
            // so the picture is read only when that has passed.
            for (int i = 0; i < 4; ++i)
                if (Tile(i)->ShownFrameCount() < shown[i] + 10 || ReadPicture(Tile(i)).counter < first[i] + 10)
                    return false;
            return true;
        },
        kPictureWait))
        << "every tile paints new pictures and their frame counters advance";
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "video-four-live-tiles").empty());
    m_area->ClearAll();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Tile(i)->HasSource());
}

// A new picture repaints its tile alone: neither the windows holding the tile
// nor the other tiles paint for it.
TEST_F(VideoArea, LivePicturesRepaintOnlyTheirTiles)
{
    UseSimulatedCameras(1, "640x360", "30");
    ASSERT_TRUE(Grid()->AddCamera(NetworkSource(m_cameras[0]->Url())));
    ASSERT_TRUE(gui::PumpUntil([&] { return Tile(0)->ShownFrameCount() >= 3; }, kPictureWait));
    // The condition is never true, so this simply runs events for the full 500 ms. The result is
    // ignored on purpose.
    gui::PumpUntil([] { return false; }, 500ms); // the layout settles on the first pictures

    // Paints over the live tile's place, per window; the counts outlive the
    // test body, as the windows paint on until torn down.
    struct Watched
    {
        wxWindow* window;
        const char* name;
        std::shared_ptr<int> paints;
    };
    std::vector<Watched> watched = {{m_frame, "frame", nullptr}, {m_area, "video area", nullptr},
                                    {Grid(), "grid", nullptr},   {Tile(0), "live tile", nullptr},
                                    {Tile(1), "tile 1", nullptr}, {Tile(2), "tile 2", nullptr},
                                    {Tile(3), "tile 3", nullptr}};
    MyImagePanel* live = Tile(0);
    for (Watched& w : watched)
    {
        w.paints = std::make_shared<int>(0);
        // The window and the shared count are captured by value, since the handler outlives both
        // the loop variable and the vector.
        w.window->Bind(wxEVT_PAINT, [window = w.window, live, paints = w.paints](wxPaintEvent& event) {
            // The live tile's rectangle in the coordinates of the window being painted. For the
            // live tile itself its origin is (0, 0); for a window holding it, it is the tile's
            // offset inside that window.
            const wxRect place(live->GetScreenPosition() - window->GetScreenPosition(), live->GetSize());
            // A partial overlap counts as well as a full one, while a paint elsewhere in the
            // window doesn't.
            if (window->GetUpdateRegion().Contains(place) != wxOutRegion)
                ++*paints;
            // Passes the event on to the window's own paint handler. Without this the tile would
            // not draw and its frame count would stand still.
            event.Skip();
        });
    }
    // Read after the handlers are bound, so the twenty pictures waited for all fall into the
    // counted time.
    const uint64_t shown = live->ShownFrameCount();
    ASSERT_TRUE(gui::PumpUntil([&] { return live->ShownFrameCount() >= shown + 20; }, kPictureWait));

    // Twenty pictures; a late relayout may still repaint everything once or twice.
    for (const Watched& w : watched)
    {
        if (w.window == live)
            EXPECT_GE(*w.paints, 20) << w.name;
        else
            EXPECT_LE(*w.paints, 2) << w.name << " painted for the live tile's pictures";
    }
}

TEST_F(VideoArea, ClosingFourSearchingTilesWaitsForOneSearchOnly)
{
    UseFakeNetwork();
    // Nothing is published on the fake network, so the four addresses lead nowhere and each tile's
    // thread keeps searching.
    for (int port = 1; port <= 4; ++port)
        ASSERT_TRUE(Grid()->AddCamera(NetworkSource("127.0.0.1:" + std::to_string(port))));
    gui::PumpUntil([] { return false; }, 200ms); // every thread inside its search wait
    const auto start = std::chrono::steady_clock::now();
    m_area->ClearAll();
    // Stopping one tile, waiting for it and then turning to the next would add up four search
    // waits. The limit allows for waits that run side by side.
    EXPECT_LT(ndi_test::Milliseconds(start), 2500.0) << "asked all to stop first, then waited";
    EXPECT_EQ(Grid()->m_count, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Tile(i)->Video()->HasRecvThread());
}

TEST_F(VideoArea, BorrowingTileShowsTheLendersPictureAndClosingItLeavesThePictureAlone)
{
    UseFakeNetwork();
    auto sender = Publish("CAM A");
    ASSERT_TRUE(Grid()->AddCamera(NetworkSource(sender->Url())));
    MyImagePanel* lender = Tile(0);
    const ndi_test::TestFrame frame = ndi_test::MakeFrame(64, 36, 1);
    ASSERT_TRUE(gui::PumpUntil(
        [&] {
            // Sends on each pass, because a picture sent before the tile has connected may reach
            // nobody.
            sender->SendVideo(frame.frame);
            return lender->ShownFrameCount() > 0;
        },
        kPictureWait));
    auto* borrower = new MyImagePanel(m_frame, wxID_ANY, wxDefaultPosition, wxSize(420, 236),
                                      wxTAB_TRAVERSAL | wxBORDER_NONE);
    borrower->BorrowPicture(lender);
    EXPECT_TRUE(borrower->m_bBorrowed);
    // The same object, not an equal copy: the borrower draws from the lender's frames, which is
    // why the lender's closing has to reach it.
    EXPECT_EQ(borrower->Video(), lender->Video());
    EXPECT_EQ(borrower->m_source.m_address, lender->m_source.m_address);
    ASSERT_TRUE(gui::PumpUntil([&] {
        sender->SendVideo(frame.frame);
        return borrower->ShownFrameCount() > 0;
    }));
    EXPECT_FALSE(borrower->StartRecvThread()) << "a borrowing tile has no thread of its own";

    borrower->CloseSource();
    EXPECT_TRUE(lender->Video()->HasRecvThread()) << "the lender's thread keeps running";
    // A running thread alone doesn't prove that pictures still arrive, so the lender must also
    // paint a new one after the borrower has closed.
    const uint64_t before = lender->ShownFrameCount();
    ASSERT_TRUE(gui::PumpUntil([&] {
        sender->SendVideo(frame.frame);
        return lender->ShownFrameCount() > before;
    }));

    // Closing ended the first loan, so a second one is needed to test the other order, with the
    // lender closing first.
    borrower->BorrowPicture(lender);
    Grid()->RemoveCamera(lender->m_source.m_address);
    EXPECT_EQ(borrower->Video(), nullptr) << "closing the lender detaches its borrowers";
    // Makes the detached tile paint once without a video. A pointer left over from the lender
    // would be used here.
    borrower->Refresh();
    gui::PumpPending();
    borrower->Destroy();
}

TEST_F(VideoArea, SelectionFramesOnlyItsTileAndEveryTileKeepsItsOwnRecord)
{
    UseFakeNetwork();
    std::string error;
    veldran::test::CamsimConfig config;
    config.replyToSource = false;
    auto sim = veldran::test::CamsimProcess::Start(config, &error);
    ASSERT_TRUE(sim) << error;
    // The camera control of this area talks to the simulator's port from a free one.
    m_frame->Destroy();
    gui::PumpPending();
    m_frame = new wxFrame(nullptr, wxID_ANY, "video area", wxPoint(0, 0), wxSize(1000, 700));
    m_area = new MySimpleWindow(m_frame, "MySimplePanel", 0, static_cast<unsigned short>(sim->UdpPort()));
    m_frame->Show();
    EXPECT_FALSE(m_area->SelectCamera(nullptr));
    // The control may still be missing right after the window is shown, and the next line
    // dereferences it.
    ASSERT_TRUE(gui::PumpUntil([&] { return m_area->Control() != nullptr; }));
    ASSERT_EQ(veldran::test::ReplyToTable(*sim, *m_area->Control()), "");

    MyCameraSource serial = SerialSource(1);
    MyCameraSource camera = NetworkSource("127.0.0.1:" + std::to_string(sim->UdpPort()));
    // The order fixes the tiles for the checks below: the serial source takes tile 0 and the
    // network camera tile 1.
    ASSERT_TRUE(Grid()->AddCamera(serial));
    ASSERT_TRUE(Grid()->AddCamera(camera));
    // Selecting works for a camera that is in the control's table. This puts it there; the unknown
    // camera below skips the step and is refused.
    ASSERT_TRUE(veldran::test::AddAndIdentify(*m_area->Control(), camera));
    ASSERT_TRUE(m_area->SelectCamera(&camera));
    CameraInfo* current = m_area->Control()->Current().Record();
    ASSERT_NE(current, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tile(i)->m_bSelected, i == 1) << "tile " << i;
    // Compares pointers: the tile and the control must refer to the same record, not to two with
    // equal content.
    EXPECT_EQ(Tile(1)->Target().Record(), current);
    EXPECT_EQ(Tile(0)->Target().Record(), nullptr) << "the serial tile's camera is not in the table";

    // Clears earlier messages, so the one found below must come from the refused selection.
    m_log.Clear();
    MyCameraSource unknown = NetworkSource("127.0.0.1:9");
    EXPECT_FALSE(m_area->SelectCamera(&unknown));
    EXPECT_TRUE(m_log.Contains("127.0.0.1:9 doesn't support VISCA over IP"));
    EXPECT_TRUE(Tile(1)->m_bSelected) << "a refused selection leaves the tiles as they were";

    m_area->ClearAll();
    // Clearing the area must empty all three places that know the camera: the tile's target, the
    // control's current camera and its table.
    EXPECT_EQ(Tile(1)->Target().Record(), nullptr) << "a closed tile steers nothing";
    EXPECT_EQ(m_area->Control()->Current().Record(), nullptr);
    EXPECT_EQ(m_area->Control()->CameraCount(), 0);
}

// Another program holds the listening port: a click on the tile of a network
// camera blames the port, not the camera.
TEST_F(VideoArea, SelectingACameraWhoseRepliesCannotComeNamesThePort)
{
    UseFakeNetwork();
    // Port 0 lets the system pick a free port. The holder keeps it bound until the test ends, so
    // the area created below can't get it for listening.
    veldran::test::UdpTestPeer holder("0.0.0.0", 0);
    ASSERT_TRUE(holder.Ok());
    m_frame->Destroy();
    gui::PumpPending();
    m_frame = new wxFrame(nullptr, wxID_ANY, "video area", wxPoint(0, 0), wxSize(1000, 700));
    m_area = new MySimpleWindow(m_frame, "MySimplePanel", static_cast<unsigned short>(holder.Port()), 9);
    m_frame->Show();
    ASSERT_TRUE(gui::PumpUntil([&] { return m_area->Control() != nullptr; }));

    MyCameraSource camera = NetworkSource("127.0.0.1:9");
    ASSERT_TRUE(Grid()->AddCamera(camera));
    // The camera is made known and identified first, so that the refusal below can't be put down
    // to an unknown camera.
    ASSERT_TRUE(veldran::test::AddAndIdentify(*m_area->Control(), camera));
    m_log.Clear();
    EXPECT_FALSE(m_area->SelectCamera(&camera));
    // Compares the whole log, so a second message, such as one blaming the camera, would fail the
    // test too.
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{wxString::Format(
                                 "The camera 127.0.0.1:9 cannot answer: UDP port %d is in use by another program.",
                                 holder.Port())});
}

} // namespace
