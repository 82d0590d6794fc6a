/*
 * Passes frame buffers from a producer to a capturing caller, each owned by one place at a time.
 * Acquire hands out a spare or new buffer, Push queues it, Capture moves it to the lent list, and
 * Release returns it to the spares. One lock guards all three lists.
 */
#include "Platform/Ndi/NdiFrameQueue.h"

#include <chrono>

std::unique_ptr<NdiFrame> NdiFrameQueue::Acquire()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_spare.empty())
        return std::make_unique<NdiFrame>();
    std::unique_ptr<NdiFrame> frame = std::move(m_spare.back());
    m_spare.pop_back();
    return frame;
}

void NdiFrameQueue::Recycle(std::unique_ptr<NdiFrame> frame)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_spare.size() < kSpares)
        m_spare.push_back(std::move(frame));
}

void NdiFrameQueue::Push(std::unique_ptr<NdiFrame> frame)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_newest = frame->timestamp;
        m_queued.push_back(std::move(frame));
        // Pushing a third frame onto two waiting ones drops the oldest, so a slow caller skips
        // frames instead of falling behind.
        while (m_queued.size() > kKept)
        {
            // With the spares full the buffer stays in the queue's front slot and is freed by
            // pop_front.
            if (m_spare.size() < kSpares)
                m_spare.push_back(std::move(m_queued.front()));
            m_queued.pop_front();
        }
    }
    m_ready.notify_one();
}

bool NdiFrameQueue::Capture(NDIlib_video_frame_v2_t* out, uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // After Interrupt the result is false even if frames are waiting.
    if (!m_ready.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                          [this] { return m_interrupted || !m_queued.empty(); }) ||
        m_interrupted)
        return false;
    std::unique_ptr<NdiFrame> frame = std::move(m_queued.front());
    m_queued.pop_front();
    if (!out)
    {
        // The caller does not want video: the frame is dropped.
        if (m_spare.size() < kSpares)
            m_spare.push_back(std::move(frame));
        return false;
    }
    // The data pointer written here stays valid after the move below, which transfers ownership of
    // the frame without moving its buffer.
    frame->FillOut(out);
    m_lent.push_back(std::move(frame));
    return true;
}

void NdiFrameQueue::Interrupt()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Set under the lock, so a waiter cannot miss it between testing its condition and going
        // to sleep.
        m_interrupted = true;
    }
    m_ready.notify_all();
}

void NdiFrameQueue::Release(const NDIlib_video_frame_v2_t* frame)
{
    if (!frame || !frame->p_data)
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    for (size_t i = 0; i < m_lent.size(); ++i)
    {
        // The data pointer identifies the frame, so the caller may pass a copy of the record. A
        // pointer not on loan is ignored.
        if (m_lent[i]->data.data() != frame->p_data)
            continue;
        if (m_spare.size() < kSpares)
            m_spare.push_back(std::move(m_lent[i]));
        m_lent.erase(m_lent.begin() + long(i));
        return;
    }
}

int64_t NdiFrameQueue::NewestTimestamp() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_newest;
}
