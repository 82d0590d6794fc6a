#pragma once
// Where the runtime's own log lines go (refused network input, bad
// configuration lines). Standard error until a handler is set; the handler is
// called from the runtime's threads and must only queue.
#include <functional>
#include <string>

using NdiLogHandler = std::function<void(const std::string& line)>;

// Null restores standard error.
void NdiSetLogHandler(NdiLogHandler handler);
void NdiLog(const std::string& line);
