/*
 * Stays published from construction to destruction, and copies each video frame into m_frame
 * before the network delivers it.
 */
#include "Platform/Ndi/Fake/FakeNdiSender.h"

FakeNdiSender::FakeNdiSender(std::shared_ptr<FakeNdiNetwork> network, const NdiSenderSettings& settings,
                             uint64_t instance)
    : m_network(std::move(network)), m_settings(settings)
{
    // Done in the body, when the members exist: PTZ requests can arrive from here on.
    m_url = m_network->AddSender(this, settings.name, settings.host, settings.port, instance);
}

FakeNdiSender::~FakeNdiSender()
{
    m_network->RemoveSender(this);
}

bool FakeNdiSender::SendVideo(const NDIlib_video_frame_v2_t& frame)
{
    if (!m_frame.CopyFrom(frame))
        return false;
    m_network->Deliver(m_url, m_frame);
    return true;
}

int FakeNdiSender::ConnectionCount() const
{
    return m_network->CountReceivers(m_url);
}

std::vector<NdiPtzCall> FakeNdiSender::PtzCalls() const
{
    std::lock_guard<std::mutex> hold(m_ptzLock);
    return m_ptz;
}

void FakeNdiSender::TakePtz(const NdiPtzCall& call)
{
    {
        // Released before the handler runs, so the handler may call PtzCalls().
        std::lock_guard<std::mutex> hold(m_ptzLock);
        m_ptz.push_back(call);
    }
    if (m_settings.onPtz)
        m_settings.onPtz(call);
}
