/*
 * Keeps the senders and the receivers' URLs under one lock and passes frames and PTZ requests on
 * by plain calls on the caller's thread. Each change of the senders goes to the directory as well.
 * The lock is held during those calls, so a sender or receiver cannot leave while it is in use,
 * and a PTZ handler must not call back into the network.
 */
#include "Platform/Ndi/Fake/FakeNdiNetwork.h"

#include <algorithm>

#include "Platform/Ndi/Fake/FakeNdiReceiver.h"
#include "Platform/Ndi/Fake/FakeNdiSender.h"

FakeNdiNetwork::FakeNdiNetwork() : m_directory(std::make_shared<NdiSourceDirectory>()) {}

std::string FakeNdiNetwork::AddSender(FakeNdiSender* sender, const std::string& name, const std::string& host,
                                      uint16_t port, uint64_t instance)
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto taken = [this](const std::string& url) {
        return std::any_of(m_senders.begin(), m_senders.end(),
                           [&](const Published& p) { return p.entry.url == url; });
    };
    std::string url = host + ":" + std::to_string(port ? port : m_nextPort++);
    // Only an automatic port is tried again: with 40000 already taken on this host, the sender
    // gets 40001. A fixed port that is taken ends in the empty result below.
    while (!port && taken(url))
        url = host + ":" + std::to_string(m_nextPort++);
    if (taken(url))
        return std::string();
    m_senders.push_back({sender, {name, url, instance}});
    PublishDirectory();
    return url;
}

void FakeNdiNetwork::RemoveSender(FakeNdiSender* sender)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_senders.erase(std::remove_if(m_senders.begin(), m_senders.end(),
                                   [&](const Published& p) { return p.sender == sender; }),
                    m_senders.end());
    PublishDirectory();
}

// Call with m_lock held. The directory gets the whole list each time, not the difference.
void FakeNdiNetwork::PublishDirectory()
{
    std::vector<NdiSourceEntry> entries;
    for (const Published& p : m_senders)
        entries.push_back(p.entry);
    m_directory->Set(std::move(entries));
}

void FakeNdiNetwork::Attach(FakeNdiReceiver* receiver, const std::string& url)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // An empty URL disconnects. Any other replaces the one before, so a receiver follows one URL
    // at a time.
    if (url.empty())
        m_receivers.erase(receiver);
    else
        m_receivers[receiver] = url;
}

void FakeNdiNetwork::Detach(FakeNdiReceiver* receiver)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_receivers.erase(receiver);
}

void FakeNdiNetwork::Deliver(const std::string& url, const NdiFrame& frame)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& [receiver, target] : m_receivers)
    {
        if (target != url)
            continue;
        // Each receiver needs a frame of its own, because the sender overwrites the one passed in
        // at its next SendVideo.
        std::unique_ptr<NdiFrame> copy = receiver->Frames().Acquire();
        if (receiver->Bandwidth() == NDIlib_recv_bandwidth_highest)
            *copy = frame;
        else
            copy->MakeProxyOf(frame);
        receiver->Frames().Push(std::move(copy));
    }
}

bool FakeNdiNetwork::ForwardPtz(const std::string& url, const NdiPtzCall& call)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const Published& p : m_senders)
    {
        // AddSender keeps URLs unique, so the first match is the only one.
        if (p.entry.url != url)
            continue;
        p.sender->TakePtz(call);
        return true;
    }
    return false;
}

int FakeNdiNetwork::CountReceivers(const std::string& url) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return int(std::count_if(m_receivers.begin(), m_receivers.end(), [&](const auto& r) { return r.second == url; }));
}
