/*
 * An allowance that refills with time, up to kBurstLines, and pays one whole line for a Take that
 * succeeds.
 */
#include "Camera/LineBudget.h"

#include <algorithm>

namespace
{
constexpr std::chrono::seconds kSecond(1);
}

bool LineBudget::Take(Clock::time_point now)
{
    if (m_taken)
    {
        const double seconds = std::chrono::duration<double>(now - m_lastTake).count();
        // After a burst of 15 lines, 0.4 s adds 0.4 * 5 = 2 lines; a fraction is kept for the next
        // call.
        m_lines = std::min<double>(kBurstLines, m_lines + seconds * kLinesPerSecond);
    }
    m_taken = true;
    m_lastTake = now;
    if (m_lines >= 1)
    {
        m_lines -= 1;
        return true;
    }
    if (m_leftOut++ == 0)
        m_firstLeftOut = now;
    return false;
}

int LineBudget::LeftOutBefore(Clock::time_point now)
{
    return m_leftOut > 0 && now - m_firstLeftOut >= kSecond ? LeftOut() : 0;
}

int LineBudget::LeftOut()
{
    const int count = m_leftOut;
    m_leftOut = 0;
    return count;
}
