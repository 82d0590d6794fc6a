/*
 * Feeds one colour log from two sides: toolkit messages through a log target installed at
 * construction, program lines through the frame's event queue to Append.
 */
#include "Layout/Frame/FrameLog.h"

#include <wx/datetime.h>
#include <wx/log.h>

#include "Common/Events.h"
#include "Common/LogLine.h"
#include "Layout/Frame/MyColourLog.h"
#include "Layout/Frame/MyColourLogTarget.h"

FrameLog::FrameLog(wxEvtHandler& frame, MyColourLog& log)
    : m_frame(frame), m_log(log), m_pPreviousTarget(wxLog::SetActiveTarget(new MyColourLogTarget(log)))
{
}

FrameLog::~FrameLog()
{
    StopTaking();
    // SetActiveTarget returns the target it replaces, here the one made in the constructor unless
    // another was set since, so the swap also frees it.
    delete wxLog::SetActiveTarget(m_pPreviousTarget);
}

void FrameLog::QueueLogText(const wxString& text)
{
    QueueLogLine(LogMessage(text));
}

void FrameLog::QueueLogLine(const LogMessage& line)
{
    QueueCommandEvent(&m_frame, MYEVT_LOG, line.Text(), static_cast<int>(line.Kind()));
}

void FrameLog::Append(const wxCommandEvent& event)
{
    m_log.AppendText(FormatLogLine(event.GetString(), wxDateTime::Now()),
                     LogKindColour(static_cast<LogKind>(event.GetInt())));
}

void FrameLog::StopTaking()
{
    // A target set by someone else in the meantime stays.
    if (GetLogTarget() == this)
        SetLogTarget(nullptr);
}
