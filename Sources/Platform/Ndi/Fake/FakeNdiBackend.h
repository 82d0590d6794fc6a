#pragma once
// The in-process back end for tests. Back ends that share one FakeNdiNetwork
// see each other's sources as other processes' sources.
#include <memory>

#include "Platform/Ndi/NdiBackend.h"
#include "Platform/Ndi/Fake/FakeNdiNetwork.h"
#include "Platform/Ndi/Fake/FakeNdiSender.h"

class FakeNdiBackend : public NdiBackend
{
public:
    explicit FakeNdiBackend(std::shared_ptr<FakeNdiNetwork> network);

    uint64_t InstanceId() const override { return m_instance; }
    std::unique_ptr<NdiFinder> CreateFinder(bool showLocal) override;
    std::unique_ptr<NdiReceiver> CreateReceiver(NDIlib_recv_bandwidth_e bandwidth) override;
    std::unique_ptr<NdiSender> CreateSender(const NdiSenderSettings& settings) override;
    // The same, with the fake's test accessors.
    std::unique_ptr<FakeNdiSender> CreateFakeSender(const NdiSenderSettings& settings);

private:
    std::shared_ptr<FakeNdiNetwork> m_network;
    uint64_t m_instance;
};
