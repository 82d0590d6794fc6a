#pragma once
// Detached toolkit threads still run toolkit code for a moment after their
// destructor has told the owner they are gone. Tests that end the toolkit
// right after stopping workers wait for them here first.
#include <chrono>

class WorkerThreads
{
public:
    // Counts the threads running now (sanitizer helpers included) as the baseline.
    WorkerThreads();
    // Waits until no more threads than the baseline run, then takes the
    // toolkit's lazily made locks once more on this side, so their
    // destruction at exit comes after every worker's last use. False on time-out.
    bool WaitUntilGone(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Threads that carry the program's own name.
    static int Count();

private:
    int m_baseline;
};
