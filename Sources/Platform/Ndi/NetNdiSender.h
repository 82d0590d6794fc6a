#pragma once
// A sender of the network runtime: listens on host:port for receivers and is
// announced by the process's discovery responder.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Ndi/NdiDiscoveryResponder.h"
#include "Platform/Ndi/NdiSender.h"
#include "Platform/Ndi/NdiSenderConnection.h"
#include "Platform/Ndi/NdiSocket.h"
#include "Platform/Ndi/NdiVideoFeed.h"
#include "Platform/Ndi/NdiWakeup.h"

class NetNdiSender : public NdiSender
{
public:
    static constexpr size_t kMaxConnections = 16;

    // Check Valid(): false when the address cannot be listened on or announced.
    NetNdiSender(const NdiSenderSettings& settings, std::shared_ptr<NdiDiscoveryResponder> responder);
    ~NetNdiSender() override;

    bool Valid() const { return m_published; }

    bool SendVideo(const NDIlib_video_frame_v2_t& frame) override;
    std::string Url() const override { return m_url; }
    int ConnectionCount() const override;

private:
    void Accept();

    NdiSenderSettings m_settings;
    std::shared_ptr<NdiDiscoveryResponder> m_responder;
    NdiSocket m_listener;
    NdiWakeup m_wakeup;
    std::string m_url;
    bool m_published = false;
    NdiVideoFeed m_feed;
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<NdiSenderConnection>> m_connections;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
};
