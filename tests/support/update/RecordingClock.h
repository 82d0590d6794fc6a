#pragma once
// A transfer clock that records every sleep and event-loop run. It sleeps for
// real at most realSleepLimitMs (0: not at all), so long waits pass quickly.
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "Update/UpdateClock.h"

class RecordingClock : public UpdateClock
{
public:
    struct Step
    {
        int sleepMs; // -1 for an event-loop run
        std::chrono::steady_clock::time_point at;
    };

    explicit RecordingClock(int realSleepLimitMs = 0) : m_realLimit(realSleepLimitMs) {}

    void Sleep(int milliseconds) override;
    // Recorded as a sleep of the whole milliseconds to the deadline, without
    // waiting.
    void SleepUntil(Clock::time_point deadline) override;
    // Moves only by what is slept, so paced waits see exactly what they
    // asked for however the test's thread is scheduled.
    Clock::time_point Now() const override;
    // Runs at the start of every sleep, on the sleeping thread.
    std::function<void(int milliseconds)> onSleep;
    void RunEventLoop() override;

    std::vector<Step> Steps() const;
    std::vector<int> Sleeps() const;
    int Yields() const;

private:
    int m_realLimit;
    mutable std::mutex m_lock;
    std::vector<Step> m_steps;
    Clock::time_point m_now{Clock::now()};
};
