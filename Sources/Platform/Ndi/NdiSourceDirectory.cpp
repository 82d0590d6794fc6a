/*
 * Guards the source list with one mutex and wakes waiting finders when a different list replaces
 * it.
 */
#include "Platform/Ndi/NdiSourceDirectory.h"

void NdiSourceDirectory::Set(std::vector<NdiSourceEntry> entries)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Order counts in this comparison: the same sources in another order wake the waiters.
        if (entries == m_entries)
            return;
        m_entries = std::move(entries);
    }
    m_changed.notify_all();
}

std::vector<NdiSourceEntry> NdiSourceDirectory::Get() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Copied under the lock, so a later Set does not touch the caller's list.
    return m_entries;
}

void NdiSourceDirectory::WakeWaiters() const
{
    // Taking the lock orders the waker's flag before the waiter's next look.
    {
        std::lock_guard<std::mutex> hold(m_lock);
    }
    m_changed.notify_all();
}

int NdiSourceDirectory::WaitingCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_waiting;
}
