/*
 * Frames arrive in the base class's queue on the sender's thread, while PTZ requests go out to the
 * URL kept here.
 */
#pragma once
// A receiver on the fake network: "connected" while a sender has its URL.
#include <memory>
#include <mutex>

#include "Platform/Ndi/NdiReceiver.h"
#include "Platform/Ndi/Fake/FakeNdiNetwork.h"

class FakeNdiReceiver : public NdiReceiver
{
public:
    FakeNdiReceiver(std::shared_ptr<FakeNdiNetwork> network, NDIlib_recv_bandwidth_e bandwidth);
    ~FakeNdiReceiver() override;

    void Connect(const std::string& name, const std::string& url) override;
    bool SendPtz(const NdiPtzCall& call) override;

    NDIlib_recv_bandwidth_e Bandwidth() const { return m_bandwidth; }

private:
    std::shared_ptr<FakeNdiNetwork> m_network;
    // Highest or lowest; the constructor turns any other value into lowest. Being const, it is
    // read without a lock.
    const NDIlib_recv_bandwidth_e m_bandwidth;
    std::mutex m_lock;
    std::string m_url;
};
