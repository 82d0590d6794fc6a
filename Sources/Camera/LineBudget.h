#pragma once
// How much of a stream of messages a log may take: a few lines a second; the
// lines beyond them are counted, and the count is told in one line once that
// second is over, so a device that babbles cannot flood the log. No window code.
#include <chrono>

class LineBudget
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kLinesPerSecond = 5;

    // True when a line may be logged at now; false when it is counted as left out.
    bool Take(Clock::time_point now);
    // The lines left out in seconds that are over by now, each told once; 0
    // while the second under way still takes lines or none was left out.
    int LeftOutBefore(Clock::time_point now);
    // Every line left out so far, the second under way included, told once.
    int LeftOut();

private:
    Clock::time_point m_secondStart{};
    int m_taken = 0;
    int m_leftOut = 0;
};
