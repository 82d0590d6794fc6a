#pragma once
// A receiver of the network runtime. One thread connects to the source's URL,
// says hello and reads frames into the queue; after a loss it waits
// kRetryMs and connects again. PTZ requests are written by the caller without
// blocking (a full socket drops them).
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Ndi/NdiReceiver.h"
#include "Platform/Ndi/NdiSocket.h"

class NetNdiReceiver : public NdiReceiver
{
public:
    static constexpr int kRetryMs = 500;
    static constexpr int kConnectTimeoutMs = 2000;

    explicit NetNdiReceiver(NDIlib_recv_bandwidth_e bandwidth);
    ~NetNdiReceiver() override;

    void Connect(const std::string& name, const std::string& url) override;
    bool SendPtz(const NdiPtzCall& call) override;

private:
    void Run();
    // A connected socket, or an invalid one after a stop, a new URL or the time-out.
    NdiSocket Open(const sockaddr_in& address, uint64_t target);
    void Receive(const std::string& url, uint64_t target);
    // Sleeps up to ms unless stopped or given a new URL; false then.
    bool Pause(int ms, uint64_t target);

    const NDIlib_recv_bandwidth_e m_bandwidth;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_url;
    uint64_t m_target = 0; // counts Connect calls
    bool m_stop = false;
    NdiSocket m_socket;   // the live connection, under m_lock
    std::thread m_thread;
};
