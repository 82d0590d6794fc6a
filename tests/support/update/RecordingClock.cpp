#include "support/update/RecordingClock.h"

#include <algorithm>
#include <thread>

void RecordingClock::Sleep(int milliseconds)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_steps.push_back({milliseconds, std::chrono::steady_clock::now()});
    }
    if (onSleep)
        onSleep(milliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, m_realLimit)));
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
