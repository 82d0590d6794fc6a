/*
 * Serves the list of published sources over one UDP socket. The constructor binds the socket and
 * starts the worker thread, which receives queries, remembers the queriers of its own group and
 * answers each one directly. Add and Remove change the list on the caller's thread and send the
 * result to the remembered queriers themselves, without waking the worker. Both paths build their
 * datagram in Answer, so the source list and the querier list share m_lock.
 */
#include "Platform/Ndi/NdiDiscoveryResponder.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

#include "Platform/Ndi/NdiDatagramReceive.h"

NdiDiscoveryResponder::NdiDiscoveryResponder(uint64_t instance, std::string group)
    : m_instance(instance), m_group(std::move(group))
{
    m_socket = BindFreePort(&m_port);
    // Without a socket no thread exists, which the destructor recognises by joinable. m_thread is
    // the last member declared, so all that Run uses is constructed by now.
    if (m_socket.Valid())
        m_thread = std::thread([this] { Run(); });
}

NdiSocket NdiDiscoveryResponder::BindFreePort(uint16_t* port)
{
    // Lowest port first: finders ask the low ports every second and reach the others only in their
    // slower sweep.
    for (int i = 0; i < NdiWire::kDiscoveryPorts; ++i)
    {
        NdiSocket s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(uint16_t(NdiWire::kDiscoveryFirstPort + i));
        if (s.Valid() && ::bind(s.Fd(), reinterpret_cast<sockaddr*>(&any), sizeof any) == 0)
        {
            if (port)
                *port = ntohs(any.sin_port);
            return s;
        }
    }
    return NdiSocket();
}

NdiDiscoveryResponder::~NdiDiscoveryResponder()
{
    if (!m_thread.joinable())
        return;
    // The flag goes up before the signal. The other way round the thread could drain the wakeup,
    // see no stop and sleep in poll for up to another second.
    m_stop = true;
    m_wakeup.Signal();
    m_thread.join();
}

bool NdiDiscoveryResponder::Add(const void* owner, const std::string& name, const std::string& url)
{
    sockaddr_in address{};
    NdiSocket::ParseUrl(url, &address);
    std::lock_guard<std::mutex> hold(m_lock);
    // Checked under the same lock as the insertion, so two concurrent calls cannot both take the
    // last place.
    if (m_sources.size() >= NdiWire::kMaxEntries)
        return false;
    m_sources.push_back({owner, name, url, !NdiSocket::IsLoopback(address)});
    AnnounceToQueriers();
    return true;
}

void NdiDiscoveryResponder::Remove(const void* owner)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_sources.erase(std::remove_if(m_sources.begin(), m_sources.end(),
                                   [&](const Source& s) { return s.owner == owner; }),
                    m_sources.end());
    AnnounceToQueriers();
}

void NdiDiscoveryResponder::Answer(const sockaddr_in& to, bool ofThisGroup)
{
    const bool fromLoopback = NdiSocket::IsLoopback(to);
    NdiWire::Datagram answer;
    answer.kind = NdiWire::kAnnounce;
    answer.instance = m_instance;
    answer.group = m_group;
    bool offLoopback = false;
    for (const Source& s : m_sources)
    {
        // Noted for a query of another group too, where it alone decides whether a querier off
        // loopback gets an answer. With one source on loopback and one off it, a loopback querier
        // of this group is sent both, a remote one only the second, and a remote one of another
        // group an announce without entries.
        offLoopback = offLoopback || s.offLoopback;
        if (ofThisGroup && (fromLoopback || s.offLoopback))
            answer.entries.emplace_back(s.name, s.url);
    }
    // Off loopback, a responder with nothing to show there stays unknown.
    if (!fromLoopback && (ofThisGroup ? answer.entries.empty() : !offLoopback))
        return;
    const std::vector<uint8_t> bytes = NdiWire::EncodeDatagram(answer);
    ::sendto(m_socket.Fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
}

void NdiDiscoveryResponder::AnnounceToQueriers()
{
    if (!m_socket.Valid())
        return;
    // Age is tested again here because Run prunes only once per pass, so an expired querier can
    // still be in the list.
    const Clock::time_point now = Clock::now();
    for (const Querier& q : m_queriers)
        if (now - q.lastHeard < std::chrono::milliseconds(kQuerierMemoryMs))
            Answer(q.address, true);
}

void NdiDiscoveryResponder::Run()
{
    while (!m_stop)
    {
        // The time-out of a second lets the pruning below run even when no query arrives.
        pollfd fds[2] = {{m_socket.Fd(), POLLIN, 0}, {m_wakeup.Fd(), POLLIN, 0}};
        ::poll(fds, 2, 1000);
        if (fds[1].revents)
            m_wakeup.Drain();
        ReceiveDatagrams(m_socket, m_badLog, [this](const sockaddr_in& from, NdiWire::Datagram&& query) {
            if (query.kind != NdiWire::kQuery)
                return;
            if (query.group != m_group)
            {
                // Answered but not remembered: queriers of other groups get no announce when the
                // list changes.
                std::lock_guard<std::mutex> hold(m_lock);
                Answer(from, false);
                return;
            }
            const Clock::time_point now = Clock::now();
            std::lock_guard<std::mutex> hold(m_lock);
            // Address and port together identify a querier, so two finders on one host are
            // remembered separately.
            auto known = std::find_if(m_queriers.begin(), m_queriers.end(), [&](const Querier& q) {
                return q.address.sin_addr.s_addr == from.sin_addr.s_addr && q.address.sin_port == from.sin_port;
            });
            // With kMaxQueriers remembered, a new querier still gets its answer below, but no
            // announces of later changes.
            if (known == m_queriers.end() && m_queriers.size() < kMaxQueriers)
                m_queriers.push_back({from, now});
            else if (known != m_queriers.end())
                known->lastHeard = now;
            Answer(from, true);
        });
        // Taken only after ReceiveDatagrams returns, since its handler locks the same
        // non-recursive mutex.
        std::lock_guard<std::mutex> hold(m_lock);
        const Clock::time_point now = Clock::now();
        m_queriers.erase(std::remove_if(m_queriers.begin(), m_queriers.end(),
                                        [&](const Querier& q) {
                                            return now - q.lastHeard > std::chrono::milliseconds(kQuerierMemoryMs);
                                        }),
                         m_queriers.end());
    }
}
