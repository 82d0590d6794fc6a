/*
 * Answers line commands from socket clients and standard input on the event loop. A readable
 * descriptor leads to ReadLines, which joins the new bytes to that descriptor's unfinished line,
 * passes complete lines to the handler and writes each answer before taking the next line. The
 * buffer is created before the watch starts and dropped when the input ends. The loop must outlive
 * the channel, because the destructor unwatches its descriptors there.
 */
#include "ControlChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace camsim {

namespace {

// Continues after short writes and interruptions. When the descriptor has no room it waits up to
// 1000 ms, holding up the whole loop meanwhile, and then gives up on the rest of the text.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, 1000) > 0) continue;
      }
      return;  // the client went away
    }
    done += size_t(n);
  }
}

}  // namespace

ControlChannel::ControlChannel(EventLoop& loop, Handler handler) : m_loop(loop), m_handler(std::move(handler)) {}

ControlChannel::~ControlChannel() {
  for (auto& p : m_pending) {
    m_loop.UnwatchFd(p.first);
    if (p.first != STDIN_FILENO) close(p.first);
  }
  if (m_listenFd >= 0) {
    m_loop.UnwatchFd(m_listenFd);
    close(m_listenFd);
    unlink(m_path.c_str());
  }
}

bool ControlChannel::ListenUnix(const std::string& path, std::string* error) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // A length equal to the array is refused too, because the copy below includes the terminating
  // zero.
  if (path.size() >= sizeof a.sun_path) {
    *error = "control socket path too long: " + path;
    return false;
  }
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  struct stat st;
  // A socket left by a crashed run would make bind fail; replace only that.
  if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path.c_str());
  m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_listenFd < 0 || bind(m_listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(m_listenFd, 8) != 0) {
    *error = "cannot listen on " + path + ": " + std::strerror(errno);
    if (m_listenFd >= 0) close(m_listenFd);
    m_listenFd = -1;
    return false;
  }
  m_path = path;
  m_loop.WatchFd(m_listenFd, POLLIN, [this](short) { Accept(); });
  return true;
}

void ControlChannel::ReadStdin(std::function<void()> onEnd) {
  m_onStdinEnd = std::move(onEnd);
  m_pending[STDIN_FILENO];
  m_loop.WatchFd(STDIN_FILENO, POLLIN, [this](short) {
    if (!ReadLines(STDIN_FILENO, STDOUT_FILENO)) {
      m_loop.UnwatchFd(STDIN_FILENO);
      m_pending.erase(STDIN_FILENO);
      if (m_onStdinEnd) m_onStdinEnd();
    }
  });
}

void ControlChannel::Accept() {
  int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  m_pending[fd];
  m_loop.WatchFd(fd, POLLIN, [this, fd](short) {
    if (!ReadLines(fd, fd)) {
      // The loop runs a copy of this handler, so the captured fd outlives the stored handler
      // erased here.
      m_loop.UnwatchFd(fd);
      m_pending.erase(fd);
      close(fd);
    }
  });
}

bool ControlChannel::ReadLines(int fd, int replyFd) {
  char buf[1024];
  // One read per readiness event: accepted sockets are blocking, so a second read could stall the
  // loop. Bytes left over make the next poll return at once.
  ssize_t n = read(fd, buf, sizeof buf);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  if (n <= 0) return false;
  std::string& pending = m_pending[fd];
  pending.append(buf, size_t(n));
  size_t nl;
  while ((nl = pending.find('\n')) != std::string::npos) {
    std::string line = pending.substr(0, nl);
    pending.erase(0, nl + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    WriteAll(replyFd, m_handler(line) + "\n");
  }
  return true;
}

}  // namespace camsim
