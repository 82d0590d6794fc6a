#pragma once
// Finds the sources of other processes: queries loopback, the configured hosts
// (unicast) and the configured subnets (broadcast into each) and keeps what
// the responders announce. A responder not heard of for kExpiryMs drops out
// with its sources. Runs while a finder holds it.
//
// Responders take the first free discovery port of their host, so each target
// is asked once a second on its low ports only: up to two past the highest
// port heard from (the ports of the responders there and the next ones a new
// responder takes). Answers on a new port widen that at once. The other ports
// of every target are swept in turn, for a responder behind ports held by
// other programs, each target's within kSweepMs: what goes out grows with the
// targets and the ports heard on them (loopback alone, nothing heard: about
// two dozen queries a second). However long the host list, queries go out at
// kMaxQueriesPerSecond at most, the low ports first (one target's low ports
// may run ahead of it and are paid back by the ticks after), the sweep with
// what they leave: with kMaxHosts hosts a second carries well under 1000
// datagrams.
#include <netinet/in.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NdiLogThrottle.h"
#include "Platform/Ndi/NdiRuntime.h"
#include "Platform/Ndi/NdiSocket.h"
#include "Platform/Ndi/NdiSourceDirectory.h"
#include "Platform/Ndi/NdiWakeup.h"
#include "Platform/Ndi/NdiWire.h"

class NdiDiscoveryClient
{
public:
    static constexpr int kQueryIntervalMs = 1000;
    static constexpr int kMaxQueriesPerSecond = 900;
    static constexpr int kTickMs = 20;
    // Ports asked each second past the highest one heard from.
    static constexpr int kSparePorts = 2;
    static constexpr int kSweepMs = 3000;
    // Sweep queries go out together, so with few targets the thread wakes a
    // few times a second only.
    static constexpr int kSweepBatch = 8;
    static constexpr int kExpiryMs = int(NdiSourceTimeoutMs);
    // Further responders are not heard until one drops out.
    static constexpr size_t kMaxResponders = 256;

    explicit NdiDiscoveryClient(const NdiConfig& config);
    ~NdiDiscoveryClient();

    std::shared_ptr<const NdiSourceDirectory> Directory() const { return m_directory; }

private:
    using Clock = std::chrono::steady_clock;
    struct Responder
    {
        sockaddr_in from;
        uint64_t instance;
        std::vector<std::pair<std::string, std::string>> entries;
        Clock::time_point lastHeard;
    };

    struct Target
    {
        uint32_t address; // host byte order
        uint32_t mask;    // all ones for a host; a subnet's mask for its broadcast
        Clock::time_point due;
        // When each port last answered.
        std::array<Clock::time_point, NdiWire::kDiscoveryPorts> heard{};
        // Ports 0 .. LowPorts()-1 are asked each second.
        int LowPorts(Clock::time_point now) const;
    };

    void Run();
    // The sweep's pace, queries a millisecond.
    double SweepPerMs() const;
    // When a target is due or a sweep batch has been saved up.
    Clock::time_point NextWork() const;
    // Sends what is due and what the budget leaves for the sweep.
    void SendQueries(Clock::time_point now);
    void Query(uint32_t address, int port);
    void Heard(const sockaddr_in& from, Clock::time_point now);
    void ReceiveAll();
    void Take(const sockaddr_in& from, NdiWire::Datagram&& datagram);
    void Publish();

    NdiConfig m_config;
    std::shared_ptr<NdiSourceDirectory> m_directory;
    NdiSocket m_socket;
    NdiWakeup m_wakeup;
    std::vector<Target> m_targets;
    double m_budget = 0;      // queries that may be sent now
    double m_sweepBudget = 0; // of them, for the sweep
    Clock::time_point m_budgetAt;
    size_t m_nextDue = 0;
    size_t m_sweepTarget = 0;
    int m_sweepPort = 0;
    std::vector<uint8_t> m_query;
    std::vector<Responder> m_responders; // in the order first heard
    NdiLogThrottle m_badLog;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
