#pragma once
// A transfer clock that records every sleep and event-loop run; it sleeps for
// real only up to realSleepLimitMs (0: never), so long waits pass at once.
#include <chrono>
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
    void RunEventLoop() override;

    std::vector<Step> Steps() const;
    std::vector<int> Sleeps() const;
    int Yields() const;

private:
    int m_realLimit;
    mutable std::mutex m_lock;
    std::vector<Step> m_steps;
};
