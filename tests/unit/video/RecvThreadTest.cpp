// The receive thread against the in-process NDI runtime: search, first frame,
// both bandwidths, size change, refused frames, stopping, PTZ.
#include <gtest/gtest.h>

#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "Layout/Video/MyTileVideo.h"
#include "support/ndi/NdiTestSupport.h"
#include "Platform/Ndi/NetNdiBackend.h"
#include "support/ndi/SimulatedCamera.h"
#include "Platform/Ndi/Fake/FakeNdiBackend.h"
#include "Platform/Ndi/Fake/FakeNdiReceiver.h"
#include "support/RecordingLog.h"

using namespace ndi_test;

namespace {

// The tests compare the whole recorded log with this text, so one more line or a changed character
// fails them.
const wxString kErrorLine = ">>>>>>>>>>>>>>>>>>>>> Exit the receiving thread by error... Start the camera source.";

// Keeps the toolkit up for the whole run, from before the first test until the last worker has
// left it.
class WxBase : public testing::Environment
{
public:
    void SetUp() override
    {
        m_init = std::make_unique<wxInitializer>();
        // The toolkit makes its per-thread bookkeeping on the first thread it
        // starts; make that one here, so parallel workers only ever use it.
        class Joinable : public wxThread
        {
        public:
            Joinable() : wxThread(wxTHREAD_JOINABLE) {}
            ExitCode Entry() override { return nullptr; }
        } first;
        // Wait is only for a thread that did start. It also has to return before the block ends,
        // because the thread object lives on the stack.
        if (first.Run() == wxTHREAD_NO_ERROR)
            first.Wait();
    }
    // Threads that ended by themselves may still be leaving the toolkit.
    void TearDown() override
    {
        // This must come before the reset below: a worker still on its way out uses toolkit state
        // that the reset takes down.
        MyThread::WaitForExitingWorkers();
        m_init.reset();
    }

private:
    std::unique_ptr<wxInitializer> m_init;
};
// The test framework takes ownership of the environment and deletes it, so nothing here does.
// Registering it from a global's initializer gets it in before the tests run.
testing::Environment* const g_wx = testing::AddGlobalTestEnvironment(new WxBase);

// A receiver whose frames the test queues itself, so it can hand the thread
// frames no sender would publish.
class RawReceiver : public NdiReceiver
{
public:
    // Nothing is connected, so the only frames the thread can get are those the test pushes into
    // the queue.
    void Connect(const std::string&, const std::string&) override {}
    bool SendPtz(const NdiPtzCall&) override { return false; }
};

// The fake runtime's finder and senders, with raw receivers.
class RawBackend : public NdiBackend
{
public:
    // The inner backend shares the test's network, so the thread's search still finds senders that
    // Publish put there.
    explicit RawBackend(std::shared_ptr<FakeNdiNetwork> network) : m_fake(std::move(network)) {}

    uint64_t InstanceId() const override { return m_fake.InstanceId(); }
    std::unique_ptr<NdiFinder> CreateFinder(bool showLocal) override { return m_fake.CreateFinder(showLocal); }
    std::unique_ptr<NdiSender> CreateSender(const NdiSenderSettings& s) override { return m_fake.CreateSender(s); }
    std::unique_ptr<NdiReceiver> CreateReceiver(NDIlib_recv_bandwidth_e) override
    {
        // The thread asks for its receiver while the test may be polling Queue, so both take the
        // lock around the pointer.
        std::lock_guard<std::mutex> hold(m_lock);
        auto receiver = std::make_unique<RawReceiver>();
        // Only a borrowed pointer is kept; the receiver itself goes to the caller, which decides
        // when it ends.
        m_last = receiver.get();
        return receiver;
    }

    // Queues a frame of that size (data of that many pixels) on the receiver
    // last made; false while there is none.
    bool Queue(int width, int height)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_last)
            return false;
        std::unique_ptr<NdiFrame> frame = m_last->Frames().Acquire();
        frame->width = width;
        frame->height = height;
        // A negative size counts as zero here: -4 x 4 gives empty data, where a plain conversion
        // to size_t would ask for an enormous buffer. 8193 x 2 gives 8193 * 2 * 4 = 65544 bytes.
        frame->data.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, 0x40);
        m_last->Frames().Push(std::move(frame));
        return true;
    }

private:
    FakeNdiBackend m_fake;
    std::mutex m_lock;
    RawReceiver* m_last = nullptr; // the thread destroys it only after the test's last Queue
};

// Each test gets its own network and log, so no source or log line carries over from another.
// Tiles are locals of the test body and are therefore gone before TearDown takes the runtime down.
class RecvThread : public testing::Test
{
protected:
    void SetUp() override { Select(std::make_shared<FakeNdiBackend>(m_network)); }
    void TearDown() override
    {
        NDIlib_destroy();
        NdiSelectBackend(nullptr);
    }
    // The order matters: the running library is shut down before its backend is replaced, and
    // started again on the new one. A test that needs another backend calls this before it starts
    // a tile.
    void Select(std::shared_ptr<NdiBackend> backend)
    {
        NDIlib_destroy();
        NdiSelectBackend(std::move(backend));
        ASSERT_TRUE(NDIlib_initialize());
    }

    std::unique_ptr<FakeNdiSender> Publish(const std::string& name, std::shared_ptr<FakeNdiNetwork> network = nullptr)
    {
        // The sender is made through a backend of its own on the shared network, as another
        // program's would be. That backend ends on return while the sender lives on with the
        // caller. Without a network argument the fixture's is used.
        FakeNdiBackend peer(network ? network : m_network);
        NdiSenderSettings settings;
        settings.name = name;
        return peer.CreateFakeSender(settings);
    }

    // Sends the frame until the tile has taken more than `after` frames.
    static bool SendUntilTaken(NdiSender& sender, MyTileVideo& video, const NDIlib_video_frame_v2_t& frame,
                               uint64_t after)
    {
        // The frame is sent again at each poll, because a single one could go out before the
        // thread has connected and be missed. With `after` at 0 this waits for the first frame;
        // with the current count it waits for a further one.
        return WaitUntil(
            [&] {
                sender.SendVideo(frame);
                return video.FrameSequence() > after;
            },
            5s);
    }

    // Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7: Rgb24(2, 4, 3) is
    // 0x020403.
    static uint32_t Rgb24(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

    std::shared_ptr<FakeNdiNetwork> m_network = std::make_shared<FakeNdiNetwork>();
    RecordingLog m_log;
};

TEST_F(RecvThread, HighBandwidthFrameArrivesTopRowFirstWithItsColours)
{
    auto sender = Publish("CAM A");
    MyTileVideo video;
    ASSERT_TRUE(video.StartRecvThread(sender->Url(), true));
    EXPECT_FALSE(video.StartRecvThread(sender->Url(), true)) << "one thread per tile";
    // A test frame's pixel has its column as red, its row as green and the third argument as blue.
    // A flipped picture, a shifted column or swapped channels would each show as a wrong value.
    const TestFrame frame = MakeFrame(4, 2, 7);
    ASSERT_TRUE(SendUntilTaken(*sender, video, frame.frame, 0));
    // The receiving thread may still be taking frames, so the store is read only under the tile's
    // lock.
    wxCriticalSectionLocker hold(video.FrameLock());
    const MyFrameStore& store = video.Frames();
    ASSERT_EQ(store.ImageWidth(), 4);
    ASSERT_EQ(store.ImageHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(store.PixelAt(x, y), Rgb24(x, y, 7)) << x << "," << y;
}

TEST_F(RecvThread, LowBandwidthInterleavedFrameDrawsEachCopiedRowTwice)
{
    auto sender = Publish("CAM A");
    MyTileVideo video;
    ASSERT_TRUE(video.StartRecvThread(sender->Url(), false));
    // The lowest bandwidth brings a 4 x 5 proxy of full rows 0, 1, 4, 5, 8.
    TestFrame frame = MakeFrame(8, 10, 3);
    frame.frame.frame_format_type = NDIlib_frame_format_type_interleaved;
    ASSERT_TRUE(SendUntilTaken(*sender, video, frame.frame, 0));
    wxCriticalSectionLocker hold(video.FrameLock());
    const MyFrameStore& store = video.Frames();
    ASSERT_EQ(store.ImageWidth(), 4);
    ASSERT_EQ(store.ImageHeight(), 5);
    // Proxy row y / 2 is drawn in picture row y, which gives proxy rows 0, 0, 1, 1, 2. Those hold
    // full rows 0, 0, 1, 1, 4.
    const int fullRow[] = {0, 0, 1, 1, 4};
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(store.PixelAt(0, y), Rgb24(0, fullRow[y], 3)) << "picture row " << y;
    EXPECT_EQ(store.PixelAt(1, 4), Rgb24(2, 4, 3));
    // The proxy has 4 * 5 * 4 = 80 bytes, of which 40 are copied: ten pixels, or two rows and the
    // first two pixels of the third. Picture row 4 shows that third row, so columns 0 and 1 are
    // filled and column 3 stays black.
    EXPECT_EQ(store.PixelAt(3, 4), 0u) << "only half the frame bytes are copied";
}

TEST_F(RecvThread, SingleFieldFramesAtLowBandwidthRepeatThePreviousPicture)
{
    auto sender = Publish("CAM A");
    MyTileVideo video;
    ASSERT_TRUE(video.StartRecvThread(sender->Url(), false));
    const TestFrame first = MakeFrame(8, 4, 1);
    ASSERT_TRUE(SendUntilTaken(*sender, video, first.frame, 0));
    for (NDIlib_frame_format_type_e format : {NDIlib_frame_format_type_field_0, NDIlib_frame_format_type_field_1})
    {
        // Blue is 2 here and 1 in the first frame, so the blue of a stored pixel tells which frame
        // it came from.
        TestFrame field = MakeFrame(8, 4, 2);
        field.frame.frame_format_type = format;
        // Field frames count as taken although they leave the picture alone. Waiting for three
        // more leaves room for whole frames that were still queued when the fields began.
        ASSERT_TRUE(SendUntilTaken(*sender, video, field.frame, video.FrameSequence() + 2));
        wxCriticalSectionLocker hold(video.FrameLock());
        EXPECT_EQ(video.Frames().PixelAt(1, 1), Rgb24(2, 1, 1)) << "format " << format; // proxy (1, 1) is full (2, 1)
    }
}

TEST_F(RecvThread, ASizeChangeMakesTheBuffersAnewAndTheThreadGoesOn)
{
    auto sender = Publish("CAM A");
    MyTileVideo video;
    ASSERT_TRUE(video.StartRecvThread(sender->Url(), true));
    const TestFrame first = MakeFrame(4, 2, 5);
    ASSERT_TRUE(SendUntilTaken(*sender, video, first.frame, 0));
    // Frames of the old size may still be on their way: wait for the new size.
    auto sendUntilStored = [&](const TestFrame& next) {
        return WaitUntil(
            [&] {
                // The lock is taken after the send and given back at the end of each poll, so the
                // thread can store the frame between two looks.
                sender->SendVideo(next.frame);
                wxCriticalSectionLocker hold(video.FrameLock());
                return video.Frames().ImageWidth() == next.frame.xres &&
                       video.Frames().ImageHeight() == next.frame.yres;
            },
            5s);
    };
    const TestFrame bigger = MakeFrame(8, 4, 6);
    ASSERT_TRUE(sendUntilStored(bigger));
    {
        // The block ends this lock before the next size is sent; held any longer, it would keep
        // the thread from storing the smaller frame.
        wxCriticalSectionLocker hold(video.FrameLock());
        EXPECT_EQ(video.Frames().ImageWidth(), 8);
        EXPECT_EQ(video.Frames().ImageHeight(), 4);
        EXPECT_EQ(video.Frames().PixelAt(7, 3), Rgb24(7, 3, 6));
    }
    // Going down in size matters as much as going up: the new picture must report its own width
    // and not keep the larger one.
    const TestFrame smaller = MakeFrame(2, 2, 7);
    ASSERT_TRUE(sendUntilStored(smaller));
    EXPECT_TRUE(video.HasRecvThread());
    EXPECT_TRUE(video.PtzZoomSpeed(0.5f)) << "the receiver stays connected";
    wxCriticalSectionLocker hold(video.FrameLock());
    EXPECT_EQ(video.Frames().ImageWidth(), 2);
    EXPECT_EQ(video.Frames().PixelAt(1, 1), Rgb24(1, 1, 7));
    // A change of size is ordinary, so nothing may be logged for it.
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(RecvThread, ANewSizeIsStillCheckedAndAnImpossibleOneEndsTheThread)
{
    auto raw = std::make_shared<RawBackend>(m_network);
    // The raw backend has to be in place before the tile starts, as the thread gets its receiver
    // from the backend selected then. The sender below is only there to be found by the search; it
    // sends no frame.
    Select(raw);
    auto sender = Publish("CAM A");
    MyTileVideo video;
    ASSERT_TRUE(video.StartRecvThread(sender->Url(), true));
    // Queue fails until the thread has made its receiver, so it is polled and not called once.
    ASSERT_TRUE(WaitUntil([&] { return raw->Queue(4, 2); }, 5s));
    // The good frame must be taken first, both to give the tile a size to change from and to leave
    // a picture that can be checked at the end.
    ASSERT_TRUE(WaitUntil([&] { return video.FrameSequence() > 0; }, 5s));
    ASSERT_TRUE(raw->Queue(8193, 2));
    // Nobody asks the thread to stop here; it has to end by itself on the refused size. The
    // receiver goes with it, so nothing may be queued after this.
    ASSERT_TRUE(WaitUntil([&] { return !video.HasRecvThread(); }, 5s));
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{kErrorLine});
    wxCriticalSectionLocker hold(video.FrameLock());
    EXPECT_EQ(video.Frames().ImageWidth(), 4) << "the last good picture stays";
}

TEST_F(RecvThread, FramesOfAnImpossibleSizeEndTheThreadWithItsErrorLine)
{
    const struct
    {
        // The rows cover zero in both directions and in each alone, one past 8192 in each, and a
        // negative width.
        int width, height;
    } sizes[] = {{0, 0}, {0, 4}, {4, 0}, {8193, 2}, {2, 8193}, {-4, 4}};
    for (const auto& size : sizes)
    {
        auto raw = std::make_shared<RawBackend>(m_network);
        Select(raw);
        auto sender = Publish("CAM A");
        m_log.Clear();
        // The tile is new in each round and declared after the sender, so it is destroyed first,
        // and before the next round replaces the backend. It has never held a picture, which is
        // why its store must still be not ready at the end.
        MyTileVideo video;
        ASSERT_TRUE(video.StartRecvThread(sender->Url(), true));
        ASSERT_TRUE(WaitUntil([&] { return raw->Queue(size.width, size.height); }, 5s));
        ASSERT_TRUE(WaitUntil([&] { return !video.HasRecvThread(); }, 5s)) << size.width << " x " << size.height;
        EXPECT_EQ(m_log.Lines(), std::vector<wxString>{kErrorLine}) << size.width << " x " << size.height;
        wxCriticalSectionLocker hold(video.FrameLock());
        EXPECT_FALSE(video.Frames().IsReady());
    }
}

TEST_F(RecvThread, FrameWithAStrideShorterThanItsRowsIsRefused)
{
    // No thread is started: TakeFrame is called directly, so each frame's result can be read
    // without waiting.
    MyTileVideo video;
    TestFrame frame = MakeFrame(4, 2, 1, 16);
    // Four pixels of 4 bytes need 16 bytes a row. With 12, reading a full row would run into the
    // next one, and past the data on the last.
    frame.frame.line_stride_in_bytes = 12;
    EXPECT_EQ(video.TakeFrame(frame.frame, true), MyTileVideo::FrameResult::kRefused);
    frame.frame.line_stride_in_bytes = 16;
    EXPECT_EQ(video.TakeFrame(frame.frame, true), MyTileVideo::FrameResult::kCopied);
    // 24 bytes a row leave 8 of padding after the pixels. If the padding were taken for pixels,
    // the second row would start two pixels early and (3, 1) would be wrong.
    const TestFrame padded = MakeFrame(4, 2, 9, 24);
    EXPECT_EQ(video.TakeFrame(padded.frame, true), MyTileVideo::FrameResult::kCopied);
    wxCriticalSectionLocker hold(video.FrameLock());
    EXPECT_EQ(video.Frames().PixelAt(3, 1), Rgb24(3, 1, 9));
}

// Rows a byte or three past a word boundary (a stride that is no multiple of
// 4) give the picture a packed frame gives, at every drawn size and both
// bandwidths, and are read without a misaligned word load.
TEST_F(RecvThread, FramesWhoseRowsAreNotWordAlignedGiveThePictureOfPackedRows)
{
    constexpr int kWidth = 40, kHeight = 12;
    const TestFrame packed = MakeFrame(kWidth, kHeight, 7);
    const wxSize views[] = {{kWidth, kHeight}, {kWidth / 2, kHeight / 2}, {13, 4}, {kWidth, kHeight / 2}};
    // The strides are 161, 162 and 167 bytes, which leave 1, 2 and 3 over a multiple of 4.
    // Successive rows therefore start at varying offsets within a word.
    for (const int stride : {kWidth * 4 + 1, kWidth * 4 + 2, kWidth * 4 + 7})
        for (const bool high : {true, false})
            for (const wxSize& view : views)
            {
                const TestFrame odd = MakeFrame(kWidth, kHeight, 7, stride);
                // Two tiles with the same view size take the same pixels, one from packed rows and
                // one from odd ones, so the packed result serves as the expected picture and no
                // scaled value has to be worked out here.
                MyTileVideo expected, tried;
                expected.SetViewSize(view.x, view.y);
                tried.SetViewSize(view.x, view.y);
                ASSERT_EQ(expected.TakeFrame(packed.frame, high), MyTileVideo::FrameResult::kCopied);
                ASSERT_EQ(tried.TakeFrame(odd.frame, high), MyTileVideo::FrameResult::kCopied);
                wxCriticalSectionLocker holdExpected(expected.FrameLock());
                wxCriticalSectionLocker holdTried(tried.FrameLock());
                const MyFrameStore& want = expected.Frames();
                const MyFrameStore& got = tried.Frames();
                // The sizes are settled first, since the loops below run over the expected picture
                // and would otherwise read outside a smaller one.
                ASSERT_EQ(got.PictureWidth(), want.PictureWidth());
                ASSERT_EQ(got.PictureHeight(), want.PictureHeight());
                for (int y = 0; y < want.PictureHeight(); ++y)
                    for (int x = 0; x < want.PictureWidth(); ++x)
                        ASSERT_EQ(got.PixelAt(x, y), want.PixelAt(x, y))
                            << "stride " << stride << (high ? " high" : " low") << " view " << view.x << "x" << view.y
                            << " at " << x << "," << y;
            }
}

// Closing a tile or the program must not wait for the runtime's waits.
TEST_F(RecvThread, AStopWakesTheThreadAtOnceWhileItSearchesOrWaitsForAFrame)
{
    // With another source on the network the search has something to find, but never the one the
    // tile asks for, so the thread keeps searching.
    auto other = Publish("OTHER");
    for (int delayMs : {0, 300, 700, 1200})
    {
        MyTileVideo video;
        ASSERT_TRUE(video.StartRecvThread("127.0.0.1:1", true));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs)); // a point in the search cycle
        const auto start = std::chrono::steady_clock::now();
        // The call returns only once the thread has ended, which the check after it relies on, so
        // the time measured covers the whole stop.
        video.StopRecvThread();
        EXPECT_LT(Milliseconds(start), 400.0) << "stop " << delayMs << " ms into the search";
        EXPECT_FALSE(video.HasRecvThread());
    }
    auto silent = Publish("SILENT");
    MyTileVideo video;
    ASSERT_TRUE(video.StartRecvThread(silent->Url(), true));
    // One receiver on the silent source shows that the search is over and the thread has
    // connected. As no frame is ever sent, it then stays in its wait for one.
    ASSERT_TRUE(WaitUntil([&] { return m_network->CountReceivers(silent->Url()) == 1; }, 5s));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // inside a capture wait
    const auto start = std::chrono::steady_clock::now();
    video.StopRecvThread();
    EXPECT_LT(Milliseconds(start), 400.0) << "stop while waiting for a frame";
}

TEST_F(RecvThread, FourTilesAskedToStopFirstEndTogether)
{
    MyTileVideo videos[4];
    for (MyTileVideo& v : videos)
        ASSERT_TRUE(v.StartRecvThread("127.0.0.1:1", true));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // all inside their first source wait
    const auto start = std::chrono::steady_clock::now();
    // All four are asked before any is waited for, so they wind down side by side. Stopping them
    // one after another would add up their times, while the limit here is the same 400 ms a single
    // tile gets.
    for (MyTileVideo& v : videos)
        v.RequestRecvThreadStop();
    for (MyTileVideo& v : videos)
        v.WaitForRecvThreadEnd();
    EXPECT_LT(Milliseconds(start), 400.0) << "every wait woken, none waited for";
}

TEST_F(RecvThread, PtzCallsReachTheSenderRawOnlyWhileThereIsAReceiver)
{
    auto sender = Publish("CAM A");
    MyTileVideo video;
    EXPECT_FALSE(video.PtzPanTiltSpeed(1.0f, 1.0f)) << "no thread";
    ASSERT_TRUE(video.StartRecvThread(sender->Url(), true));
    const TestFrame frame = MakeFrame(4, 2, 1);
    // A frame taken proves that the receiver exists and is connected; PTZ calls made right after
    // the start could come too early.
    ASSERT_TRUE(SendUntilTaken(*sender, video, frame.frame, 0));
    // Speeds beyond 1 must arrive unchanged: nothing on the way may clamp or scale them.
    EXPECT_TRUE(video.PtzPanTiltSpeed(-2.8125f, 1.6875f));
    EXPECT_TRUE(video.PtzZoomSpeed(-0.5f));
    EXPECT_TRUE(video.PtzFocus(-0.35f));
    // A zero speed is what stops the camera, so it has to be passed on like any other call and not
    // dropped as empty.
    EXPECT_TRUE(video.PtzPanTiltSpeed(0.0f, 0.0f));
    const std::vector<NdiPtzCall> expected = {{NdiPtzCall::kPanTiltSpeed, -2.8125f, 1.6875f},
                                              {NdiPtzCall::kZoomSpeed, -0.5f, 0.0f},
                                              {NdiPtzCall::kFocus, -0.35f, 0.0f},
                                              {NdiPtzCall::kPanTiltSpeed, 0.0f, 0.0f}};
    EXPECT_EQ(sender->PtzCalls(), expected);
    video.StopRecvThread();
    EXPECT_FALSE(video.PtzZoomSpeed(0.0f));
    // The refused call must leave no trace at the sender, and the stopped tile no receiver on the
    // network.
    EXPECT_EQ(sender->PtzCalls().size(), expected.size());
    EXPECT_EQ(m_network->CountReceivers(sender->Url()), 0);
}

TEST_F(RecvThread, PictureFollowsTheViewSizeAndNeverOutgrowsTheImage)
{
    auto sender = Publish("CAM A");
    MyTileVideo video;
    video.SetViewSize(320, 240);
    ASSERT_TRUE(video.StartRecvThread(sender->Url(), true));
    const TestFrame frame = MakeFrame(1280, 720, 1);
    ASSERT_TRUE(SendUntilTaken(*sender, video, frame.frame, 0));
    {
        wxCriticalSectionLocker hold(video.FrameLock());
        // 1280 x 720 is fitted into 320 x 240 by its width: a factor of 1/4 gives 320 x 180.
        EXPECT_EQ(video.Frames().PictureWidth(), 320);
        EXPECT_EQ(video.Frames().PictureHeight(), 180);
    }
    video.SetViewSize(1920, 1080);
    // At high bandwidth the next frame is converted at the new size.
    ASSERT_TRUE(SendUntilTaken(*sender, video, frame.frame, video.FrameSequence()));
    wxCriticalSectionLocker hold(video.FrameLock());
    // Filling 1920 x 1080 would take a factor of 1.5, so the picture stops at the image's own
    // size.
    EXPECT_EQ(video.Frames().PictureWidth(), 1280);
    EXPECT_EQ(video.Frames().PictureHeight(), 720);
}

// A camera of the simulator that dies and comes back on another port under its
// name, over the network runtime: the running tile follows it, a tile started
// anew with the first address finds it by name, and the loss in between is
// noticed once.
TEST_F(RecvThread, ACameraThatComesBackElsewhereIsFollowedByNameAndALongLossIsNoticedOnce)
{
    NdiConfig config;
    // A group of its own keeps this test from seeing sources of other runs on the same network.
    // The file hands the same settings to the camera, which runs as a separate process.
    config.group = UniqueGroup("follow");
    const TestNdiConfigFile file(config);
    Select(std::make_shared<NetNdiBackend>(config));
    const std::vector<std::string> options = {"--name", "SIM MOVE", "--size", "128x72", "--rate", "30"};
    auto camera = std::make_unique<SimulatedCamera>(file, options);
    // Kept as a copy, because the camera object is replaced later and the old address is still
    // needed to start the second tile.
    const std::string firstUrl = camera->Url();
    ASSERT_FALSE(firstUrl.empty());

    MyTileVideo video;
    ASSERT_TRUE(video.StartRecvThread(firstUrl, false, "SIM MOVE"));
    ASSERT_TRUE(WaitUntil([&] { return video.FrameSequence() > 2; }, 10s));
    // Killing the process gives the camera no chance to sign off, so the loss can only be noticed
    // by its silence.
    camera->Process().Kill();
    const auto lost = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return !m_log.Matching("No video from").empty(); }, 10s));
    // The 100 ms allow for the clock being read just after the kill.
    EXPECT_GT(Milliseconds(lost), double(NdiSourceTimeoutMs) - 100) << "not before the runtime drops it";
    EXPECT_EQ(m_log.Matching("No video from"),
              std::vector<wxString>{"No video from SIM MOVE (" + wxString(firstUrl) +
                                    ") for 3 s: the camera is lost on the network."});

    camera = std::make_unique<SimulatedCamera>(file, options);
    ASSERT_FALSE(camera->Url().empty());
    // On the same port the tile could go on with the old address, and following by name would not
    // be tested.
    ASSERT_NE(camera->Url(), firstUrl) << "the camera came back on another port";
    // Read after the camera is back, so the frames counted from here on are new ones.
    const uint64_t before = video.FrameSequence();
    EXPECT_TRUE(WaitUntil([&] { return video.FrameSequence() > before + 2; }, 10s)) << "the receiver followed";

    MyTileVideo retaken;
    ASSERT_TRUE(retaken.StartRecvThread(firstUrl, false, "SIM MOVE"));
    EXPECT_TRUE(WaitUntil([&] { return retaken.FrameSequence() > 2; }, 10s)) << "found by name";
    // The return and the second tile's search by the outdated address must not add another loss
    // line.
    EXPECT_EQ(m_log.Matching("No video from").size(), 1u);
}

} // namespace
