#pragma once
// Sends the replies to one request in order of their delays, each one only
// after the one before it has gone out plus the planned gap, so a configured
// gap (acknowledge to completion, a duplicate's lateness) is never shortened
// by the time the earlier send took.
#include <functional>
#include <vector>

#include "EventLoop.h"
#include "FaultPlan.h"

namespace camsim {

void ScheduleReplies(EventLoop& loop, EventLoop::Clock::time_point arrival, std::vector<Outgoing> replies,
                     std::function<void(const Outgoing&)> send);

}  // namespace camsim
