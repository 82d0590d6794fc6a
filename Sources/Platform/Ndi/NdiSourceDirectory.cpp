#include "Platform/Ndi/NdiSourceDirectory.h"

void NdiSourceDirectory::Set(std::vector<NdiSourceEntry> entries)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (entries == m_entries)
            return;
        m_entries = std::move(entries);
    }
    m_changed.notify_all();
}

std::vector<NdiSourceEntry> NdiSourceDirectory::Get() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_entries;
}

int NdiSourceDirectory::WaitingCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_waiting;
}
