#pragma once
// Every fixed sleep and every event-loop run of a transfer goes through here,
// so tests can make the waits instant and see which ones happened.
#include <chrono>

class UpdateClock
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~UpdateClock() = default;

    // Blocks the calling thread; the event loop does not run meanwhile.
    virtual void Sleep(int milliseconds);
    // The same until a time of Now()'s clock (at once when it has passed):
    // paced waits, whose overshoot the next wait makes up for.
    virtual void SleepUntil(Clock::time_point deadline);
    virtual Clock::time_point Now() const;
    // Handles what is pending in the event loop, unless a run of it is
    // already going on further up the stack (a nested run would assert):
    // the semantics of wxYieldIfNeeded. Does nothing without an application.
    virtual void RunEventLoop();

    // Real sleeps and real event-loop runs.
    static UpdateClock& System();
};
