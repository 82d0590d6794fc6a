#pragma once
// The network runtime. The discovery client runs while a finder or a receiver
// (which follows its source by name) lives, the responder while a sender does.
#include <memory>
#include <mutex>

#include "Platform/Ndi/NdiBackend.h"
#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NdiDiscoveryClient.h"
#include "Platform/Ndi/NdiDiscoveryResponder.h"

class NetNdiBackend : public NdiBackend
{
public:
    explicit NetNdiBackend(NdiConfig config);

    uint64_t InstanceId() const override { return m_instance; }
    std::unique_ptr<NdiFinder> CreateFinder(bool showLocal) override;
    std::unique_ptr<NdiReceiver> CreateReceiver(NDIlib_recv_bandwidth_e bandwidth) override;
    std::unique_ptr<NdiSender> CreateSender(const NdiSenderSettings& settings) override;

private:
    std::shared_ptr<NdiDiscoveryClient> Client();

    const NdiConfig m_config;
    const uint64_t m_instance;
    std::mutex m_lock;
    std::weak_ptr<NdiDiscoveryClient> m_client;
    std::weak_ptr<NdiDiscoveryResponder> m_responder;
};
