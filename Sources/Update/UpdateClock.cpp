/*
 * Real waits and event-loop runs behind virtual methods, with one shared instance as the default.
 */
#include "Update/UpdateClock.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <thread>

void UpdateClock::Sleep(int milliseconds)
{
    // A negative count would become a huge unsigned wait in wxMilliSleep.
    if (milliseconds > 0)
        wxMilliSleep(milliseconds);
}

void UpdateClock::SleepUntil(Clock::time_point deadline)
{
    std::this_thread::sleep_until(deadline);
}

UpdateClock::Clock::time_point UpdateClock::Now() const
{
    return Clock::now();
}

void UpdateClock::RunEventLoop()
{
    // wxYieldIfNeeded itself lives in the GUI library; this is its body.
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->Yield(true);
}

UpdateClock& UpdateClock::System()
{
    // Built on the first call and shared from then on.
    static UpdateClock clock;
    return clock;
}
