#pragma once
// How much of a stream of messages a log may take: a quiet stream may log a
// burst at once (an exchange's replies, a camera's identification), a steady
// one a few lines a second; the lines beyond them are counted, and the count
// is told in one line once a second has passed since the first of them, so a
// device that babbles cannot flood the log. No window code.
#include <chrono>

class LineBudget
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kLinesPerSecond = 5;
    static constexpr int kBurstLines = 15;

    // True when a line may be logged at now; false when it is counted as left out.
    bool Take(Clock::time_point now);
    // The lines left out so far once a second has passed since the first of
    // them, each told once; 0 before that and while none was left out.
    int LeftOutBefore(Clock::time_point now);
    // Every line left out so far, told once.
    int LeftOut();

private:
    double m_lines = kBurstLines; // what may be logged now
    Clock::time_point m_lastTake{};
    bool m_taken = false;
    int m_leftOut = 0;
    Clock::time_point m_firstLeftOut{};
};
