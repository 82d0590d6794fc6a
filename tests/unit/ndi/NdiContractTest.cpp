// The behaviour the program relies on, checked against both back ends.
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "support/ndi/NdiTestSupport.h"
#include "Platform/Ndi/NdiBackend.h"
#include "Platform/Ndi/NdiRuntime.h"

using namespace ndi_test;

namespace {

// CPU time of all threads of the process together, not wall time: 1 s and 500000000 ns give 1500.
// A thread that spins in the background shows up here as well.
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Keeps the calls in the order of arrival. The lock lets the sender's callback add one on another
// thread while the test polls, and Calls returns a copy so that the caller reads it without the
// lock.
class PtzRecorder
{
public:
    void operator()(const NdiPtzCall& call)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back(call);
    }
    std::vector<NdiPtzCall> Calls()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_calls;
    }

private:
    std::mutex m_lock;
    std::vector<NdiPtzCall> m_calls;
};

// Runs each test once for each named pair of back ends. The NDIlib functions go to the local one,
// while Publish makes its senders with the peer.
class NdiContract : public testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        m_backends = MakeBackends(GetParam());
        // The back end is selected before the library is initialised and, in TearDown, deselected
        // only after it is destroyed, so that both calls reach the same one. Senders held by a
        // test body are gone by then.
        NdiSelectBackend(m_backends.local);
        ASSERT_TRUE(NDIlib_initialize());
    }
    void TearDown() override
    {
        NDIlib_destroy();
        NdiSelectBackend(nullptr);
    }

    // The callback keeps the bare pointer, so the recorder must outlive the sender; a test
    // declares it first. A port is passed only where a sender has to return under its old address.
    std::unique_ptr<NdiSender> Publish(const std::string& name, PtzRecorder* ptz = nullptr, uint16_t port = 0)
    {
        NdiSenderSettings settings;
        settings.name = name;
        settings.port = port;
        if (ptz)
            settings.onPtz = [ptz](const NdiPtzCall& c) { (*ptz)(c); };
        return m_backends.peer->CreateSender(settings);
    }

    // By default the finder hides sources of its own process. The caller must destroy what this
    // and Receiver return.
    NDIlib_find_instance_t Finder(bool showLocal = false)
    {
        NDIlib_find_create_t settings;
        settings.show_local_sources = showLocal;
        return NDIlib_find_create_v2(&settings);
    }

    NDIlib_recv_instance_t Receiver(NDIlib_recv_bandwidth_e bandwidth = NDIlib_recv_bandwidth_highest)
    {
        NDIlib_recv_create_v3_t settings;
        settings.bandwidth = bandwidth;
        return NDIlib_recv_create_v3(&settings);
    }

    static void Connect(NDIlib_recv_instance_t receiver, const std::string& url)
    {
        // A copy that dies right away: the receiver must keep its own.
        std::string name = "copy", address = url;
        NDIlib_source_t source;
        source.p_ndi_name = name.c_str();
        source.p_url_address = address.c_str();
        NDIlib_recv_connect(receiver, &source);
        // Same length, so the characters are overwritten in place: a receiver that kept the
        // pointer would see only x from here on.
        address.assign(address.size(), 'x');
    }

    // Captures until a frame with timestamp n arrives; its record stays lent.
    static bool CaptureFrame(NDIlib_recv_instance_t receiver, NdiSender& sender, int w, int h, int64_t n,
                             NDIlib_video_frame_v2_t* out)
    {
        // Each row carries 12 bytes of padding. At a width of 64 the sender's stride is 268 bytes,
        // while the receiver is expected to deliver 256, so a copy that ignored either stride
        // would show.
        const TestFrame t = MakeFrame(w, h, n, w * 4 + 12);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline)
        {
            // Sent again in each round, as a frame sent before the connection stands may reach
            // nobody.
            sender.SendVideo(t.frame);
            if (NDIlib_recv_capture_v2(receiver, out, nullptr, nullptr, 50) != NDIlib_frame_type_video)
                continue;
            if (out->timestamp == n)
                return true;
            // Only a frame that is not the wanted one is returned here. After true, the caller has
            // to free the one in out.
            NDIlib_recv_free_video_v2(receiver, out);
        }
        return false;
    }

    BackendPair m_backends;
};

// SetUp has initialised already, so these are the second and third calls, matched by the single
// destroy in TearDown.
TEST_P(NdiContract, InitialiseMayBeCalledAgainAndAgain)
{
    EXPECT_TRUE(NDIlib_initialize());
    EXPECT_TRUE(NDIlib_initialize());
    NDIlib_find_instance_t finder = Finder();
    EXPECT_NE(finder, nullptr);
    NDIlib_find_destroy(finder);
}

TEST_P(NdiContract, WaitIsFalseAtTheTimeOutWhenNothingChanged)
{
    NDIlib_find_instance_t finder = Finder();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(NDIlib_find_wait_for_sources(finder, 400));
    const double took = Milliseconds(start);
    // 10 ms below the time-out allows for clock rounding; the generous upper bound allows for a
    // busy machine.
    EXPECT_GE(took, 390);
    EXPECT_LT(took, 1000);
    NDIlib_find_destroy(finder);
}

TEST_P(NdiContract, WaitIsTrueSoonAfterAChangeAndTheSnapshotLastsUntilTheNextFetch)
{
    // The finder exists before the source, so that the appearance counts as a change to wait for.
    NDIlib_find_instance_t finder = Finder();
    auto a = Publish("Cam A");
    ASSERT_TRUE(a);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(NDIlib_find_wait_for_sources(finder, 5000));
    EXPECT_LT(Milliseconds(start), 1500);

    uint32_t count = 0;
    // The array belongs to the finder, and the test reads it again after the next change to show
    // that only a fetch may replace it. It is not used after WaitForSource further down.
    const NDIlib_source_t* first = NDIlib_find_get_current_sources(finder, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(first[0].p_ndi_name, "Cam A");
    EXPECT_EQ(first[0].p_url_address, a->Url());
    EXPECT_FALSE(NDIlib_find_wait_for_sources(finder, 200)) << "nothing changed since the fetch";

    auto b = Publish("Cam B");
    EXPECT_TRUE(NDIlib_find_wait_for_sources(finder, 5000));
    EXPECT_STREQ(first[0].p_ndi_name, "Cam A") << "still valid before the next fetch";
    EXPECT_EQ(WaitForSource(finder, "Cam B", 3s).size(), 2u);
    NDIlib_find_destroy(finder);
}

TEST_P(NdiContract, OnlyTheProcessOwnSourcesAreHiddenFromAFinderThatHidesLocalOnes)
{
    NdiSenderSettings mine;
    mine.name = "Mine";
    // Made by the local back end, the one the finders use, and so the process's own source; the
    // other comes from the peer.
    auto own = m_backends.local->CreateSender(mine);
    auto theirs = Publish("Theirs");
    ASSERT_TRUE(own && theirs);

    NDIlib_find_instance_t all = Finder(true);
    ASSERT_FALSE(WaitForSource(all, "Mine", 3s).empty());
    EXPECT_EQ(WaitForSource(all, "Theirs", 3s).size(), 2u);
    NDIlib_find_destroy(all);

    NDIlib_find_instance_t others = Finder(false);
    // Waiting for the foreign source first shows that discovery works; a list of one then means
    // that the own source was hidden.
    const auto shown = WaitForSource(others, "Theirs", 3s);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Theirs");
    NDIlib_find_destroy(others);
}

TEST_P(NdiContract, SeveralFindersOnSeveralThreads)
{
    auto cam = Publish("Shared");
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    // Each thread has a finder of its own. The captured locals stay valid because the threads are
    // joined in this scope.
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] {
            NDIlib_find_instance_t finder = Finder();
            if (!WaitForSource(finder, "Shared", 4s).empty())
                ++found;
            NDIlib_find_destroy(finder);
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(found, 3);
}

TEST_P(NdiContract, AVanishedSourceDropsOut)
{
    NDIlib_find_instance_t finder = Finder();
    auto cam = Publish("Leaving");
    ASSERT_FALSE(WaitForSource(finder, "Leaving", 3s).empty());
    cam.reset();
    EXPECT_TRUE(NDIlib_find_wait_for_sources(finder, 5000));
    // Starts at 1 so that the 0 expected below must have been written by the call.
    uint32_t count = 1;
    NDIlib_find_get_current_sources(finder, &count);
    EXPECT_EQ(count, 0u);
    NDIlib_find_destroy(finder);
}

TEST_P(NdiContract, FramesArrivePackedWithTheirStrideAtTheHighestBandwidth)
{
    auto cam = Publish("Frames");
    NDIlib_recv_instance_t receiver = Receiver();
    Connect(receiver, cam->Url());
    NDIlib_video_frame_v2_t frame;
    ASSERT_TRUE(CaptureFrame(receiver, *cam, 64, 36, 7, &frame));
    EXPECT_EQ(frame.xres, 64);
    EXPECT_EQ(frame.yres, 36);
    EXPECT_EQ(frame.line_stride_in_bytes, 64 * 4);
    EXPECT_EQ(frame.FourCC, NDIlib_FourCC_type_RGBX);
    EXPECT_EQ(frame.frame_format_type, NDIlib_frame_format_type_progressive);
    // Differences are counted and checked once, since a wrong stride would otherwise print up to
    // 2304 failures, one for each pixel.
    int wrong = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x)
        {
            uint32_t p;
            std::memcpy(&p, frame.p_data + y * 256 + x * 4, 4);
            wrong += p != PixelOf(x, y, 7);
        }
    EXPECT_EQ(wrong, 0);
    NDIlib_recv_free_video_v2(receiver, &frame);
    NDIlib_recv_destroy(receiver);
}

TEST_P(NdiContract, TheLowestBandwidthGivesAHalfSizeProxyThatKeepsTheFields)
{
    auto cam = Publish("Proxy");
    NDIlib_recv_instance_t receiver = Receiver(NDIlib_recv_bandwidth_lowest);
    Connect(receiver, cam->Url());
    NDIlib_video_frame_v2_t frame;
    ASSERT_TRUE(CaptureFrame(receiver, *cam, 64, 36, 3, &frame));
    ASSERT_EQ(frame.xres, 32);
    ASSERT_EQ(frame.yres, 18);
    EXPECT_EQ(frame.line_stride_in_bytes, 32 * 4);
    // Rows 0, 1, 4, 5, 8, 9 ... of the source: even rows stay even.
    for (int y : {0, 1, 2, 3, 17})
        for (int x : {0, 1, 31})
        {
            uint32_t p;
            std::memcpy(&p, frame.p_data + y * 128 + x * 4, 4);
            // Pairs of rows are kept and the next pair is skipped, with every second column: row 3
            // comes from 4 * 1 + 1 = 5, row 17 from 4 * 8 + 1 = 33, and column 31 from 62.
            EXPECT_EQ(p, PixelOf(2 * x, 4 * (y / 2) + y % 2, 3)) << x << "," << y;
        }
    NDIlib_recv_free_video_v2(receiver, &frame);
    NDIlib_recv_destroy(receiver);
}

TEST_P(NdiContract, CaptureWaitsItsTimeOutWithoutBusyLoopingWhileDisconnected)
{
    NDIlib_recv_instance_t receiver = Receiver();
    Connect(receiver, "127.0.0.1:1"); // nobody listens there
    NDIlib_video_frame_v2_t frame;
    const double cpuBefore = ProcessCpuMs();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 500), NDIlib_frame_type_none);
    EXPECT_EQ(NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, 500), NDIlib_frame_type_none);
    // Covers both captures of 500 ms, so each has to wait its full time although there is no
    // connection.
    const double took = Milliseconds(start);
    EXPECT_GE(took, 990);
    EXPECT_LT(took, 2000);
    EXPECT_LT(ProcessCpuMs() - cpuBefore, 300) << "a second of waiting should cost almost no CPU";
    NDIlib_recv_destroy(receiver);
}

TEST_P(NdiContract, AReceiverKeepsOnlyTheNewestTwoFrames)
{
    auto cam = Publish("Queue");
    std::unique_ptr<NdiReceiver> receiver = m_backends.local->CreateReceiver(NDIlib_recv_bandwidth_highest);
    receiver->Connect("Queue", cam->Url());
    // Frame 1 proves that the connection stands, so the frames sent next are not lost to a
    // receiver still connecting.
    ASSERT_TRUE(PumpUntilReceived(*cam, *receiver, 32, 16, 1, 5s));
    for (int64_t n = 2; n <= 10; ++n)
        cam->SendVideo(MakeFrame(32, 16, n).frame);
    // The queue is read only after frame 10 has arrived; reading earlier would empty it in between
    // and hide how many frames it keeps.
    ASSERT_TRUE(WaitUntil([&] { return receiver->Frames().NewestTimestamp() == 10; }, 5s));
    std::vector<int64_t> got;
    NDIlib_video_frame_v2_t frame;
    while (receiver->Frames().Capture(&frame, 100))
    {
        got.push_back(frame.timestamp);
        receiver->Frames().Release(&frame);
    }
    // An assertion, because back() below must not be called on an empty list.
    ASSERT_FALSE(got.empty());
    EXPECT_LE(got.size(), 2u);
    EXPECT_EQ(got.back(), 10);
    if (got.size() == 2)
    {
        EXPECT_LT(got[0], got[1]);
    }
}

TEST_P(NdiContract, AReceiverReconnectsAfterTheSenderWentAndCameBack)
{
    auto first = Publish("Again");
    NDIlib_recv_instance_t receiver = Receiver();
    Connect(receiver, first->Url());
    NDIlib_video_frame_v2_t frame;
    ASSERT_TRUE(CaptureFrame(receiver, *first, 16, 16, 1, &frame));
    NDIlib_recv_free_video_v2(receiver, &frame);
    const std::string url = first->Url();
    // The port is what follows the last colon of the address. The first sender has to be gone
    // before the second one can take it over.
    const uint16_t port = uint16_t(std::stoi(url.substr(url.rfind(':') + 1)));
    first.reset();
    auto second = Publish("Again", nullptr, port);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->Url(), url);
    // Connect is not called again, so the receiver must find the new sender by itself. Timestamp 2
    // tells its frame from any left over from the first.
    EXPECT_TRUE(CaptureFrame(receiver, *second, 16, 16, 2, &frame));
    NDIlib_recv_free_video_v2(receiver, &frame);
    NDIlib_recv_destroy(receiver);
}

TEST_P(NdiContract, PtzRequestsReachTheSenderWithTheirRawValues)
{
    PtzRecorder ptz;
    auto cam = Publish("Ptz", &ptz);
    NDIlib_recv_instance_t receiver = Receiver();
    Connect(receiver, cam->Url());
    NDIlib_video_frame_v2_t frame;
    // A captured frame shows that the connection is up before the requests are sent.
    ASSERT_TRUE(CaptureFrame(receiver, *cam, 16, 16, 1, &frame));
    NDIlib_recv_free_video_v2(receiver, &frame);

    EXPECT_TRUE(NDIlib_recv_ptz_pan_tilt_speed(receiver, -2.75f, 1.5e-3f)); // beyond -1..1 on purpose
    EXPECT_TRUE(NDIlib_recv_ptz_zoom_speed(receiver, -1.0f));
    EXPECT_TRUE(NDIlib_recv_ptz_focus(receiver, 0.33333334f));
    EXPECT_TRUE(NDIlib_recv_ptz_pan_tilt_speed(receiver, 0.0f, 0.0f));
    ASSERT_TRUE(WaitUntil([&] { return ptz.Calls().size() == 4; }, 10s));
    // Compared exactly and in order: the values must arrive neither clamped nor rounded. Zoom and
    // focus carry one value, so their second is 0.
    const std::vector<NdiPtzCall> want = {{NdiPtzCall::kPanTiltSpeed, -2.75f, 1.5e-3f},
                                          {NdiPtzCall::kZoomSpeed, -1.0f, 0.0f},
                                          {NdiPtzCall::kFocus, 0.33333334f, 0.0f},
                                          {NdiPtzCall::kPanTiltSpeed, 0.0f, 0.0f}};
    EXPECT_EQ(ptz.Calls(), want);
    NDIlib_recv_destroy(receiver);
}

TEST_P(NdiContract, PtzWithTheConnectionGoneReturnsAtOnce)
{
    auto cam = Publish("Gone");
    NDIlib_recv_instance_t receiver = Receiver();
    Connect(receiver, cam->Url());
    NDIlib_video_frame_v2_t frame;
    ASSERT_TRUE(CaptureFrame(receiver, *cam, 16, 16, 1, &frame));
    NDIlib_recv_free_video_v2(receiver, &frame);
    cam.reset();

    double slowest = 0;
    // The loss may be noticed with a delay, so requests are repeated until one is refused. Each is
    // timed, including those still accepted, as none may block the caller.
    const bool refused = WaitUntil(
        [&] {
            const auto start = std::chrono::steady_clock::now();
            const bool sent = NDIlib_recv_ptz_pan_tilt_speed(receiver, 1.0f, 1.0f);
            slowest = std::max(slowest, Milliseconds(start));
            return !sent;
        },
        3s);
    EXPECT_TRUE(refused) << "the receiver must notice the loss";
    EXPECT_LT(slowest, 500);
    // Once the loss is known, the other two kinds of request must be refused as well, without
    // waiting for a reconnection.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(NDIlib_recv_ptz_zoom_speed(receiver, 0.5f));
    EXPECT_FALSE(NDIlib_recv_ptz_focus(receiver, 0.5f));
    EXPECT_LT(Milliseconds(start), 500);
    NDIlib_recv_destroy(receiver);
}

TEST_P(NdiContract, UnsupportedSettingsGiveNoObject)
{
    // Only one field differs from its default in each case, so the null result can be put down to
    // that field.
    NDIlib_recv_create_v3_t recv;
    recv.color_format = static_cast<NDIlib_recv_color_format_e>(0);
    EXPECT_EQ(NDIlib_recv_create_v3(&recv), nullptr);
    NDIlib_find_create_t find;
    find.p_groups = "studio";
    EXPECT_EQ(NDIlib_find_create_v2(&find), nullptr);
}

// The last argument names each run after its back end, as in /fake or /network, instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(Backends, NdiContract, testing::Values("fake", "network"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
