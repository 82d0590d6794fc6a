/*
 * Remembers the URL it was connected to and leaves delivery and PTZ forwarding to the network,
 * from which it detaches before it is destroyed.
 */
#include "Platform/Ndi/Fake/FakeNdiReceiver.h"

FakeNdiReceiver::FakeNdiReceiver(std::shared_ptr<FakeNdiNetwork> network, NDIlib_recv_bandwidth_e bandwidth)
    : m_network(std::move(network)),
      m_bandwidth(bandwidth == NDIlib_recv_bandwidth_highest ? bandwidth : NDIlib_recv_bandwidth_lowest)
{
}

FakeNdiReceiver::~FakeNdiReceiver()
{
    m_network->Detach(this);
}

void FakeNdiReceiver::Connect(const std::string&, const std::string& url)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_url = url;
    }
    m_network->Attach(this, url);
}

bool FakeNdiReceiver::SendPtz(const NdiPtzCall& call)
{
    // Copied out so that m_lock is free again before the network takes its own lock.
    std::string url;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        url = m_url;
    }
    return !url.empty() && m_network->ForwardPtz(url, call);
}
