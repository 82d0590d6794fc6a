#pragma once
// Pauses between the blocks of a transfer that add up to their length: a
// sleep lasts longer than asked (about 15 % for 1 ms here), so each pause is
// measured and what it overran is taken off the next, by at most one pause,
// so a stalled machine never makes the blocks that follow come in a burst.
#include <chrono>

#include "Update/UpdateClock.h"

class BlockPacer
{
public:
    BlockPacer(UpdateClock& clock, std::chrono::microseconds pause) : m_clock(clock), m_pause(pause) {}

    void Pause();

private:
    UpdateClock& m_clock;
    const UpdateClock::Clock::duration m_pause;
    UpdateClock::Clock::duration m_owed{}; // what the pauses so far fell short (negative: overran)
};
