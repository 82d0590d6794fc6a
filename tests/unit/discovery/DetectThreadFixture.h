#pragma once
// Runs a CNDIDetectThread the way the application does, with an owner that
// records what the thread queues and a log that records when each line came.
#include <gtest/gtest.h>

#include <wx/event.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Log.h"
#include "Discovery/MyThread.h"
#include "Discovery/NDIDetectThread.h"

using Clock = std::chrono::steady_clock;

struct QueuedEvent
{
    wxEventType type;
    wxString text;
    Clock::time_point when;
};

// Takes the events the thread queues, on the thread that queues them.
class RecordingSink : public wxEvtHandler
{
public:
    void QueueEvent(wxEvent* event) override;
    std::vector<QueuedEvent> Events() const;
    std::vector<QueuedEvent> Found() const; // MYEVT_SOURCE_FOUND only
    bool WaitForFound(size_t count, std::chrono::milliseconds timeout) const;
    void Clear();

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<QueuedEvent> m_events;
};

class TimedLog : public LogTarget
{
public:
    TimedLog() { SetLogTarget(this); }
    ~TimedLog() override { SetLogTarget(nullptr); }
    void QueueLogText(const wxString& text) override;
    // When the line was logged; false if it has not been within the time-out.
    bool WaitFor(const wxString& line, std::chrono::milliseconds timeout, Clock::time_point* when = nullptr) const;
    bool Has(const wxString& line) const;
    void Clear();

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<std::pair<wxString, Clock::time_point>> m_lines;
};

class DetectThreadOwner : public MyThreadOwner
{
public:
    ~DetectThreadOwner() override;

    wxCriticalSection& WorkerLock() override { return m_lock; }
    MyThread* RegisteredWorker() override { return m_worker; }
    void ForgetWorker(MyThread* worker) override;
    wxEvtHandler* WorkerEventSink() override { return &m_sink; }

    void Start();
    // The application's way: Delete under the lock, then poll for the destructor.
    void Stop();
    bool Registered();
    // A copy of the records below the count, read under the lock as the application does.
    std::vector<MyCameraSource> Records();

    RecordingSink& Sink() { return m_sink; }

private:
    wxCriticalSection m_lock;
    CNDIDetectThread* m_worker = nullptr;
    RecordingSink m_sink;
};
