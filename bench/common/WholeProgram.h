#pragma once
// Helpers of the benches that run the whole program.
#include <chrono>
#include <functional>
#include <string>

namespace wholeprogram {

// The machine's load average over 1, 5 and 15 minutes.
std::string Load();
// Moves this process into a network namespace of its own with its loopback
// up (needs root), so that the program's ports and discovery stay off the
// machine's network.
bool OwnNetwork();
// Runs the toolkit's event loop for that long.
void RunLoop(std::chrono::milliseconds time);
// Runs the event loop until done() holds; false when time ran out first.
bool RunUntil(const std::function<bool()>& done, std::chrono::seconds time);

} // namespace wholeprogram
