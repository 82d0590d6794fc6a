#pragma once
// Watches the network for NDI sources and announces each new name once to its
// owner (MYEVT_SOURCE_FOUND). Records below the count are complete and never
// written again, so the owner may read them under its lock while the thread runs.
#include <atomic>

#include "Discovery/MyCameraSource.h"
#include "Discovery/MyThread.h"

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

private:
    void Announce(const wxString& name, const wxString& url);
    bool IsKnown(const wxString& name) const;

    std::atomic<unsigned> m_sourceCount{0};
    MyCameraSource m_sources[kMaxSources];
};
