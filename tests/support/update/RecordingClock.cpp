/*
 * Keeps a simulated time that begins at the real one and moves on by the sleeps asked for. Steps
 * are listed with the real moment they happened. m_lock guards both and is released before onSleep
 * runs, so the hook may call the clock itself.
 */
#include "support/update/RecordingClock.h"

#include <algorithm>
#include <thread>

void RecordingClock::Sleep(int milliseconds)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_steps.push_back({milliseconds, std::chrono::steady_clock::now()});
        m_now += std::chrono::milliseconds(milliseconds);
    }
    if (onSleep)
        onSleep(milliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, m_realLimit)));
}

void RecordingClock::SleepUntil(Clock::time_point deadline)
{
    const Clock::duration left = deadline - Now();
    // A deadline already reached leaves no step and doesn't call onSleep.
    if (left <= Clock::duration::zero())
        return;
    // Rounds to the nearest millisecond: 1.6 ms is recorded as 2, 1.4 as 1, while m_now lands on
    // the exact deadline.
    const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(left + std::chrono::microseconds(500)).count());
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_steps.push_back({ms, Clock::now()});
        m_now = deadline;
    }
    if (onSleep)
        onSleep(ms);
}

UpdateClock::Clock::time_point RecordingClock::Now() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_now;
}

void RecordingClock::RunEventLoop()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_steps.push_back({-1, std::chrono::steady_clock::now()});
}

std::vector<RecordingClock::Step> RecordingClock::Steps() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_steps;
}

std::vector<int> RecordingClock::Sleeps() const
{
    std::vector<int> sleeps;
    for (const Step& s : Steps())
        if (s.sleepMs >= 0)
            sleeps.push_back(s.sleepMs);
    return sleeps;
}

int RecordingClock::Yields() const
{
    int n = 0;
    for (const Step& s : Steps())
        n += s.sleepMs < 0;
    return n;
}
