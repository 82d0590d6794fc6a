#include "Update/BlockPacer.h"

#include <algorithm>

void BlockPacer::Pause()
{
    // m_owed never falls below minus one pause, so this is never negative.
    m_owed += m_pause;
    if (m_owed <= UpdateClock::Clock::duration::zero())
        return;
    const auto start = m_clock.Now();
    m_clock.SleepUntil(start + m_owed);
    m_owed = std::max(m_owed - (m_clock.Now() - start), -m_pause);
}
