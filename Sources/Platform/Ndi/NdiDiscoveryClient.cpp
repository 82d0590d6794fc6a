#include "Platform/Ndi/NdiDiscoveryClient.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

#include "Platform/Ndi/NdiDatagramReceive.h"
#include "Platform/Ndi/NdiLog.h"

NdiDiscoveryClient::NdiDiscoveryClient(const NdiConfig& config)
    : m_config(config), m_directory(std::make_shared<NdiSourceDirectory>())
{
    m_targets.push_back(INADDR_LOOPBACK);
    for (uint32_t host : config.hosts)
        m_targets.push_back(host);
    for (const NdiConfig::Subnet& subnet : config.subnets)
        m_targets.push_back(subnet.Broadcast());

    NdiWire::Datagram query;
    query.kind = NdiWire::kQuery;
    query.group = config.group;
    m_query = NdiWire::EncodeDatagram(query);

    m_socket.Reset(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (m_socket.Valid())
    {
        const int on = 1;
        if (!config.subnets.empty())
            ::setsockopt(m_socket.Fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        if (::bind(m_socket.Fd(), reinterpret_cast<sockaddr*>(&any), sizeof any) != 0)
            m_socket.Reset();
    }
    if (!m_socket.Valid())
        NdiLog("NDI: cannot open the discovery socket; no sources will be found");
    m_thread = std::thread([this] { Run(); });
}

NdiDiscoveryClient::~NdiDiscoveryClient()
{
    m_stop = true;
    m_wakeup.Signal();
    m_thread.join();
}

void NdiDiscoveryClient::Run()
{
    if (!m_socket.Valid())
        return;
    Clock::time_point nextQuery = Clock::now();
    while (true)
    {
        Clock::time_point now = Clock::now();
        if (now >= nextQuery)
            nextQuery = now + SendQueries();
        const size_t before = m_responders.size();
        m_responders.erase(std::remove_if(m_responders.begin(), m_responders.end(),
                                          [&](const Responder& r) {
                                              return now - r.lastHeard > std::chrono::milliseconds(kExpiryMs);
                                          }),
                           m_responders.end());
        if (m_responders.size() != before)
            Publish();

        Clock::time_point wake = nextQuery;
        for (const Responder& r : m_responders)
            wake = std::min(wake, r.lastHeard + std::chrono::milliseconds(kExpiryMs + 1));
        const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
        pollfd fds[2] = {{m_socket.Fd(), POLLIN, 0}, {m_wakeup.Fd(), POLLIN, 0}};
        ::poll(fds, 2, int(std::max<long long>(0, waitMs) + 1));
        if (fds[1].revents)
        {
            m_wakeup.Drain();
            if (m_stop)
                return;
        }
        if (fds[0].revents & POLLIN)
            ReceiveAll();
    }
}

std::chrono::milliseconds NdiDiscoveryClient::SendQueries()
{
    // A long host list is spread over the interval, never sent in one burst.
    const size_t perSlice = (m_targets.size() + kQuerySlices - 1) / kQuerySlices;
    const size_t slices = (m_targets.size() + perSlice - 1) / perSlice;
    for (size_t sent = 0; sent < perSlice && m_nextTarget < m_targets.size(); ++sent)
    {
        const uint32_t target = m_targets[m_nextTarget++];
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(target);
        for (int i = 0; i < NdiWire::kDiscoveryPorts; ++i)
        {
            to.sin_port = htons(uint16_t(NdiWire::kDiscoveryFirstPort + i));
            ::sendto(m_socket.Fd(), m_query.data(), m_query.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to),
                     sizeof to);
        }
    }
    if (m_nextTarget >= m_targets.size())
        m_nextTarget = 0;
    return std::chrono::milliseconds(kQueryIntervalMs / int(slices));
}

void NdiDiscoveryClient::ReceiveAll()
{
    ReceiveDatagrams(m_socket, m_badLog, [this](const sockaddr_in& from, NdiWire::Datagram&& datagram) {
        if (datagram.kind == NdiWire::kAnnounce && datagram.group == m_config.group)
            Take(from, std::move(datagram));
    });
}

void NdiDiscoveryClient::Take(const sockaddr_in& from, NdiWire::Datagram&& datagram)
{
    auto same = [&](const Responder& r) {
        return r.instance == datagram.instance && r.from.sin_addr.s_addr == from.sin_addr.s_addr &&
               r.from.sin_port == from.sin_port;
    };
    auto it = std::find_if(m_responders.begin(), m_responders.end(), same);
    if (it == m_responders.end())
    {
        if (m_responders.size() >= kMaxResponders)
        {
            if (m_badLog.Allow())
                NdiLog("NDI: too many sources answer; " + NdiSocket::Describe(from) + " ignored");
            return;
        }
        m_responders.push_back({from, datagram.instance, {}, {}});
        it = m_responders.end() - 1;
    }
    it->lastHeard = Clock::now();
    if (it->entries != datagram.entries)
    {
        it->entries = std::move(datagram.entries);
        Publish();
    }
}

void NdiDiscoveryClient::Publish()
{
    std::vector<NdiSourceEntry> all;
    for (const Responder& r : m_responders)
        for (const auto& [name, url] : r.entries)
        {
            NdiSourceEntry e{name, url, r.instance};
            // A responder reached at two of its addresses is listed once.
            if (std::find(all.begin(), all.end(), e) == all.end())
                all.push_back(std::move(e));
        }
    m_directory->Set(std::move(all));
}
