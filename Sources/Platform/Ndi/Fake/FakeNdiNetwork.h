#pragma once
// The in-process "network" that fake back ends share: one source directory,
// the senders by URL, and the receivers attached to a URL. Frames and PTZ
// requests pass straight through, so tests see them without any socket.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Ndi/NdiFrame.h"
#include "Platform/Ndi/NdiPtzCall.h"
#include "Platform/Ndi/NdiSourceDirectory.h"

class FakeNdiSender;
class FakeNdiReceiver;

class FakeNdiNetwork
{
public:
    FakeNdiNetwork();

    std::shared_ptr<const NdiSourceDirectory> Directory() const { return m_directory; }

    // The sender's URL ("host:port", port 0 picks the next free one), or empty
    // when that URL is taken.
    std::string AddSender(FakeNdiSender* sender, const std::string& name, const std::string& host, uint16_t port,
                          uint64_t instance);
    void RemoveSender(FakeNdiSender* sender);
    // Frames from then on reach the receiver, while a sender has that URL.
    void Attach(FakeNdiReceiver* receiver, const std::string& url);
    void Detach(FakeNdiReceiver* receiver);

    // Gives the frame to every receiver attached to the URL (a proxy to those at
    // the lowest bandwidth).
    void Deliver(const std::string& url, const NdiFrame& frame);
    // False when no sender has the URL.
    bool ForwardPtz(const std::string& url, const NdiPtzCall& call);
    int CountReceivers(const std::string& url) const;

private:
    struct Published
    {
        FakeNdiSender* sender;
        NdiSourceEntry entry;
    };
    void PublishDirectory();

    mutable std::mutex m_lock;
    std::shared_ptr<NdiSourceDirectory> m_directory;
    std::vector<Published> m_senders; // in order of creation
    std::map<FakeNdiReceiver*, std::string> m_receivers;
    uint16_t m_nextPort = 40000;
};
