#pragma once
// A sender on the fake network. Besides the handler it keeps every PTZ
// request it got, for tests.
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Ndi/NdiSender.h"
#include "Platform/Ndi/Fake/FakeNdiNetwork.h"

class FakeNdiSender : public NdiSender
{
public:
    // Check Url(): empty when the URL was taken.
    FakeNdiSender(std::shared_ptr<FakeNdiNetwork> network, const NdiSenderSettings& settings, uint64_t instance);
    ~FakeNdiSender() override;

    bool SendVideo(const NDIlib_video_frame_v2_t& frame) override;
    std::string Url() const override { return m_url; }
    int ConnectionCount() const override;

    std::vector<NdiPtzCall> PtzCalls() const;
    // Called by the network under its lock.
    void TakePtz(const NdiPtzCall& call);

private:
    std::shared_ptr<FakeNdiNetwork> m_network;
    NdiSenderSettings m_settings;
    std::string m_url;
    NdiFrame m_frame;
    mutable std::mutex m_ptzLock;
    std::vector<NdiPtzCall> m_ptz;
};
