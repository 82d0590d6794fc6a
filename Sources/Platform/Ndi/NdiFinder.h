#pragma once
// One finder: watches its back end's source directory and hands out snapshots
// that stay valid until its next fetch. Used from one thread at a time.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ndi/NdiRuntime.h"
#include "Platform/Ndi/NdiSourceDirectory.h"

class NdiFinder
{
public:
    // lease keeps whatever feeds the directory running while the finder lives.
    NdiFinder(std::shared_ptr<const NdiSourceDirectory> directory, uint64_t ownInstance, bool showLocal,
              std::shared_ptr<void> lease = nullptr);

    // True as soon as the visible list differs from the last fetched one;
    // false at the time-out and, at once, after Interrupt.
    bool WaitForSources(uint32_t timeoutMs);
    // From any thread: the wait in progress and every later one return false
    // at once.
    void Interrupt();
    const NDIlib_source_t* GetCurrentSources(uint32_t* count);

private:
    std::vector<NdiSourceEntry> Visible(const std::vector<NdiSourceEntry>& all) const;

    std::shared_ptr<const NdiSourceDirectory> m_directory;
    uint64_t m_ownInstance;
    bool m_showLocal;
    std::shared_ptr<void> m_lease;
    std::atomic<bool> m_interrupted{false};
    std::vector<NdiSourceEntry> m_fetched;
    std::vector<NDIlib_source_t> m_snapshot; // points into m_fetched
};
