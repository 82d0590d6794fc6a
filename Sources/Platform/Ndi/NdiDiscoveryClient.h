#pragma once
// Finds the sources of other processes: queries loopback, the configured hosts
// (unicast) and the configured subnets (broadcast into each) once a second on
// every discovery port, the targets spread over the second in up to
// kQuerySlices slices, and keeps what the responders announce. A responder
// not heard of for kExpiryMs drops out with its sources. Runs while a finder
// holds it.
#include <netinet/in.h>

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
    static constexpr size_t kQuerySlices = 50;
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

    void Run();
    // The next slice of the targets; the time until the slice after it.
    std::chrono::milliseconds SendQueries();
    void ReceiveAll();
    void Take(const sockaddr_in& from, NdiWire::Datagram&& datagram);
    void Publish();

    NdiConfig m_config;
    std::shared_ptr<NdiSourceDirectory> m_directory;
    NdiSocket m_socket;
    NdiWakeup m_wakeup;
    std::vector<uint32_t> m_targets; // host byte order
    size_t m_nextTarget = 0;
    std::vector<uint8_t> m_query;
    std::vector<Responder> m_responders; // in the order first heard
    NdiLogThrottle m_badLog;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
