#pragma once
// Shows that a command of the operator waits for an exchange with a camera
// to end (a close, leaving the advanced mode): the busy cursor at once and,
// when the wait lasts longer than a moment, one line in the colour log.
#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

class WaitSign : public wxEvtHandler
{
public:
    static constexpr int kMomentMs = 500;

    WaitSign();
    ~WaitSign() override;
    WaitSign(const WaitSign&) = delete;
    WaitSign& operator=(const WaitSign&) = delete;

    // Nothing when a sign is shown already.
    void Begin(const wxString& logLine);
    void End();
    bool Shown() const { return m_shown; }

private:
    wxTimer m_moment;
    wxString m_logLine;
    bool m_shown = false;
};
