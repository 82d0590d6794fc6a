#include "Camera/LineBudget.h"

namespace
{
constexpr std::chrono::seconds kSecond(1);
}

bool LineBudget::Take(Clock::time_point now)
{
    if (now - m_secondStart >= kSecond)
    {
        m_secondStart = now;
        m_taken = 0;
    }
    if (m_taken < kLinesPerSecond)
    {
        ++m_taken;
        return true;
    }
    ++m_leftOut;
    return false;
}

int LineBudget::LeftOutBefore(Clock::time_point now)
{
    return now - m_secondStart >= kSecond ? LeftOut() : 0;
}

int LineBudget::LeftOut()
{
    const int count = m_leftOut;
    m_leftOut = 0;
    return count;
}
