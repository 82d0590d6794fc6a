#include "Update/UpdateClock.h"

#include <wx/app.h>
#include <wx/utils.h>

void UpdateClock::Sleep(int milliseconds)
{
    if (milliseconds > 0)
        wxMilliSleep(milliseconds);
}

void UpdateClock::RunEventLoop()
{
    // wxYieldIfNeeded itself lives in the GUI library; this is its body.
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->Yield(true);
}

UpdateClock& UpdateClock::System()
{
    static UpdateClock clock;
    return clock;
}
