/*
 * Looks for NDI sources on a worker thread: Entry creates a finder, waits on it in rounds and
 * hands names that IsKnown does not find to Announce. Announce fills the next record, raises the
 * count and queues an event to the owner. Only this thread writes the records and the count, while
 * the finder is shared with stop requests and so changes under the owner's lock.
 */
#include "Discovery/NDIDetectThread.h"

#include <wx/utils.h>

#include <cstdio>

#include "Common/DebugTrace.h"
#include "Common/Events.h"
#include "Common/Log.h"
#include "Common/OutsideTextWx.h"

CNDIDetectThread::CNDIDetectThread(MyThreadOwner* owner) : MyThread(owner) {}

CNDIDetectThread::~CNDIDetectThread()
{
    UnregisterFromOwner();
}

void CNDIDetectThread::SetFinder(NDIlib_find_instance_t finder)
{
    wxCriticalSectionLocker hold(m_pOwner->WorkerLock());
    m_pFinder = finder;
}

void CNDIDetectThread::WakeWaits()
{
    NdiInterruptFinder(m_pFinder);
}

bool CNDIDetectThread::IsKnown(const std::string& name) const
{
    const unsigned count = GetSourceCount();
    for (unsigned i = 0; i < count; ++i)
    {
        if (m_names[i] == name)
            return true;
        // A name that does not match costs at least 5 ms, so a new source checked against 20 known
        // ones takes 100 ms or more.
        wxMilliSleep(5);
    }
    return false;
}

void CNDIDetectThread::Announce(const std::string& name, const std::string& url)
{
    const unsigned count = GetSourceCount();
    // Once 32 records are filled, a further source gets neither a record nor an event.
    if (count >= kMaxSources)
        return;
    m_names[count] = name;
    // Names and addresses come from the network: meant as UTF-8 whatever the
    // locale, shown with what is not UTF-8 or would break the line escaped.
    MyCameraSource& record = m_sources[count];
    record.m_name = OutsideTextFromBytes(name);
    record.m_address = OutsideTextFromBytes(url);
    record.m_url = record.m_address;
    // Publish only the complete record.
    m_sourceCount.store(count + 1, std::memory_order_release);
    // Queued after the count is raised, so the owner's handler already finds the record.
    QueueCommandEvent(m_pOwner->WorkerEventSink(), MYEVT_SOURCE_FOUND, record.m_name);
}

wxThread::ExitCode CNDIDetectThread::Entry()
{
    wxEvtHandler* sink = m_pOwner->WorkerEventSink();
    if (!NDIlib_initialize())
    {
        PostLogMessage("Cannot run NDI...");
        QueueCommandEvent(sink, MYEVT_DETECTION_ENDED);
        return reinterpret_cast<ExitCode>(-1);
    }
    PauseUnlessStopped(500);

    NDIlib_find_create_t settings;
    settings.show_local_sources = false;
    NDIlib_find_instance_t finder = NDIlib_find_create_v2(&settings);
    if (!finder)
        return nullptr;
    // A stop asked for before this is seen by the loop's first test.
    SetFinder(finder);

    try
    {
        PostLogMessage("### NDI detection thread has been started.");
        while (!TestDestroy())
        {
            // False after 5 s without a change, which sends the loop back to its stop test even on
            // a quiet network.
            if (!NDIlib_find_wait_for_sources(finder, kWaitMs))
            {
                DebugTrace("No change to the sources found.\n");
                continue;
            }
            uint32_t count = 0;
            // This is the full current list, not just the changes, hence the IsKnown test. The
            // array belongs to the finder, so what is kept from it must be copied.
            const NDIlib_source_t* sources = NDIlib_find_get_current_sources(finder, &count);
            for (uint32_t i = 0; i < count && !TestDestroy(); ++i)
            {
                const std::string name = sources[i].p_ndi_name ? sources[i].p_ndi_name : "";
                if (IsKnown(name))
                {
                    DebugTrace(wxString::Format("The same source is found: %s\n", OutsideTextFromBytes(name)));
                    continue;
                }
                Announce(name, sources[i].p_url_address ? sources[i].p_url_address : "");
                // The result can be ignored: a stop cuts the pause short and the loop condition
                // then sees it.
                PauseUnlessStopped(100);
            }
        }
        // Withdrawn before it is destroyed: a later stop request no longer reaches this finder,
        // and one under way holds the lock until it is done with it.
        SetFinder(nullptr);
        NDIlib_find_destroy(finder);
        PostLogMessage(">>>>>>>>>>>>>>>>>>>>> Exit the detect thread...");
    }
    catch (...)
    {
        SetFinder(nullptr);
        NDIlib_find_destroy(finder);
        PostLogMessage(">>>>>>>>>>>>>>>>>>>>> Exit the detect thread by error...");
    }
    QueueCommandEvent(sink, MYEVT_DETECTION_ENDED);
    return nullptr;
}
