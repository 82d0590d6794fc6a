#pragma once
// Line-based control of a running simulator: on a UNIX stream socket (any
// number of clients) and/or on standard input, one command per line, each
// answered with one line.
#include <functional>
#include <map>
#include <string>

#include "EventLoop.h"

namespace camsim {

class ControlChannel {
 public:
  // Takes one command line, returns the answer line (without its newline).
  using Handler = std::function<std::string(const std::string& line)>;

  ControlChannel(EventLoop& loop, Handler handler);
  ~ControlChannel();
  ControlChannel(const ControlChannel&) = delete;
  ControlChannel& operator=(const ControlChannel&) = delete;

  bool ListenUnix(const std::string& path, std::string* error);
  // Answers go to standard output; onEnd runs when standard input ends.
  void ReadStdin(std::function<void()> onEnd);

 private:
  void Accept();
  // Reads what fd has; false when it has ended.
  bool ReadLines(int fd, int replyFd);

  EventLoop& m_loop;
  Handler m_handler;
  int m_listenFd = -1;
  std::string m_path;
  std::map<int, std::string> m_pending;  // per descriptor, the unfinished line
  std::function<void()> m_onStdinEnd;
};

}  // namespace camsim
