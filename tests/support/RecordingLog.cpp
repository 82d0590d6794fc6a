/*
 * Keeps logged texts in a list behind one mutex, so that threads may log while a test reads.
 * Readers get copies or answers made under the lock, and each new line wakes WaitFor.
 */
#include "support/RecordingLog.h"

RecordingLog::RecordingLog()
{
    SetLogTarget(this);
}

RecordingLog::~RecordingLog()
{
    // Another target may have been set since; that one stays.
    if (GetLogTarget() == this)
        SetLogTarget(nullptr);
}

void RecordingLog::QueueLogText(const wxString& text)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Clone makes a deep copy, so the stored line shares no buffer with the logging thread's
        // string.
        m_lines.push_back(text.Clone());
    }
    m_changed.notify_all();
}

std::vector<wxString> RecordingLog::Lines() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lines;
}

void RecordingLog::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_lines.clear();
}

bool RecordingLog::Contains(const wxString& line) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const wxString& l : m_lines)
        if (l == line)
            return true;
    return false;
}

std::vector<wxString> RecordingLog::Matching(const wxString& fragment) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<wxString> out;
    for (const wxString& l : m_lines)
        if (l.Contains(fragment))
            out.push_back(l);
    return out;
}

bool RecordingLog::WaitFor(const std::function<bool(const std::vector<wxString>&)>& done,
                           std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> hold(m_lock);
    // The predicate runs with m_lock held, so it must not call Lines, Contains or the other
    // locking methods.
    return m_changed.wait_for(hold, timeout, [&] { return done(m_lines); });
}
