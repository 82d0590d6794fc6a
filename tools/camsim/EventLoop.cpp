/*
 * Runs handlers and timers on one thread. Each pass of Run polls the watched descriptors until the
 * earliest timer is due, calls the handlers of the ready ones, then runs the due timers. Posted
 * tasks and signals take the same path: each has a descriptor of its own that is watched like any
 * other. The task queue filled by Post is the state guarded by the mutex.
 */
#include "EventLoop.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace camsim {

EventLoop::EventLoop() {
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (m_wakeFd >= 0) WatchFd(m_wakeFd, POLLIN, [this](short) { RunPosted(); });
}

EventLoop::~EventLoop() {
  if (m_wakeFd >= 0) close(m_wakeFd);
  if (m_signalFd >= 0) close(m_signalFd);
}

void EventLoop::WatchFd(int fd, short events, FdHandler handler) { m_watches[fd] = Watch{events, std::move(handler)}; }

void EventLoop::UnwatchFd(int fd) { m_watches.erase(fd); }

// The sequence number keeps timers with equal times apart and runs them in the order they were
// added.
void EventLoop::At(Clock::time_point when, Task task) { m_timers.emplace(std::make_pair(when, m_timerSeq++), std::move(task)); }

void EventLoop::Post(Task task) {
  {
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_posted.push_back(std::move(task));
  }
  uint64_t one = 1;
  ssize_t n = write(m_wakeFd, &one, sizeof one);
  (void)n;  // a full counter still wakes the loop
}

void EventLoop::RunPosted() {
  uint64_t count;
  // The counter is drained before the queue is taken. A task posted in between is picked up now or
  // leaves the descriptor readable for the next pass.
  while (read(m_wakeFd, &count, sizeof count) > 0) {
  }
  std::vector<Task> tasks;
  {
    std::lock_guard<std::mutex> lock(m_postMutex);
    tasks.swap(m_posted);
  }
  // Tasks run outside the lock, so a task may itself call Post.
  for (Task& t : tasks) t();
}

bool EventLoop::StopOnSignals(std::string* error) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0 ||
      (m_signalFd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC)) < 0) {
    *error = std::string("cannot watch signals: ") + std::strerror(errno);
    return false;
  }
  WatchFd(m_signalFd, POLLIN, [this](short) {
    signalfd_siginfo info;
    while (read(m_signalFd, &info, sizeof info) > 0) {
    }
    Stop();
  });
  return true;
}

void EventLoop::Run() {
  m_stop = false;
  while (!m_stop) {
    int timeout = -1;
    if (!m_timers.empty()) {
      // Rounding up matters: with 0.4 ms left, a timeout of 0 would spin until the deadline, while
      // 1 ms sleeps past it.
      auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_timers.begin()->first.first - Clock::now());
      timeout = wait.count() < 0 ? 0 : static_cast<int>(wait.count());
    }
    std::vector<pollfd> fds;
    fds.reserve(m_watches.size());
    for (const auto& w : m_watches) fds.push_back(pollfd{w.first, w.second.events, 0});
    int n = poll(fds.data(), fds.size(), timeout);
    if (n < 0 && errno != EINTR) break;
    for (const pollfd& p : fds) {
      if (m_stop) break;
      // An interrupted poll leaves these at 0, so the pass goes straight to the timers.
      if (!p.revents) continue;
      auto it = m_watches.find(p.fd);
      if (it == m_watches.end()) continue;  // unwatched by an earlier handler
      FdHandler handler = it->second.handler;  // the handler may unwatch itself
      handler(p.revents);
    }
    auto now = Clock::now();
    while (!m_stop && !m_timers.empty() && m_timers.begin()->first.first <= now) {
      Task task = std::move(m_timers.begin()->second);
      // Erased before the call, because the task may add timers of its own.
      m_timers.erase(m_timers.begin());
      task();
    }
  }
}

}  // namespace camsim
