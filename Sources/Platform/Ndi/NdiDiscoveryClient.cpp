/*
 * Finds sources by sending queries to hosts and subnets over UDP and collecting what the
 * responders announce. One thread does this: SendQueries asks the targets within a budget,
 * ReceiveAll passes answers to Heard, which learns the ports in use, and to Take, which keeps the
 * entries. Publish then gives the merged list to the directory. The thread works on the targets,
 * responders and budgets without a lock; it is stopped by setting m_stop and signalling the
 * wake-up.
 */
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
    const Clock::time_point now = Clock::now();
    // The mask decides whose answers count for a target: all ones accept a single host. All
    // targets start out due, so the first tick asks them.
    m_targets.push_back({INADDR_LOOPBACK, ~uint32_t(0), now});
    for (uint32_t host : config.hosts)
        m_targets.push_back({host, ~uint32_t(0), now});
    // The expression is the network mask: for a prefix of 24, the shift leaves 0xFF and the
    // complement is 0xFFFFFF00.
    for (const NdiConfig::Subnet& subnet : config.subnets)
        m_targets.push_back({subnet.Broadcast(), ~(~uint32_t(0) >> subnet.prefix), now});
    m_budgetAt = now;
    // One tick's share, not a whole second's, so the start brings no burst.
    m_budget = kMaxQueriesPerSecond * kTickMs / 1000.0;

    NdiWire::Datagram query;
    query.kind = NdiWire::kQuery;
    query.group = config.group;
    m_query = NdiWire::EncodeDatagram(query);

    m_socket.Reset(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (m_socket.Valid())
    {
        const int on = 1;
        // Without this option the system refuses to send to a broadcast address.
        if (!config.subnets.empty())
            ::setsockopt(m_socket.Fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        // The port stays zero, so the system picks a free one.
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        if (::bind(m_socket.Fd(), reinterpret_cast<sockaddr*>(&any), sizeof any) != 0)
            m_socket.Reset();
    }
    if (!m_socket.Valid())
        NdiLog("NDI: cannot open the discovery socket; no sources will be found");
    // Started last, when everything it uses is in place. Without a socket it returns at once, but
    // it is started all the same, so the destructor can join it in either case.
    m_thread = std::thread([this] { Run(); });
}

NdiDiscoveryClient::~NdiDiscoveryClient()
{
    // The flag must be set before the signal, because the thread looks at it only after the
    // wake-up has fired.
    m_stop = true;
    m_wakeup.Signal();
    m_thread.join();
}

void NdiDiscoveryClient::Run()
{
    if (!m_socket.Valid())
        return;
    const auto tick = std::chrono::milliseconds(kTickMs);
    // The clock's zero point, so the first pass need not wait for a tick.
    Clock::time_point lastTick;
    while (true)
    {
        Clock::time_point now = Clock::now();
        // Asleep until there is something to send; never closer than a tick.
        Clock::time_point nextTick = std::max(lastTick + tick, NextWork());
        if (now >= nextTick)
        {
            SendQueries(now);
            lastTick = now;
            nextTick = std::max(now + tick, NextWork());
        }
        const size_t before = m_responders.size();
        m_responders.erase(std::remove_if(m_responders.begin(), m_responders.end(),
                                          [&](const Responder& r) {
                                              return now - r.lastHeard > std::chrono::milliseconds(kExpiryMs);
                                          }),
                           m_responders.end());
        if (m_responders.size() != before)
            Publish();

        // Also wakes for the responder that expires first. The extra millisecond is needed because
        // expiry asks for strictly more than kExpiryMs.
        Clock::time_point wake = nextTick;
        for (const Responder& r : m_responders)
            wake = std::min(wake, r.lastHeard + std::chrono::milliseconds(kExpiryMs + 1));
        // The cast rounds down, so one is added below: 2.7 ms becomes 2 and poll gets 3, instead
        // of waking early and looping in vain. The lower bound keeps out negative values, on which
        // poll would wait forever.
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

// Queries per millisecond that take the sweep over all ports of all targets in kSweepMs. Loopback
// is always a target, so this is not zero and NextWork may divide by it.
double NdiDiscoveryClient::SweepPerMs() const
{
    return double(m_targets.size()) * NdiWire::kDiscoveryPorts / kSweepMs;
}

NdiDiscoveryClient::Clock::time_point NdiDiscoveryClient::NextWork() const
{
    // The moment when the sweep will have saved up a batch. For example, with a batch of 10, 4
    // saved and 0.5 per millisecond, that is 12 ms after m_budgetAt. With more than a batch saved
    // it lies in the past, so work is due at once.
    Clock::time_point next =
        m_budgetAt + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(
                         (kSweepBatch - m_sweepBudget) / SweepPerMs()));
    for (const Target& target : m_targets)
        next = std::min(next, target.due);
    return next;
}

// How many ports, counted from the first, are asked at the short interval: up to the highest heard
// within kExpiryMs, gaps included, plus the spares. If ports 0 and 3 answered and there were two
// spares, this gives 6, that is ports 0 to 5. A port never heard holds the default time and is
// skipped.
int NdiDiscoveryClient::Target::LowPorts(Clock::time_point now) const
{
    int highest = -1;
    for (int i = 0; i < NdiWire::kDiscoveryPorts; ++i)
        if (heard[size_t(i)] != Clock::time_point() && now - heard[size_t(i)] <= std::chrono::milliseconds(kExpiryMs))
            highest = i;
    return std::min(highest + 1 + kSparePorts, NdiWire::kDiscoveryPorts);
}

// Due targets come first, and the sweep gets what they leave. Both positions are members, so a
// call that runs out of budget is continued by the next one and targets late in the list get their
// turn.
void NdiDiscoveryClient::SendQueries(Clock::time_point now)
{
    // At most a tick's share of each budget saved up (beyond the batch the
    // sweep waits for): no burst beyond it.
    const double elapsedMs =
        double(std::chrono::duration_cast<std::chrono::microseconds>(now - m_budgetAt).count()) / 1000.0;
    const double perMs = kMaxQueriesPerSecond / 1000.0;
    // The cap matters after a long sleep: at 1000 queries a second and a tick of 20 ms, no more
    // than 20 would be saved. A debt from an earlier tick is paid off here first.
    m_budget = std::min(m_budget + perMs * elapsedMs, perMs * kTickMs);
    m_sweepBudget = std::min(m_sweepBudget + SweepPerMs() * elapsedMs, kSweepBatch + SweepPerMs() * kTickMs);
    m_budgetAt = now;
    // The targets that are due, in turn, each asked on its low ports.
    for (size_t looked = 0; looked < m_targets.size(); ++looked)
    {
        Target& target = m_targets[m_nextDue];
        if (target.due > now)
        {
            m_nextDue = (m_nextDue + 1) % m_targets.size();
            continue;
        }
        // A target with more low ports than a tick's share borrows from the ticks after.
        const int ports = target.LowPorts(now);
        // Anything above zero is enough to ask a whole target: 3 left and 8 ports give -5, and the
        // next target waits for the refill. Returning without moving m_nextDue lets this target go
        // first then.
        if (m_budget <= 0)
            return;
        for (int i = 0; i < ports; ++i)
            Query(target.address, i);
        m_budget -= ports;
        target.due = now + std::chrono::milliseconds(kQueryIntervalMs);
        m_nextDue = (m_nextDue + 1) % m_targets.size();
    }
    // Nothing due: the rest goes to the sweep of the higher ports.
    for (size_t passed = 0; passed <= m_targets.size() && m_budget >= 1 && m_sweepBudget >= 1;)
    {
        const Target& target = m_targets[m_sweepTarget];
        // The low ports are asked by the loop above, so the sweep starts past them.
        m_sweepPort = std::max(m_sweepPort, target.LowPorts(now));
        if (m_sweepPort >= NdiWire::kDiscoveryPorts)
        {
            // This target is done. Counting it in passed ends the loop even when all ports of all
            // targets are low and no budget is ever spent.
            m_sweepPort = 0;
            m_sweepTarget = (m_sweepTarget + 1) % m_targets.size();
            ++passed;
            continue;
        }
        Query(target.address, m_sweepPort++);
        m_budget -= 1;
        m_sweepBudget -= 1;
    }
}

// The port is an index from 0, not a port number. The result of the send is not looked at: the
// target is asked again when its turn comes.
void NdiDiscoveryClient::Query(uint32_t address, int port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    to.sin_port = htons(uint16_t(NdiWire::kDiscoveryFirstPort + port));
    ::sendto(m_socket.Fd(), m_query.data(), m_query.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to),
             sizeof to);
}

// Notes on which port a responder answered, for each target it fits, since a listed host may also
// lie in a listed subnet.
void NdiDiscoveryClient::Heard(const sockaddr_in& from, Clock::time_point now)
{
    // The answer's source port shows which discovery port its responder holds; one outside the
    // range says nothing about where to ask.
    const int port = int(ntohs(from.sin_port)) - NdiWire::kDiscoveryFirstPort;
    if (port < 0 || port >= NdiWire::kDiscoveryPorts)
        return;
    const uint32_t address = ntohl(from.sin_addr.s_addr);
    // Every loopback address is this machine, and its responders answer
    // from 127.0.0.1 whichever of them was asked.
    const auto loopback = [](uint32_t a) { return a >> 24 == 127; };
    for (Target& target : m_targets)
    {
        const bool same = loopback(address) ? loopback(target.address)
                                            : (address & target.mask) == (target.address & target.mask);
        if (!same)
            continue;
        // Taken before the mark, because only a rise makes the target due at once. If a known port
        // answering again did so too, each answer would set off another round of queries.
        const int before = target.LowPorts(now);
        target.heard[size_t(port)] = now;
        // The ports past it may hold more responders: asked at the next tick.
        if (target.LowPorts(now) > before)
            target.due = now;
    }
}

void NdiDiscoveryClient::ReceiveAll()
{
    ReceiveDatagrams(m_socket, m_badLog, [this](const sockaddr_in& from, NdiWire::Datagram&& datagram) {
        if (datagram.kind != NdiWire::kAnnounce)
            return;
        // Responders of other groups hold ports too.
        Heard(from, Clock::now());
        if (datagram.group == m_config.group)
            Take(from, std::move(datagram));
    });
}

void NdiDiscoveryClient::Take(const sockaddr_in& from, NdiWire::Datagram&& datagram)
{
    auto same = [&](const Responder& r) {
        // The same instance heard from two addresses counts as two responders, each with its own
        // expiry, and Publish merges their entries. A new instance on an old address is a new
        // responder, and the old one runs out.
        return r.instance == datagram.instance && r.from.sin_addr.s_addr == from.sin_addr.s_addr &&
               r.from.sin_port == from.sin_port;
    };
    auto it = std::find_if(m_responders.begin(), m_responders.end(), same);
    if (it == m_responders.end())
    {
        // Only newcomers are turned away at the bound; known responders are still refreshed.
        if (m_responders.size() >= kMaxResponders)
        {
            if (m_badLog.Allow())
                NdiLog("NDI: too many sources answer; " + NdiSocket::Describe(from) + " ignored");
            return;
        }
        m_responders.push_back({from, datagram.instance, {}, {}});
        // The push may have moved the storage, so the iterator is taken anew.
        it = m_responders.end() - 1;
    }
    // Stamped even when the entries are the same, or a responder that never changes would expire.
    it->lastHeard = Clock::now();
    // A repeated announcement publishes nothing. A new responder starts with no entries, so one
    // that announces none is kept without publishing either.
    if (it->entries != datagram.entries)
    {
        it->entries = std::move(datagram.entries);
        Publish();
    }
}

void NdiDiscoveryClient::Publish()
{
    // Built anew from all responders, so the entries of expired ones drop out by themselves.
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
