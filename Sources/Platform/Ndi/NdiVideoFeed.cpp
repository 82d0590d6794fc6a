/*
 * Publish fills a pooled buffer, adds a proxy if one is wanted, then swaps both in and raises the
 * generation. Connections in WaitNewer compare that number with the last one they took. They hold
 * frames by shared pointer, which keeps a buffer from being refilled while it is being sent.
 */
#include "Platform/Ndi/NdiVideoFeed.h"

namespace {
constexpr size_t kPooled = 4;
}

std::shared_ptr<NdiFrame> NdiVideoFeed::Spare(std::vector<std::shared_ptr<NdiFrame>>& pool)
{
    // A pooled frame no connection holds any more is free to refill.
    for (const std::shared_ptr<NdiFrame>& f : pool)
        if (f.use_count() == 1)
            return f;
    // With every pooled frame in use, a new one is made; beyond kPooled it is not kept and goes
    // with its last holder.
    auto fresh = std::make_shared<NdiFrame>();
    if (pool.size() < kPooled)
        pool.push_back(fresh);
    return fresh;
}

bool NdiVideoFeed::Publish(const NDIlib_video_frame_v2_t& frame)
{
    std::unique_lock<std::mutex> hold(m_lock);
    std::shared_ptr<NdiFrame> next = Spare(m_fullPool);
    hold.unlock();
    // Copying outside the lock keeps the connections sending meanwhile.
    if (!next->CopyFrom(frame))
        return false;
    std::shared_ptr<NdiFrame> proxy;
    hold.lock();
    const bool wantProxy = m_proxyWanted > 0;
    if (wantProxy)
        proxy = Spare(m_proxyPool);
    hold.unlock();
    if (proxy)
        proxy->MakeProxyOf(*next);
    hold.lock();
    m_full = next;
    // Null when nobody wanted a proxy, so a later proxy receiver waits for the next Publish
    // instead of getting an old picture.
    m_proxy = proxy;
    ++m_generation;
    hold.unlock();
    m_changed.notify_all();
    return true;
}

std::shared_ptr<const NdiFrame> NdiVideoFeed::WaitNewer(uint64_t* generation, bool proxy,
                                                         const std::function<bool()>& stopped)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // A connection that last took generation 3 and returns at 7 gets frame 7; 4 to 6 are skipped.
    m_changed.wait(hold, [&] { return stopped() || (m_generation > *generation && (proxy ? m_proxy : m_full)); });
    if (stopped())
        return nullptr;
    *generation = m_generation;
    return proxy ? m_proxy : m_full;
}

void NdiVideoFeed::WaitFor(const std::function<bool()>& done)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, done);
}

void NdiVideoFeed::WakeAll()
{
    {
        // Passing through the lock keeps a flag change from falling between a waiter's check and
        // its sleep.
        std::lock_guard<std::mutex> hold(m_lock);
    }
    m_changed.notify_all();
}

void NdiVideoFeed::WantProxy(bool want)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_proxyWanted += want ? 1 : -1;
}
