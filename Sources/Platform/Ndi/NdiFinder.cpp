/*
 * Filters a shared source directory for one finder and tracks what its caller has already seen.
 * WaitForSources compares the filtered list with m_fetched but leaves m_fetched alone; only
 * GetCurrentSources updates it. A caller that does not fetch after a true result therefore gets
 * true again at once while the lists differ.
 */
#include "Platform/Ndi/NdiFinder.h"

#include <chrono>

NdiFinder::NdiFinder(std::shared_ptr<const NdiSourceDirectory> directory, uint64_t ownInstance, bool showLocal,
                     std::shared_ptr<void> lease)
    : m_directory(std::move(directory)), m_ownInstance(ownInstance), m_showLocal(showLocal), m_lease(std::move(lease))
{
}

std::vector<NdiSourceEntry> NdiFinder::Visible(const std::vector<NdiSourceEntry>& all) const
{
    std::vector<NdiSourceEntry> out;
    for (const NdiSourceEntry& e : all)
        if (m_showLocal || e.instance != m_ownInstance)
            out.push_back(e);
    return out;
}

bool NdiFinder::WaitForSources(uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool changed = false;
    m_directory->WaitUntil(deadline, [&](const std::vector<NdiSourceEntry>& all) {
        // An interrupt wins over a change that arrives with it, so the result is then false.
        changed = !m_interrupted && Visible(all) != m_fetched;
        return changed || m_interrupted;
    });
    return changed;
}

void NdiFinder::Interrupt()
{
    // Set before the wake-up, so that a woken waiter finds it. Nothing clears it again.
    m_interrupted = true;
    m_directory->WakeWaiters();
}

const NDIlib_source_t* NdiFinder::GetCurrentSources(uint32_t* count)
{
    // Replaced first, because the records below point into its strings. This also ends the life of
    // the pointers returned by the previous call.
    m_fetched = Visible(m_directory->Get());
    m_snapshot.clear();
    for (const NdiSourceEntry& e : m_fetched)
    {
        NDIlib_source_t s;
        s.p_ndi_name = e.name.c_str();
        s.p_url_address = e.url.c_str();
        m_snapshot.push_back(s);
    }
    if (count)
        *count = static_cast<uint32_t>(m_snapshot.size());
    return m_snapshot.empty() ? nullptr : m_snapshot.data();
}
