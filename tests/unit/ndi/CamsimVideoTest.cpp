// The camera simulator's video option: the source is published at the VISCA
// address, shows the test pattern, takes control commands and logs PTZ
// requests in the simulator's traffic log. Also across network namespaces,
// where the runtime's configuration names the camera host or its subnet.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <fstream>

#include "CamsimProcess.h"
#include "support/ndi/NdiTestSupport.h"
#include "NetnsHosts.h"
#include "Platform/Ndi/NetNdiBackend.h"
#include "support/ndi/SimulatedCamera.h"
#include "TestPattern.h"

using namespace ndi_test;
using veldran::test::CamsimConfig;
using veldran::test::CamsimProcess;

namespace {

// Runs the simulator as a process of its own and looks at it through the library in this one. Both
// sides share the group in m_config: the simulator gets it from a file, this side from the
// NdiConfig given to Find. Receive and Frame then work on the one m_receiver.
class CamsimVideo : public testing::Test
{
protected:
    void SetUp() override { m_config.group = UniqueGroup("camsim"); }
    void TearDown() override
    {
        if (m_receiver)
            NDIlib_recv_destroy(m_receiver);
        NDIlib_destroy();
        NdiSelectBackend(nullptr);
    }

    // The simulator reads the same group from its configuration file.
    std::unique_ptr<CamsimProcess> Simulator(CamsimConfig c = CamsimConfig{})
    {
        m_file = std::make_unique<TestNdiConfigFile>(m_config);
        // Set before the start, so that the new process can inherit it; the 1 replaces a value
        // left by an earlier test. The fixture keeps the file because it must last beyond this
        // call.
        setenv("VELDRAN_NDI_CONFIG", m_file->Path().c_str(), 1);
        c.extraArgs = {"--video", "--video-size", "256x144", "--video-rate", "30"};
        std::string error;
        // The result may be null: ASSERT can't be used in a function that returns a value, so the
        // callers check it.
        auto sim = CamsimProcess::Start(c, &error);
        EXPECT_TRUE(sim) << error;
        return sim;
    }

    // Our side looks where `finder` config says; the source's URL, or empty.
    std::string Find(const NdiConfig& ours, const std::string& name, std::chrono::milliseconds timeout)
    {
        // Selects a new backend on each call, so a test that searches again first destroys its
        // receiver and shuts the library down.
        NdiSelectBackend(std::make_shared<NetNdiBackend>(ours));
        EXPECT_TRUE(NDIlib_initialize());
        NDIlib_find_instance_t finder = NDIlib_find_create_v2(nullptr);
        std::string url;
        for (const auto& [n, u] : WaitForSource(finder, name, timeout))
            if (n == name)
                url = u;
        NDIlib_find_destroy(finder);
        return url;
    }

    // Connects by address alone, without a name. m_receiver must be empty on entry, as it is
    // overwritten.
    void Receive(const std::string& url)
    {
        m_receiver = NDIlib_recv_create_v3(nullptr);
        NDIlib_source_t source;
        source.p_url_address = url.c_str();
        NDIlib_recv_connect(m_receiver, &source);
    }

    // Waits up to 3 seconds for one frame. Sound and metadata aren't asked for, and anything but
    // video, a time-out included, returns false with the outputs untouched. The values are taken
    // out before the frame goes back to the library.
    bool Frame(int* width, TestPatternReading* reading, int64_t* timestamp)
    {
        NDIlib_video_frame_v2_t f;
        if (NDIlib_recv_capture_v2(m_receiver, &f, nullptr, nullptr, 3000) != NDIlib_frame_type_video)
            return false;
        *width = f.xres;
        *reading = TestPattern::Read(f.p_data, f.xres, f.yres, size_t(f.line_stride_in_bytes));
        *timestamp = f.timestamp;
        NDIlib_recv_free_video_v2(m_receiver, &f);
        return true;
    }

    static bool LogHas(const CamsimProcess& sim, const std::string& fragment)
    {
        // Another process writes the log, so the file is opened and read anew on each try until
        // one line holds the whole fragment or the time is up.
        return WaitUntil(
            [&] {
                std::ifstream in(sim.LogPath());
                for (std::string line; std::getline(in, line);)
                    if (line.find(fragment) != std::string::npos)
                        return true;
                return false;
            },
            3s);
    }

    NdiConfig m_config;
    std::unique_ptr<TestNdiConfigFile> m_file;
    NDIlib_recv_instance_t m_receiver = nullptr;
};

TEST_F(CamsimVideo, TheSourceIsAtTheViscaAddressShowsThePatternAndLogsPtz)
{
    auto sim = Simulator();
    ASSERT_TRUE(sim);
    const std::string name = "CAMSIM " + sim->UdpAddress() + ":" + std::to_string(sim->UdpPort());
    const std::string url = Find(m_config, name, 5s);
    ASSERT_FALSE(url.empty());
    EXPECT_EQ(url.substr(0, url.rfind(':')), sim->UdpAddress());

    Receive(url);
    int width = 0;
    TestPatternReading reading;
    int64_t timestamp = 0;
    ASSERT_TRUE(Frame(&width, &reading, &timestamp));
    EXPECT_EQ(width, 256);
    EXPECT_TRUE(reading.cornersRight && reading.markerAtTop && reading.fieldsDiffer);
    // The counter is read from the picture and the timestamp from the frame's header, so equal
    // values tie the two together.
    EXPECT_EQ(int64_t(reading.counter), timestamp);

    EXPECT_TRUE(NDIlib_recv_ptz_pan_tilt_speed(m_receiver, -2.75f, 0.1f));
    EXPECT_TRUE(NDIlib_recv_ptz_focus(m_receiver, -0.35f));
    // The log shows a float with nine significant digits: 0.1f appears as 0.100000001, while -2.75
    // is exact in binary and stays as it is.
    EXPECT_TRUE(LogHas(*sim, "\"dir\":\"rx\",\"via\":\"ndi\",\"camera\":1,\"kind\":\"ptz\",\"ptz\":\"pan_tilt_speed\","
                             "\"pan\":-2.75,\"tilt\":0.100000001}"));
    EXPECT_TRUE(LogHas(*sim, "\"kind\":\"ptz\",\"ptz\":\"focus\",\"focus\":-0.349999994}"));

    EXPECT_EQ(sim->Control("video size 320x240"), "ok");
    bool resized = false;
    // Frames of the old size may still be on their way, so up to ten are taken.
    for (int i = 0; i < 10 && !resized && Frame(&width, &reading, &timestamp); ++i)
        resized = width == 320;
    EXPECT_TRUE(resized);
    EXPECT_EQ(sim->Control("video format interleaved"), "ok");
    EXPECT_EQ(sim->Control("video stop"), "ok");
    // A search with rfind from position 0 can only match at the start, so this asks whether the
    // answer begins with error.
    EXPECT_EQ(sim->Control("video size 1x1").rfind("error", 0), 0u);
}

TEST_F(CamsimVideo, ACameraHostInItsOwnNamespaceIsFoundOnlyWhereTheConfigurationLooks)
{
    if (const std::string why = veldran::test::NetnsHosts::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    veldran::test::NetnsHosts hosts;
    std::string error;
    ASSERT_TRUE(hosts.Up(1, veldran::test::OwnPrefix("vndi"), &error, 231)) << error;
    const veldran::test::NetnsHost& host = hosts.Hosts()[0];
    CamsimConfig c;
    c.netns = host.netns;
    c.address = host.address;
    c.port = 52381;
    auto sim = Simulator(c);
    ASSERT_TRUE(sim);
    const std::string name = "CAMSIM " + host.address + ":52381";

    // Loopback only, the default: not found over three query rounds.
    EXPECT_TRUE(Find(m_config, name, 3s).empty());
    NDIlib_destroy();

    NdiConfig byHost = m_config;
    NdiConfig::Subnet subnet;
    byHost.hosts.push_back(ntohl(inet_addr(host.address.c_str())));
    const std::string url = Find(byHost, name, 5s);
    ASSERT_EQ(url, host.address + url.substr(url.rfind(':')));
    Receive(url);
    int width = 0;
    TestPatternReading reading;
    int64_t timestamp = 0;
    ASSERT_TRUE(Frame(&width, &reading, &timestamp));
    EXPECT_TRUE(reading.cornersRight);
    // Destroyed before the library is, and set to null so that TearDown doesn't destroy it again.
    NDIlib_recv_destroy(m_receiver);
    m_receiver = nullptr;
    NDIlib_destroy();

    NdiConfig bySubnet = m_config;
    // The mask clears the last byte to match the 24-bit prefix: 0x7F000001 would become
    // 0x7F000000.
    subnet.network = ntohl(inet_addr(host.address.c_str())) & 0xFFFFFF00u;
    subnet.prefix = 24;
    bySubnet.subnets.push_back(subnet);
    EXPECT_EQ(Find(bySubnet, name, 5s), url);
}

} // namespace
