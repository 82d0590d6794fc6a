// The discovery queries of a long host list: bounded and spread over the
// second, seen by a socket in the place of a responder. Every host lies in
// 127.0.0.0/8, so nothing leaves the machine. Each test runs in a network
// namespace of its own, so no other test's responder holds a discovery port
// it listens on: what one round asks, and how soon a new source is listed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NdiDiscoveryClient.h"
#include "Platform/Ndi/NdiDiscoveryResponder.h"
#include "Platform/Ndi/NdiLog.h"
#include "Platform/Ndi/NdiWire.h"
#include "PrivateNetwork.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(NdiQueryPacing, TenThousandHostsAreQueriedAsTheFirst256SpreadOverTheSecond)
{
    std::vector<std::string> log;
    NdiSetLogHandler([&](const std::string& line) { log.push_back(line); });
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "host = 127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1) + "\n";
    const NdiConfig config = NdiConfig::Parse(text, "pacing.conf");
    NdiSetLogHandler(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"NDI configuration pacing.conf: 10000 hosts listed, the first 256 kept"}));

    veldran::test::PrivateNetwork net;
    if (!net.Ok())
        GTEST_SKIP() << net.Error();
    // A responder's place: the first free discovery port; the address each query went to.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    const int on = 1;
    setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    bool bound = false;
    for (int i = 0; i < NdiWire::kDiscoveryPorts && !bound; ++i)
    {
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(uint16_t(NdiWire::kDiscoveryFirstPort + i));
        bound = bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
    }
    ASSERT_TRUE(bound);

    std::vector<Clock::duration> arrivals;
    std::vector<uint32_t> hosts;
    // When each host was asked; the run ends once every kept host was asked twice.
    std::map<uint32_t, std::vector<Clock::duration>> askedAt;
    size_t askedTwice = 0;
    {
        NdiDiscoveryClient client(config);
        const auto start = Clock::now();
        // Only a hang ends it here.
        const auto end = start + std::chrono::seconds(20);
        while (Clock::now() < end && askedTwice < NdiConfig::kMaxHosts)
        {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            unsigned char buffer[2048];
            char control[256];
            iovec io{buffer, sizeof buffer};
            msghdr message{};
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            if (recvmsg(fd, &message, 0) < 0)
                continue;
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                {
                    const in_pktinfo* info = reinterpret_cast<const in_pktinfo*>(CMSG_DATA(c));
                    const uint32_t to = ntohl(info->ipi_addr.s_addr);
                    // Only this client's hosts: other tests' clients query 127.0.0.1.
                    if ((to >> 16) == ((127u << 8) | 1u))
                    {
                        arrivals.push_back(Clock::now() - start);
                        hosts.push_back(to);
                        std::vector<Clock::duration>& times = askedAt[to];
                        times.push_back(arrivals.back());
                        askedTwice += times.size() == 2;
                    }
                }
        }
    }
    close(fd);

    // One query a second to each kept host, no more.
    std::vector<uint32_t> distinct = hosts;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), NdiConfig::kMaxHosts);
    EXPECT_EQ(askedTwice, NdiConfig::kMaxHosts) << "a second round for every host";
    // However late a loaded machine runs a round, never sooner than a round apart.
    const auto round = std::chrono::milliseconds(NdiDiscoveryClient::kQueryIntervalMs - 2 * NdiDiscoveryClient::kTickMs);
    for (const auto& [host, times] : askedAt)
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1], round) << "host " << (host & 0xffff) << ", query " << i;
    // Spread: no tenth of a second carries much more than a tenth of them.
    const auto last = arrivals.empty() ? Clock::duration() : arrivals.back();
    for (auto from = std::chrono::milliseconds(0); from < last; from += std::chrono::milliseconds(100))
    {
        const auto inWindow = std::count_if(arrivals.begin(), arrivals.end(), [&](Clock::duration t) {
            return t >= from && t < from + std::chrono::milliseconds(100);
        });
        EXPECT_LE(inWindow, 60) << "at " << from.count() << " ms";
    }
}

TEST(NdiQueryPacing, WithOnlyLoopbackARoundAsksTheLowPortsAndAThirdOfTheRestEachOnce)
{
    veldran::test::PrivateNetwork net;
    if (!net.Ok())
        GTEST_SKIP() << net.Error();
    // Every discovery port held by a socket that never answers.
    std::vector<NdiSocket> ports;
    std::vector<pollfd> polled;
    for (int i = 0; i < NdiWire::kDiscoveryPorts; ++i)
    {
        ports.push_back(NdiDiscoveryResponder::BindFreePort());
        ASSERT_TRUE(ports.back().Valid());
        polled.push_back({ports.back().Fd(), POLLIN, 0});
    }

    std::vector<int> asked(NdiWire::kDiscoveryPorts, 0);
    int total = 0;
    {
        NdiDiscoveryClient client{NdiConfig()};
        // One round from its first query; the next one's come a round after it.
        Clock::time_point end = Clock::time_point::max();
        while (Clock::now() < end)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (poll(polled.data(), polled.size(), int(std::min<long long>(left, 3000))) <= 0)
                break;
            if (end == Clock::time_point::max())
                end = Clock::now() + std::chrono::milliseconds(NdiDiscoveryClient::kQueryIntervalMs -
                                                               2 * NdiDiscoveryClient::kTickMs);
            for (size_t i = 0; i < polled.size(); ++i)
            {
                unsigned char buffer[2048];
                while (recv(polled[i].fd, buffer, sizeof buffer, 0) >= 0)
                {
                    ++asked[i];
                    ++total;
                }
            }
        }
    }
    for (int i = 0; i < NdiWire::kDiscoveryPorts; ++i)
        EXPECT_LE(asked[size_t(i)], 1) << "port " << NdiWire::kDiscoveryFirstPort + i;
    // Nothing heard: the spare low ports, and the sweep at its pace.
    const int sweep = NdiWire::kDiscoveryPorts * NdiDiscoveryClient::kQueryIntervalMs / NdiDiscoveryClient::kSweepMs;
    EXPECT_LE(total, NdiDiscoveryClient::kSparePorts + sweep + 1);
    EXPECT_GT(total, NdiDiscoveryClient::kSparePorts) << "the sweep goes on";
    for (int i = 0; i < NdiDiscoveryClient::kSparePorts; ++i)
        EXPECT_EQ(asked[size_t(i)], 1) << "low port " << i;
}

// A new responder takes the first free port: on the lowest it is a low port,
// asked each round; behind every other port held it is the sweep's last.
struct NewSourceCase
{
    const char* what;
    int heldPorts;
    int withinMs;
};
void PrintTo(const NewSourceCase& c, std::ostream* out)
{
    *out << c.what;
}

class NdiNewSource : public testing::TestWithParam<NewSourceCase>
{
};

TEST_P(NdiNewSource, WithOnlyLoopbackIsListedWithinItsBound)
{
    const NewSourceCase& c = GetParam();
    veldran::test::PrivateNetwork net;
    if (!net.Ok())
        GTEST_SKIP() << net.Error();
    NdiConfig config;
    config.group = "new-source";
    NdiDiscoveryClient client(config);
    std::vector<NdiSocket> held;
    for (int i = 0; i < c.heldPorts; ++i)
        held.push_back(NdiDiscoveryResponder::BindFreePort());

    const auto start = Clock::now();
    NdiDiscoveryResponder responder(7, config.group);
    ASSERT_EQ(responder.Port(), NdiWire::kDiscoveryFirstPort + c.heldPorts);
    responder.Add(nullptr, "NEW", "127.0.0.1:7000");
    const bool listed = client.Directory()->WaitUntil(start + std::chrono::milliseconds(c.withinMs),
                                                      [](const std::vector<NdiSourceEntry>& entries) {
                                                          return !entries.empty() && entries[0].name == "NEW";
                                                      });
    EXPECT_TRUE(listed) << "not listed within " << c.withinMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NdiNewSource,
    testing::Values(NewSourceCase{"LowPort", 0, NdiDiscoveryClient::kQueryIntervalMs + 200},
                    NewSourceCase{"LastPort", NdiWire::kDiscoveryPorts - 1,
                                  NdiDiscoveryClient::kSweepMs + NdiDiscoveryClient::kQueryIntervalMs}),
    [](const testing::TestParamInfo<NewSourceCase>& info) { return std::string(info.param.what); });

} // namespace
