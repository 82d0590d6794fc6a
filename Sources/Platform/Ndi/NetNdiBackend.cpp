/*
 * Builds the finders, receivers and senders of one process, which share one discovery client and
 * one responder. Both are held here only weakly: each object made gets a shared pointer, so the
 * helper ends with its last user and the next request starts a fresh one. Finders and the
 * responder are given the same instance number.
 */
#include "Platform/Ndi/NetNdiBackend.h"

#include <random>

#include "Platform/Ndi/NdiLog.h"
#include "Platform/Ndi/NetNdiReceiver.h"
#include "Platform/Ndi/NetNdiSender.h"

namespace {
uint64_t RandomInstance()
{
    // Two 32-bit draws fill the two halves: the shifted one has zeros below, so the XOR just joins
    // them.
    std::random_device device;
    return (uint64_t(device()) << 32) ^ device();
}
}

NetNdiBackend::NetNdiBackend(NdiConfig config) : m_config(std::move(config)), m_instance(RandomInstance()) {}

std::shared_ptr<NdiDiscoveryClient> NetNdiBackend::Client()
{
    // Held across look-up and creation, so that two callers at once cannot each start a client.
    std::lock_guard<std::mutex> hold(m_lock);
    std::shared_ptr<NdiDiscoveryClient> client = m_client.lock();
    if (!client)
    {
        client = std::make_shared<NdiDiscoveryClient>(m_config);
        m_client = client;
    }
    return client;
}

std::unique_ptr<NdiFinder> NetNdiBackend::CreateFinder(bool showLocal)
{
    std::shared_ptr<NdiDiscoveryClient> client = Client();
    return std::make_unique<NdiFinder>(client->Directory(), m_instance, showLocal, client);
}

std::unique_ptr<NdiReceiver> NetNdiBackend::CreateReceiver(NDIlib_recv_bandwidth_e bandwidth)
{
    std::shared_ptr<NdiDiscoveryClient> client = Client();
    return std::make_unique<NetNdiReceiver>(bandwidth, client->Directory(), client);
}

std::unique_ptr<NdiSender> NetNdiBackend::CreateSender(const NdiSenderSettings& settings)
{
    std::shared_ptr<NdiDiscoveryResponder> responder;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        responder = m_responder.lock();
        if (!responder)
        {
            responder = std::make_shared<NdiDiscoveryResponder>(m_instance, m_config.group);
            // An invalid responder is not remembered, so the next sender tries the ports again.
            if (!responder->Valid())
            {
                NdiLog("NDI: every discovery port is taken; \"" + settings.name + "\" cannot be published");
                return nullptr;
            }
            m_responder = responder;
        }
    }
    auto sender = std::make_unique<NetNdiSender>(settings, responder);
    if (!sender->Valid())
    {
        NdiLog("NDI: cannot publish \"" + settings.name + "\" at " + settings.host + ":" +
               std::to_string(settings.port));
        // The local responder pointer goes too; without another sender the responder ends here.
        return nullptr;
    }
    return sender;
}
