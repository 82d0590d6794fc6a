#pragma once
// Watches the network for NDI sources and announces each new name once to its
// owner (MYEVT_SOURCE_FOUND). Records below the count are complete and never
// written again, so the owner may read them under its lock while the thread runs.
#include <atomic>
#include <string>

#include "Discovery/MyCameraSource.h"
#include "Discovery/MyThread.h"
#include "Platform/Ndi/NdiRuntime.h"

class CNDIDetectThread : public MyThread
{
public:
    static constexpr unsigned kMaxSources = 32;
    static constexpr unsigned kWaitMs = 5000;

    explicit CNDIDetectThread(MyThreadOwner* owner);
    ~CNDIDetectThread() override;

    unsigned GetSourceCount() const { return m_sourceCount.load(std::memory_order_acquire); }
    const MyCameraSource& GetSource(unsigned index) const { return m_sources[index]; }

protected:
    ExitCode Entry() override;
    void WakeWaits() override;

private:
    // Kept under the owner's lock, so a stop request can wake its wait.
    void SetFinder(NDIlib_find_instance_t finder);

    // The name and address as they came from the network.
    void Announce(const std::string& name, const std::string& url);
    bool IsKnown(const std::string& name) const;

    NDIlib_find_instance_t m_pFinder = nullptr;
    std::atomic<unsigned> m_sourceCount{0};
    MyCameraSource m_sources[kMaxSources];
    // The names as they came: two that differ are two sources however alike they look.
    std::string m_names[kMaxSources];
};
