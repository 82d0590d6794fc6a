#pragma once
// A log target that records every text in order, for exact comparisons.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "Common/Log.h"

class RecordingLog : public LogTarget
{
public:
    // Registers itself as the log target; the destructor clears it.
    RecordingLog();
    ~RecordingLog() override;

    void QueueLogText(const wxString& text) override;

    std::vector<wxString> Lines() const;
    void Clear();
    bool Contains(const wxString& line) const;
    // Lines containing the fragment.
    std::vector<wxString> Matching(const wxString& fragment) const;
    // Waits (without pumping events) until the predicate over the lines holds.
    bool WaitFor(const std::function<bool(const std::vector<wxString>&)>& done,
                 std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<wxString> m_lines;
};
