// The pauses between blocks: overshooting sleeps are made up for, so a run of
// pauses adds up to its length, and a stall skips at most one pause.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Update/BlockPacer.h"

namespace {

using namespace std::chrono_literals;
using Clock = UpdateClock::Clock;

// Time that moves only when slept, each sleep overrunning by a set amount.
class OverrunningClock : public UpdateClock
{
public:
    explicit OverrunningClock(Clock::duration overrun) : m_overrun(overrun) {}
    void SleepUntil(Clock::time_point deadline) override
    {
        const Clock::duration slept = deadline - m_now + m_overrun;
        m_now += slept;
        sleeps.push_back(slept);
    }
    Clock::time_point Now() const override { return m_now; }
    void Stall(Clock::duration d) { m_now += d; }

    std::vector<Clock::duration> sleeps;

private:
    Clock::duration m_overrun;
    Clock::time_point m_now{};
};

Clock::duration Sum(const std::vector<Clock::duration>& d)
{
    Clock::duration total{};
    for (Clock::duration x : d)
        total += x;
    return total;
}

TEST(BlockPacer, PausesThatOverrunAddUpToOnePausePerBlock)
{
    for (Clock::duration overrun : {Clock::duration(0us), Clock::duration(150us), Clock::duration(400us)})
    {
        OverrunningClock clock(overrun);
        BlockPacer pacer(clock, 1ms);
        for (int i = 0; i < 1000; ++i)
            pacer.Pause();
        EXPECT_GE(Sum(clock.sleeps), 1000ms) << overrun.count();
        EXPECT_LE(Sum(clock.sleeps), 1000ms + overrun) << overrun.count();
    }
}

TEST(BlockPacer, AStallInAPauseSkipsAtMostTheNextPause)
{
    struct StallingClock : OverrunningClock
    {
        StallingClock() : OverrunningClock(0us) {}
        void SleepUntil(Clock::time_point deadline) override
        {
            OverrunningClock::SleepUntil(deadline);
            if (sleeps.size() == 1)
                Stall(50ms);
        }
    } clock;
    BlockPacer pacer(clock, 1ms);
    for (int i = 0; i < 4; ++i)
        pacer.Pause();
    // The first overran by 50 ms: the second is skipped, then the pace resumes.
    ASSERT_EQ(clock.sleeps.size(), 3u);
    EXPECT_EQ(clock.sleeps[1], 1ms);
    EXPECT_EQ(clock.sleeps[2], 1ms);
}

} // namespace
