#pragma once
// One receiver's connection to a sender: a reader thread takes the hello and
// then the PTZ requests, a writer thread sends the newest frame. Bad input
// closes the connection with a log line.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "Platform/Ndi/NdiPtzCall.h"
#include "Platform/Ndi/NdiSocket.h"
#include "Platform/Ndi/NdiVideoFeed.h"

class NdiSenderConnection
{
public:
    static constexpr int kHelloTimeoutMs = 5000;

    NdiSenderConnection(NdiSocket socket, std::string peer, NdiVideoFeed& feed,
                        std::function<void(const NdiPtzCall&)> onPtz);
    // Closes the connection and joins both threads.
    ~NdiSenderConnection();

    bool Ended() const { return m_ended; }

private:
    void Read();
    void Write();
    void End(const std::string& fault);

    NdiSocket m_socket;
    const std::string m_peer;
    NdiVideoFeed& m_feed;
    std::function<void(const NdiPtzCall&)> m_onPtz;
    std::atomic<bool> m_helloDone{false};
    std::atomic<bool> m_proxy{false};
    std::atomic<bool> m_ended{false};
    std::thread m_reader;
    std::thread m_writer;
};
