#pragma once
// What a runtime back end provides behind the NDIlib calls. Objects it makes
// stay usable after the back end itself is released.
#include <cstdint>
#include <memory>

#include "Platform/Ndi/NdiFinder.h"
#include "Platform/Ndi/NdiReceiver.h"
#include "Platform/Ndi/NdiRuntime.h"
#include "Platform/Ndi/NdiSender.h"

class NdiBackend
{
public:
    virtual ~NdiBackend() = default;

    // Identifies this runtime instance among all that publish sources.
    virtual uint64_t InstanceId() const = 0;
    virtual std::unique_ptr<NdiFinder> CreateFinder(bool showLocal) = 0;
    virtual std::unique_ptr<NdiReceiver> CreateReceiver(NDIlib_recv_bandwidth_e bandwidth) = 0;
    // Null when the address cannot be published (taken, not local, too many).
    virtual std::unique_ptr<NdiSender> CreateSender(const NdiSenderSettings& settings) = 0;
};

// Makes this back end serve the NDIlib calls from the next NDIlib_initialize on
// (tests); without one, NDIlib_initialize starts the network runtime.
void NdiSelectBackend(std::shared_ptr<NdiBackend> backend);
// The back end serving the calls; null before NDIlib_initialize.
std::shared_ptr<NdiBackend> NdiCurrentBackend();
