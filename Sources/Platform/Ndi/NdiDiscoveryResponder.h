#pragma once
// Answers discovery queries for the sources this process publishes, from a
// free port of the discovery range, and tells recent queriers at once when
// the list changes. A querier off loopback hears only of sources published on
// an address off loopback, so by default nothing leaves this machine. A query
// of another group gets an announce of this group without sources (off
// loopback only once a source is published there): finders learn that the
// port is held and ask the ones after it.
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Ndi/NdiLogThrottle.h"
#include "Platform/Ndi/NdiSocket.h"
#include "Platform/Ndi/NdiWakeup.h"
#include "Platform/Ndi/NdiWire.h"

class NdiDiscoveryResponder
{
public:
    static constexpr int kQuerierMemoryMs = 5000;
    static constexpr size_t kMaxQueriers = 256;

    NdiDiscoveryResponder(uint64_t instance, std::string group);
    ~NdiDiscoveryResponder();

    // False when every port of the range is taken.
    bool Valid() const { return m_socket.Valid(); }
    uint16_t Port() const { return m_port; }

    // A non-blocking socket on the first free port of the discovery range,
    // every address; invalid when every port is taken.
    static NdiSocket BindFreePort(uint16_t* port = nullptr);

    // False when the list is full (one datagram carries all).
    bool Add(const void* owner, const std::string& name, const std::string& url);
    void Remove(const void* owner);

private:
    using Clock = std::chrono::steady_clock;
    struct Source
    {
        const void* owner;
        std::string name;
        std::string url;
        bool offLoopback;
    };
    struct Querier
    {
        sockaddr_in address;
        Clock::time_point lastHeard;
    };

    void Run();
    // A querier of another group hears of no source. Under m_lock.
    void Answer(const sockaddr_in& to, bool ofThisGroup);
    void AnnounceToQueriers();          // under m_lock

    const uint64_t m_instance;
    const std::string m_group;
    NdiSocket m_socket;
    uint16_t m_port = 0;
    NdiWakeup m_wakeup;
    std::mutex m_lock;
    std::vector<Source> m_sources;
    std::vector<Querier> m_queriers;
    NdiLogThrottle m_badLog;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
