// The runtime's configuration file and where it is looked for.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <fstream>

#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NdiLog.h"

namespace {

uint32_t Ip(const char* text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return ntohl(a.s_addr);
}

class NdiConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        NdiSetLogHandler([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override { NdiSetLogHandler(nullptr); }
    std::vector<std::string> m_log;
};

TEST_F(NdiConfigTest, TheDefaultsLookOnlyAtLoopback)
{
    const NdiConfig config = NdiConfig::Load("/nonexistent/veldran/ndi.conf");
    EXPECT_TRUE(config.hosts.empty());
    EXPECT_TRUE(config.subnets.empty());
    EXPECT_EQ(config.group, "public");
    EXPECT_TRUE(m_log.empty());
}

TEST_F(NdiConfigTest, HostsSubnetsAndGroupAreReadAndBadLinesSkippedWithALogLine)
{
    const NdiConfig config = NdiConfig::Parse("# studio\n"
                                              "host = 10.231.5.2\n"
                                              "  host=10.231.6.2   # second\n"
                                              "subnet = 10.231.7.77/24\n"
                                              "group = studio-a\n"
                                              "host = camera.local\n"
                                              "subnet = 10.0.0.0/31\n"
                                              "subnet = 10.0.0.0\n"
                                              "colour = blue\n"
                                              "serial = /dev/pts/7\n"
                                              "serial = ttyUSB0\n"
                                              "serial=/tmp/bridge  # socat\n",
                                              "test.conf");
    EXPECT_EQ(config.hosts, (std::vector<uint32_t>{Ip("10.231.5.2"), Ip("10.231.6.2")}));
    ASSERT_EQ(config.subnets.size(), 1u);
    EXPECT_EQ(config.subnets[0].network, Ip("10.231.7.0"));
    EXPECT_EQ(config.subnets[0].Broadcast(), Ip("10.231.7.255"));
    EXPECT_EQ(config.group, "studio-a");
    EXPECT_EQ(config.serialDevices, (std::vector<std::string>{"/dev/pts/7", "/tmp/bridge"}));
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         "NDI configuration test.conf line 6: not an IPv4 address: camera.local",
                         "NDI configuration test.conf line 7: not an IPv4 subnet (a.b.c.d/8..30): 10.0.0.0/31",
                         "NDI configuration test.conf line 8: not an IPv4 subnet (a.b.c.d/8..30): 10.0.0.0",
                         "NDI configuration test.conf line 9: unknown setting: colour",
                         "NDI configuration test.conf line 11: a serial device is an absolute path: ttyUSB0",
                     }));
}

TEST_F(NdiConfigTest, TheFileIsNamedByTheEnvironmentElseFoundUnderTheConfigHome)
{
    setenv("VELDRAN_NDI_CONFIG", "/tmp/named.conf", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(NdiConfig::DefaultPath(), "/tmp/named.conf");
    unsetenv("VELDRAN_NDI_CONFIG");
    EXPECT_EQ(NdiConfig::DefaultPath(), "/tmp/xdg/veldran/ndi.conf");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(NdiConfig::DefaultPath(), "/tmp/home/.config/veldran/ndi.conf");
}

} // namespace
