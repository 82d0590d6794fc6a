/*
 * Pairs a busy cursor with a one-shot timer; m_shown keeps the begin and end cursor calls
 * balanced, however often Begin or End is called.
 */
#include "Layout/Frame/WaitSign.h"

#include <wx/utils.h>

#include "Common/Log.h"

WaitSign::WaitSign() : m_moment(this)
{
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { PostLogMessage(m_logLine); });
}

WaitSign::~WaitSign()
{
    End();
}

void WaitSign::Begin(const wxString& logLine)
{
    if (m_shown)
        return;
    m_shown = true;
    m_logLine = logLine;
    wxBeginBusyCursor();
    m_moment.StartOnce(kMomentMs);
}

void WaitSign::End()
{
    if (!m_shown)
        return;
    m_shown = false;
    // A wait of 300 ms ends before the timer fires and leaves no log line.
    m_moment.Stop();
    wxEndBusyCursor();
}
