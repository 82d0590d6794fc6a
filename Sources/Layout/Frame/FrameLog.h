#pragma once
// The main frame's colour log as the program's log. Lines logged from any
// thread are queued to the frame as MYEVT_LOG (the line's kind as the event's
// number) and appended when the frame hands the event back; the toolkit's own
// warnings and errors go to the colour log from the start.
#include "Common/Log.h"

class MyColourLog;
class wxCommandEvent;
class wxEvtHandler;
class wxLog;

class FrameLog : public LogTarget
{
public:
    // Makes log the toolkit's log target.
    FrameLog(wxEvtHandler& frame, MyColourLog& log);
    // Gives the toolkit its earlier log target back; no longer the program's target.
    ~FrameLog() override;
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void QueueLogText(const wxString& text) override;
    void QueueLogLine(const LogMessage& line) override;
    // Appends the line a MYEVT_LOG carries, time-stamped, in its kind's colour.
    void Append(const wxCommandEvent& event);
    // From here on no line reaches the frame, whichever thread logs it.
    void StopTaking();

private:
    wxEvtHandler& m_frame;
    MyColourLog& m_log;
    wxLog* m_pPreviousTarget;
};
