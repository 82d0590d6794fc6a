/*
 * Sorts one request's replies by delay and plays them as a chain on the event loop: each callback
 * sends one reply and sets the timer for the next. The shared Chain keeps the list, the send
 * function and the position alive between callbacks.
 */
#include "ReplySchedule.h"

#include <algorithm>
#include <memory>

namespace camsim {

namespace {

struct Chain {
  std::vector<Outgoing> replies;
  std::function<void(const Outgoing&)> send;
  size_t next = 0;
};

void SendNext(EventLoop& loop, std::shared_ptr<Chain> chain) {
  const Outgoing& now = chain->replies[chain->next];
  chain->send(now);
  if (++chain->next == chain->replies.size()) return;
  // Delays count from the request's arrival, so the wait is their difference: 5 and 15 give 10.
  int gap = chain->replies[chain->next].delayMs - now.delayMs;
  loop.After(gap, [&loop, chain] { SendNext(loop, chain); });
}

}  // namespace

void ScheduleReplies(EventLoop& loop, EventLoop::Clock::time_point arrival, std::vector<Outgoing> replies,
                     std::function<void(const Outgoing&)> send) {
  if (replies.empty()) return;
  std::stable_sort(replies.begin(), replies.end(),
                   [](const Outgoing& a, const Outgoing& b) { return a.delayMs < b.delayMs; });
  auto chain = std::make_shared<Chain>(Chain{std::move(replies), std::move(send)});
  int first = chain->replies.front().delayMs;
  loop.At(arrival + std::chrono::milliseconds(first), [&loop, chain] { SendNext(loop, chain); });
}

}  // namespace camsim
