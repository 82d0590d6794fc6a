/*
 * Builds finders, receivers and senders on one shared network, and gives its own instance number
 * to the finders and senders.
 */
#include "Platform/Ndi/Fake/FakeNdiBackend.h"

#include <atomic>

#include "Platform/Ndi/Fake/FakeNdiReceiver.h"

namespace {
// Atomic, so back ends made on different threads still get different numbers.
std::atomic<uint64_t> g_nextInstance{1};
}

FakeNdiBackend::FakeNdiBackend(std::shared_ptr<FakeNdiNetwork> network)
    : m_network(std::move(network)), m_instance(g_nextInstance++)
{
}

std::unique_ptr<NdiFinder> FakeNdiBackend::CreateFinder(bool showLocal)
{
    return std::make_unique<NdiFinder>(m_network->Directory(), m_instance, showLocal);
}

std::unique_ptr<NdiReceiver> FakeNdiBackend::CreateReceiver(NDIlib_recv_bandwidth_e bandwidth)
{
    return std::make_unique<FakeNdiReceiver>(m_network, bandwidth);
}

std::unique_ptr<NdiSender> FakeNdiBackend::CreateSender(const NdiSenderSettings& settings)
{
    return CreateFakeSender(settings);
}

std::unique_ptr<FakeNdiSender> FakeNdiBackend::CreateFakeSender(const NdiSenderSettings& settings)
{
    auto sender = std::make_unique<FakeNdiSender>(m_network, settings, m_instance);
    // An empty URL means that the network refused the sender; it is destroyed here, and its
    // removal finds no entry to erase.
    if (sender->Url().empty())
        return nullptr;
    return sender;
}
