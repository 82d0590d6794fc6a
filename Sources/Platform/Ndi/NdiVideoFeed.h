#pragma once
// A sender's newest frame, full size and (while a receiver wants it) as a
// proxy, shared by its connections. Each connection takes the newest frame it
// has not sent yet, so a slow receiver skips frames instead of queuing them.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Ndi/NdiFrame.h"

class NdiVideoFeed
{
public:
    bool Publish(const NDIlib_video_frame_v2_t& frame);
    // Waits for a frame newer than *generation until stopped() holds; null then.
    std::shared_ptr<const NdiFrame> WaitNewer(uint64_t* generation, bool proxy, const std::function<bool()>& stopped);
    // Waits until done() holds; done() is checked again on every WakeAll.
    void WaitFor(const std::function<bool()>& done);
    // Wakes every waiter to look at its condition again.
    void WakeAll();

    void WantProxy(bool want);

private:
    std::shared_ptr<NdiFrame> Spare(std::vector<std::shared_ptr<NdiFrame>>& pool);

    std::mutex m_lock;
    std::condition_variable m_changed;
    uint64_t m_generation = 0;
    int m_proxyWanted = 0;
    std::shared_ptr<NdiFrame> m_full;
    std::shared_ptr<NdiFrame> m_proxy;
    std::vector<std::shared_ptr<NdiFrame>> m_fullPool;
    std::vector<std::shared_ptr<NdiFrame>> m_proxyPool;
};
