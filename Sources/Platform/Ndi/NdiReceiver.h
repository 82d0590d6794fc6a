#pragma once
// A receiver of one back end: connects in the background to the source it is
// given, fills its frame queue, and forwards PTZ requests without blocking.
#include <string>

#include "Platform/Ndi/NdiFrameQueue.h"
#include "Platform/Ndi/NdiPtzCall.h"

class NdiReceiver
{
public:
    virtual ~NdiReceiver() = default;

    // An empty URL disconnects.
    virtual void Connect(const std::string& name, const std::string& url) = 0;
    // False when no connection is up (returns at once).
    virtual bool SendPtz(const NdiPtzCall& call) = 0;

    NdiFrameQueue& Frames() { return m_frames; }

protected:
    NdiFrameQueue m_frames;
};
