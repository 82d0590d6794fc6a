#pragma once
// The simulator's single-threaded main loop: poll() over watched file
// descriptors plus one-shot timers.
//
// Extension point: every transport is a handler on this loop (the UDP
// endpoint and the serial line watch their descriptors, replies are timers).
// A further side of the simulator, such as a video source, either watches
// descriptors of its own with WatchFd, or runs its own thread and hands work
// back to the loop with Post, which is the one thread-safe call; the loop
// thread alone touches the cameras and the fault plan.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace camsim {

class EventLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using FdHandler = std::function<void(short revents)>;
  using Task = std::function<void()>;

  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  bool Ok() const { return m_wakeFd >= 0; }

  // events as for poll(); a handler may watch or unwatch descriptors.
  void WatchFd(int fd, short events, FdHandler handler);
  void UnwatchFd(int fd);

  void At(Clock::time_point when, Task task);
  void After(int ms, Task task) { At(Clock::now() + std::chrono::milliseconds(ms), std::move(task)); }

  // Thread-safe: runs task on the loop thread.
  void Post(Task task);

  // Ends Run on SIGINT, SIGTERM and SIGHUP. Call before any thread starts, so
  // that every thread has the signals blocked.
  bool StopOnSignals(std::string* error);

  void Run();
  void Stop() { m_stop = true; }

 private:
  struct Watch {
    short events;
    FdHandler handler;
  };
  void RunPosted();

  std::map<int, Watch> m_watches;
  std::map<std::pair<Clock::time_point, uint64_t>, Task> m_timers;
  uint64_t m_timerSeq = 0;
  std::mutex m_postMutex;
  std::vector<Task> m_posted;
  int m_wakeFd = -1;
  int m_signalFd = -1;
  bool m_stop = false;
};

}  // namespace camsim
