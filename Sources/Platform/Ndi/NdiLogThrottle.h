#pragma once
// Lets a few log lines a second through, so a flood of bad datagrams cannot
// flood the log. Used from one thread.
#include <chrono>

class NdiLogThrottle
{
public:
    static constexpr int kLinesPerSecond = 5;

    bool Allow();

private:
    std::chrono::steady_clock::time_point m_windowStart;
    int m_lines = 0;
};
