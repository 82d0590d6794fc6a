#pragma once
// A console event loop for the whole test process (linking this registers it):
// socket waits, timers and queued calls run on it with no display. Failing wx
// asserts fail the test instead of opening anything.
#include <chrono>
#include <functional>

// Runs the loop until done() holds; false at the deadline.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
