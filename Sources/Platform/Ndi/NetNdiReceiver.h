#pragma once
// A receiver of the network runtime. One thread connects to the source's URL,
// says hello and reads frames into the queue; after a loss it waits
// kRetryMs and connects again, following the source by its name: when the
// directory lists that name at another URL (the camera came back elsewhere),
// it connects there. PTZ requests are written by the caller without blocking
// (a full socket drops them).
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Ndi/NdiReceiver.h"
#include "Platform/Ndi/NdiSocket.h"
#include "Platform/Ndi/NdiSourceDirectory.h"

class NetNdiReceiver : public NdiReceiver
{
public:
    static constexpr int kRetryMs = 500;
    static constexpr int kConnectTimeoutMs = 2000;

    // lease keeps whatever feeds the directory running while the receiver lives.
    NetNdiReceiver(NDIlib_recv_bandwidth_e bandwidth, std::shared_ptr<const NdiSourceDirectory> directory,
                   std::shared_ptr<void> lease);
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
    // Where to try next after url failed: another URL the directory lists for
    // the name, else url again.
    std::string Follow(const std::string& name, const std::string& url) const;

    const NDIlib_recv_bandwidth_e m_bandwidth;
    const std::shared_ptr<const NdiSourceDirectory> m_directory;
    const std::shared_ptr<void> m_lease;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_name;
    std::string m_url;
    uint64_t m_target = 0; // counts Connect calls
    bool m_stop = false;
    NdiSocket m_socket;   // the live connection, under m_lock
    std::thread m_thread;
};
