#pragma once
// The toolkit's log target while the colour log stands: its warnings and
// errors (time-stamped by the toolkit) become lines of the colour log.
#include <wx/log.h>

class MyColourLog;

class MyColourLogTarget : public wxLog
{
public:
    explicit MyColourLogTarget(MyColourLog& log) : m_log(log) {}

protected:
    void DoLogText(const wxString& message) override;

private:
    MyColourLog& m_log;
};
