#pragma once
// A console event loop for the whole test process: the camera core's socket
// waits and timers run on it, with no display. Failing wx asserts fail the
// test instead of opening anything.
#include <chrono>
#include <functional>

// Runs the loop until done() holds; false at the deadline.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Runs the loop for the whole period.
void PumpFor(std::chrono::milliseconds period);
