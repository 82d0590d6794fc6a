// The simulator's video, received over the network runtime from a separate
// camvideo process, as the program's receive thread will get it.
#include <gtest/gtest.h>

#include "support/ndi/NdiTestSupport.h"
#include "Platform/Ndi/NetNdiBackend.h"
#include "support/ndi/SimulatedCamera.h"
#include "TestPattern.h"

using namespace ndi_test;

namespace {

// Runs the simulator as a process of its own and receives from it through the library calls. Both
// sides work from the same configuration, the simulator by way of the file, so they share a group
// that no other test uses and find each other by discovery.
class SimulatorVideo : public testing::Test
{
protected:
    void SetUp() override
    {
        m_config.group = UniqueGroup("sim");
        // The group has to be set before this, because the file and the backend are both made from
        // the configuration.
        m_file = std::make_unique<TestNdiConfigFile>(m_config);
        NdiSelectBackend(std::make_shared<NetNdiBackend>(m_config));
        ASSERT_TRUE(NDIlib_initialize());
    }
    void TearDown() override
    {
        // Runs even when an ASSERT has ended the test early, so receivers are freed from this list
        // rather than in the tests. They must go before the library does.
        for (NDIlib_recv_instance_t r : m_receivers)
            NDIlib_recv_destroy(r);
        NDIlib_destroy();
        NdiSelectBackend(nullptr);
    }

    // The caller owns the process. Held in a local of the test, it ends before TearDown destroys
    // the receivers.
    std::unique_ptr<SimulatedCamera> Camera(const std::string& name, const std::string& size)
    {
        auto camera = std::make_unique<SimulatedCamera>(
            *m_file, std::vector<std::string>{"--name", name, "--size", size, "--rate", "60"});
        EXPECT_FALSE(camera->Url().empty());
        return camera;
    }

    // Found by discovery, as the receive thread does it.
    NDIlib_recv_instance_t Receive(const std::string& name, NDIlib_recv_bandwidth_e bandwidth)
    {
        NDIlib_find_create_t settings;
        settings.show_local_sources = true;
        NDIlib_find_instance_t finder = NDIlib_find_create_v2(&settings);
        NDIlib_recv_create_v3_t recv;
        recv.bandwidth = bandwidth;
        NDIlib_recv_instance_t receiver = NDIlib_recv_create_v3(&recv);
        m_receivers.push_back(receiver);
        uint32_t count = 0;
        // Waits up to five seconds for the name to appear. If it doesn't, the receiver is returned
        // unconnected and the caller's first Next() fails.
        WaitForSource(finder, name, 5s);
        const NDIlib_source_t* sources = NDIlib_find_get_current_sources(finder, &count);
        for (uint32_t i = 0; i < count; ++i)
            if (name == sources[i].p_ndi_name)
                NDIlib_recv_connect(receiver, &sources[i]);
        // The source list belongs to the finder, so the finder is destroyed only after the
        // connect.
        NDIlib_find_destroy(finder);
        return receiver;
    }

    // What is kept of a frame once it has been freed. The -1 values match no real format or
    // timestamp, so a field that was never filled in can't pass for a received one.
    struct Seen
    {
        int width = 0, height = 0;
        int format = -1;
        TestPatternReading reading;
        int64_t timestamp = -1;
    };
    // False on a timeout or on anything other than video; the previous contents of seen are then
    // left as they were.
    static bool Next(NDIlib_recv_instance_t receiver, Seen* seen, uint32_t timeoutMs = 3000)
    {
        NDIlib_video_frame_v2_t frame;
        if (NDIlib_recv_capture_v2(receiver, &frame, nullptr, nullptr, timeoutMs) != NDIlib_frame_type_video)
            return false;
        seen->width = frame.xres;
        seen->height = frame.yres;
        seen->format = frame.frame_format_type;
        seen->timestamp = frame.timestamp;
        // The pattern is read from the frame's own memory, so this has to come before the free.
        seen->reading = TestPattern::Read(frame.p_data, frame.xres, frame.yres, size_t(frame.line_stride_in_bytes));
        NDIlib_recv_free_video_v2(receiver, &frame);
        return true;
    }

    NdiConfig m_config;
    std::unique_ptr<TestNdiConfigFile> m_file;
    std::vector<NDIlib_recv_instance_t> m_receivers;
};

TEST_F(SimulatorVideo, ThePatternReadsBackAtBothBandwidthsWithTheCounterAdvancing)
{
    auto camera = Camera("SIM A", "640x360");
    // One simulator serves both receivers, as the first stays connected until TearDown. The lowest
    // bandwidth halves each side: 640x360 becomes 320x180.
    for (auto [bandwidth, w, h] : {std::tuple{NDIlib_recv_bandwidth_highest, 640, 360},
                                   std::tuple{NDIlib_recv_bandwidth_lowest, 320, 180}})
    {
        NDIlib_recv_instance_t receiver = Receive("SIM A", bandwidth);
        int64_t last = -1;
        for (int i = 0; i < 5; ++i)
        {
            Seen seen;
            ASSERT_TRUE(Next(receiver, &seen)) << "bandwidth " << bandwidth;
            EXPECT_EQ(seen.width, w);
            EXPECT_EQ(seen.height, h);
            EXPECT_TRUE(seen.reading.cornersRight);
            EXPECT_TRUE(seen.reading.markerAtTop);
            EXPECT_TRUE(seen.reading.fieldsDiffer);
            // The same number travels in the header and in the picture, so a difference would mean
            // the pixels of one frame came with the header of another.
            EXPECT_EQ(int64_t(seen.reading.counter), seen.timestamp) << "the counter in the pixels";
            // Greater, not greater by one: a receiver may miss frames in between.
            EXPECT_GT(seen.timestamp, last);
            last = seen.timestamp;
        }
    }
}

TEST_F(SimulatorVideo, ASizeChangeMidStreamArrivesAsAFrameOfTheNewSize)
{
    auto camera = Camera("SIM B", "640x360");
    NDIlib_recv_instance_t receiver = Receive("SIM B", NDIlib_recv_bandwidth_highest);
    Seen seen;
    ASSERT_TRUE(Next(receiver, &seen));
    ASSERT_EQ(seen.width, 640);
    ASSERT_EQ(camera->Control("video size 320x240"), "ok");
    bool resized = false;
    // Frames of the old size may still be on their way, so up to ten are looked at. The flag is
    // tested before Next(), which leaves the resized frame in seen for the checks below.
    for (int i = 0; i < 10 && !resized && Next(receiver, &seen); ++i)
        resized = seen.width == 320 && seen.height == 240;
    EXPECT_TRUE(resized);
    EXPECT_TRUE(seen.reading.cornersRight);
    EXPECT_EQ(int64_t(seen.reading.counter), seen.timestamp);
}

TEST_F(SimulatorVideo, TheFrameFormatSwitchesAndTheVideoStopsAndStarts)
{
    auto camera = Camera("SIM C", "256x144");
    NDIlib_recv_instance_t receiver = Receive("SIM C", NDIlib_recv_bandwidth_highest);
    Seen seen;
    ASSERT_TRUE(Next(receiver, &seen));
    EXPECT_EQ(seen.format, NDIlib_frame_format_type_progressive);
    // The numbers are the library's frame format values. Progressive, 1, is missing because the
    // stream starts with it.
    for (auto [name, value] : {std::pair{"interleaved", 0}, std::pair{"field0", 2}, std::pair{"field1", 3}})
    {
        ASSERT_EQ(camera->Control(std::string("video format ") + name), "ok");
        bool switched = false;
        for (int i = 0; i < 10 && !switched && Next(receiver, &seen); ++i)
            switched = seen.format == value;
        EXPECT_TRUE(switched) << name;
    }
    ASSERT_EQ(camera->Control("video stop"), "ok");
    // At 60 frames a second one is due about every 17 ms, so a gap of 300 ms means the stream has
    // run dry. Only then does the longer silence below prove the stop.
    while (Next(receiver, &seen, 300))
    {
    } // what was under way when it stopped
    EXPECT_FALSE(Next(receiver, &seen, 500));
    ASSERT_EQ(camera->Control("video start"), "ok");
    EXPECT_TRUE(Next(receiver, &seen));
    EXPECT_EQ(camera->Control("video size 10x10"), "error: frame size must be 128x72 to 8192x8192");
}

TEST_F(SimulatorVideo, PtzRequestsReachTheSimulatorLogWithTheirRawValues)
{
    auto camera = Camera("SIM D", "256x144");
    NDIlib_recv_instance_t receiver = Receive("SIM D", NDIlib_recv_bandwidth_lowest);
    Seen seen;
    // A received frame proves that the connection is up, without which the requests below would
    // return false.
    ASSERT_TRUE(Next(receiver, &seen));
    EXPECT_TRUE(NDIlib_recv_ptz_pan_tilt_speed(receiver, -2.75f, 0.1f));
    EXPECT_TRUE(NDIlib_recv_ptz_zoom_speed(receiver, 0.5f));
    EXPECT_TRUE(NDIlib_recv_ptz_focus(receiver, -0.35f));
    auto logged = [&](const std::string& fragment) {
        return !camera->Process()
                    .WaitForLine([&](const std::string& l) { return l.find(fragment) != std::string::npos; }, 3s)
                    .empty();
    };
    // The pan of -2.75 must arrive unclamped. It is exact in binary, while 0.1f is not and shows
    // as 0.100000001 when printed with nine digits.
    EXPECT_TRUE(logged("\"source\":\"SIM D\",\"ptz\":\"pan_tilt_speed\",\"pan\":-2.75,\"tilt\":0.100000001}"));
    EXPECT_TRUE(logged("\"ptz\":\"zoom_speed\",\"zoom\":0.5}"));
    EXPECT_TRUE(logged("\"ptz\":\"focus\",\"focus\":-0.349999994}"));

    camera->Process().Stop();
    // A request may still be accepted until the runtime notices that the peer is gone, so this
    // repeats until one is refused.
    EXPECT_TRUE(WaitUntil([&] { return !NDIlib_recv_ptz_zoom_speed(receiver, 0.0f); }, 10s));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(NDIlib_recv_ptz_pan_tilt_speed(receiver, 0.0f, 0.0f));
    // With the connection lost a request has to fail at once, not hold up the caller while it
    // waits for a reconnect.
    EXPECT_LT(Milliseconds(start), 500);
}

TEST_F(SimulatorVideo, ASimulatorThatDiesWithoutAWordDropsOutAfterAFewSeconds)
{
    auto camera = Camera("SIM E", "128x72");
    NDIlib_find_instance_t finder = NDIlib_find_create_v2(nullptr);
    ASSERT_FALSE(WaitForSource(finder, "SIM E", 5s).empty());
    // Killed rather than stopped, so the simulator gets no chance to announce its end and only its
    // silence can give it away.
    camera->Process().Kill();
    const auto killed = std::chrono::steady_clock::now();
    // Starts at 1 so that the loop runs; the real count is read inside it.
    uint32_t count = 1;
    while (count > 0 && Milliseconds(killed) < 10000)
    {
        // Returns early on a change and after a second otherwise. The list is read either way, so
        // a missed change only costs another turn.
        NDIlib_find_wait_for_sources(finder, 1000);
        NDIlib_find_get_current_sources(finder, &count);
    }
    EXPECT_EQ(count, 0u);
    const double took = Milliseconds(killed);
    // Dropping out too soon would be wrong as well: a source that misses one query must stay
    // listed.
    EXPECT_GT(took, 2000) << "a responder is given a few missed queries";
    EXPECT_LT(took, 6000);
    NDIlib_find_destroy(finder);
}

} // namespace
