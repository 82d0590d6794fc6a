#pragma once
// The sending side: publishes one video source under a name at host:port and
// passes the PTZ requests of its receivers to a handler.
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Ndi/NdiPtzCall.h"
#include "Platform/Ndi/NdiRuntime.h"

struct NdiSenderSettings
{
    std::string name;             // UTF-8
    std::string host = "127.0.0.1"; // IPv4 address the source is reached at (the URL's host)
    uint16_t port = 0;            // 0: any free port
    // Called on a runtime thread; must not call back into the runtime.
    std::function<void(const NdiPtzCall&)> onPtz;
};

class NdiSender
{
public:
    virtual ~NdiSender() = default;

    // Copies the frame (any stride of at least xres * 4) for every receiver,
    // which gets the newest frame it can take; false when the size is refused.
    virtual bool SendVideo(const NDIlib_video_frame_v2_t& frame) = 0;
    // "host:port"
    virtual std::string Url() const = 0;
    virtual int ConnectionCount() const = 0;
};
