/*
 * Records what a discovery thread queues and logs, each entry stamped with its time, so that a
 * test can wait for it instead of guessing with sleeps. The thread that reports appends under a
 * lock and then signals; the test waits on that same lock or takes a copy. The owner keeps one
 * registered worker behind a critical section, set before the thread runs and cleared through
 * ForgetWorker. The toolkit is up before the first test and goes down after the last.
 */
#include "DetectThreadFixture.h"

#include <wx/init.h>

#include "Common/Events.h"



namespace {
// The thread classes need the toolkit's base layer, not a display. A detached
// thread that has just told its owner it is gone still runs the toolkit's own
// clean-up for a moment: the toolkit goes down only once every such thread has.
class WxBase : public testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override
    {
        MyThread::WaitForExitingWorkers();
        wxUninitialize();
    }
};
testing::Environment* const g_wx = testing::AddGlobalTestEnvironment(new WxBase);
}

void RecordingSink::QueueEvent(wxEvent* event)
{
    auto* command = dynamic_cast<wxCommandEvent*>(event);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Clone gives the record a string buffer of its own, so that none is shared between
        // threads. An event that is no command event is kept with an empty text.
        m_events.push_back({event->GetEventType(), command ? command->GetString().Clone() : wxString(), Clock::now()});
    }
    // The sink owns what is queued to it, as any wxEvtHandler does.
    delete event;
    m_changed.notify_all();
}

std::vector<QueuedEvent> RecordingSink::Events() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_events;
}

std::vector<QueuedEvent> RecordingSink::Found() const
{
    std::vector<QueuedEvent> found;
    for (const QueuedEvent& e : Events())
        if (e.type == MYEVT_SOURCE_FOUND)
            found.push_back(e);
    return found;
}

bool RecordingSink::WaitForFound(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, timeout, [&] {
        size_t n = 0;
        for (const QueuedEvent& e : m_events)
            n += e.type == MYEVT_SOURCE_FOUND;
        return n >= count;
    });
}

void TimedLog::QueueLogText(const wxString& text)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.emplace_back(text.Clone(), Clock::now());
    }
    m_changed.notify_all();
}

bool TimedLog::WaitFor(const wxString& line, std::chrono::milliseconds timeout, Clock::time_point* when) const
{
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, timeout, [&] {
        for (const auto& [text, at] : m_lines)
            if (text == line)
            {
                if (when)
                    *when = at;
                return true;
            }
        return false;
    });
}

bool TimedLog::Has(const wxString& line) const
{
    // With a zero time-out the condition is still tested once, so this asks about lines already
    // logged.
    return WaitFor(line, std::chrono::milliseconds(0));
}

DetectThreadOwner::~DetectThreadOwner()
{
    if (Registered())
        Stop();
}

void DetectThreadOwner::ForgetWorker(MyThread* worker)
{
    // A worker that is no longer the registered one leaves its successor's entry alone.
    if (m_worker == worker)
        m_worker = nullptr;
}

void RecordingSink::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_events.clear();
}

void TimedLog::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_lines.clear();
}

void DetectThreadOwner::Start()
{
    auto* thread = new CNDIDetectThread(this);
    {
        wxCriticalSectionLocker hold(m_lock);
        // Registered before Run: a thread that ended at once would otherwise be entered here after
        // it had gone.
        m_worker = thread;
    }
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
}

void DetectThreadOwner::Stop()
{
    RequestWorkerStop(*this);
    WaitForWorkerEnd(*this);
}

bool DetectThreadOwner::Registered()
{
    wxCriticalSectionLocker hold(m_lock);
    return m_worker != nullptr;
}

std::vector<MyCameraSource> DetectThreadOwner::Records()
{
    wxCriticalSectionLocker hold(m_lock);
    std::vector<MyCameraSource> records;
    if (m_worker)
        for (unsigned i = 0; i < m_worker->GetSourceCount(); ++i)
            records.push_back(m_worker->GetSource(i));
    return records;
}
