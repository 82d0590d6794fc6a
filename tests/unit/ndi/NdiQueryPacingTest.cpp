// The discovery queries of a long host list: bounded and spread over the
// second, seen by a socket in the place of a responder. Every host lies in
// 127.0.0.0/8, so nothing leaves the machine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NdiDiscoveryClient.h"
#include "Platform/Ndi/NdiLog.h"
#include "Platform/Ndi/NdiWire.h"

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
    {
        NdiDiscoveryClient client(config);
        const auto start = Clock::now();
        const auto end = start + std::chrono::milliseconds(2500);
        while (Clock::now() < end)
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
    EXPECT_LE(hosts.size(), 3 * NdiConfig::kMaxHosts);
    // A second round has begun for most hosts, however loaded the machine.
    EXPECT_GE(hosts.size(), 3 * NdiConfig::kMaxHosts / 2);
    // Spread: no tenth of a second carries much more than a tenth of them.
    for (auto from = std::chrono::milliseconds(0); from < std::chrono::milliseconds(2400);
         from += std::chrono::milliseconds(100))
    {
        const auto inWindow = std::count_if(arrivals.begin(), arrivals.end(), [&](Clock::duration t) {
            return t >= from && t < from + std::chrono::milliseconds(100);
        });
        EXPECT_LE(inWindow, 60) << "at " << from.count() << " ms";
    }
}

} // namespace
