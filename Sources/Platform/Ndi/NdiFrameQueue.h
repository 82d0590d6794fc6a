#pragma once
// A receiver's frames: the newest two wait for capture, older ones are dropped.
// Buffers are recycled, so a steady stream allocates nothing per frame.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <deque>
#include <vector>

#include "Platform/Ndi/NdiFrame.h"

class NdiFrameQueue
{
public:
    static constexpr size_t kKept = 2;

    // A buffer for the producer to fill and hand to Push.
    std::unique_ptr<NdiFrame> Acquire();
    void Push(std::unique_ptr<NdiFrame> frame);
    // Returns a spare buffer without queuing it.
    void Recycle(std::unique_ptr<NdiFrame> frame);

    // Waits up to the time-out; the frame is lent until Release. False at once
    // after Interrupt.
    bool Capture(NDIlib_video_frame_v2_t* out, uint32_t timeoutMs);
    // From any thread: the capture in progress and every later one return
    // false at once.
    void Interrupt();
    void Release(const NDIlib_video_frame_v2_t* frame);

    // The timestamp of the newest frame pushed (for tests that must know what
    // has arrived).
    int64_t NewestTimestamp() const;

private:
    static constexpr size_t kSpares = 3;

    mutable std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<std::unique_ptr<NdiFrame>> m_queued;
    std::vector<std::unique_ptr<NdiFrame>> m_lent;
    std::vector<std::unique_ptr<NdiFrame>> m_spare;
    int64_t m_newest = 0;
    bool m_interrupted = false;
};
