#include "SerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "ReplySchedule.h"

namespace camsim {

namespace {

// Longer than any VISCA packet; what piles up without an FF is noise.
constexpr size_t kMaxMessage = 64;

bool MakeRaw(int fd) {
  termios t;
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

SerialLine::SerialLine(EventLoop& loop, std::map<int, SimCamera*> cameras, FaultPlan& faults, TrafficLog& log)
    : m_loop(loop), m_cameras(std::move(cameras)), m_faults(faults), m_log(log) {}

SerialLine::~SerialLine() {
  // The link goes while the terminal is still ours: closed first, its number
  // could pass to another terminal with the link still pointing at it.
  if (!m_link.empty()) unlink(m_link.c_str());
  if (m_fd >= 0) {
    m_loop.UnwatchFd(m_fd);
    close(m_fd);
  }
  if (m_slaveFd >= 0) close(m_slaveFd);
}

uint8_t SerialLine::ReplyAddress(int camera) { return static_cast<uint8_t>(0x80 | (camera & 0x07) << 4); }

bool SerialLine::OpenPty(const std::string& link, std::string* error) {
  m_fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0 || grantpt(m_fd) != 0 || unlockpt(m_fd) != 0) {
    *error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  char name[128];
  if (ptsname_r(m_fd, name, sizeof name) != 0) {
    *error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  m_devicePath = name;
  m_slaveFd = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Without raw mode the terminal side would echo our replies back to us.
  if (m_slaveFd < 0 || !MakeRaw(m_slaveFd)) {
    *error = "cannot set up " + m_devicePath + ": " + std::strerror(errno);
    return false;
  }
  if (!link.empty()) {
    struct stat st;
    // Replace only a stale link of an earlier run, never a real file.
    if (lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(link.c_str());
    if (symlink(name, link.c_str()) != 0) {
      *error = "cannot link " + link + ": " + std::strerror(errno);
      return false;
    }
    m_link = link;
  }
  m_loop.WatchFd(m_fd, POLLIN, [this](short revents) { OnReadable(revents); });
  return true;
}

bool SerialLine::OpenDevice(const std::string& path, std::string* error) {
  m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0 || !MakeRaw(m_fd)) {
    *error = "cannot open " + path + " as a terminal: " + std::strerror(errno);
    return false;
  }
  m_devicePath = path;
  m_loop.WatchFd(m_fd, POLLIN, [this](short revents) { OnReadable(revents); });
  return true;
}

void SerialLine::OnReadable(short revents) {
  uint8_t buf[256];
  ssize_t n = read(m_fd, buf, sizeof buf);
  if (n <= 0) {
    // A device that went away would wake the loop for ever.
    if ((revents & (POLLHUP | POLLERR)) && m_slaveFd < 0) m_loop.UnwatchFd(m_fd);
    return;
  }
  m_pending.insert(m_pending.end(), buf, buf + n);
  for (;;) {
    auto ff = std::find(m_pending.begin(), m_pending.end(), 0xFF);
    if (ff == m_pending.end()) break;
    Bytes message(m_pending.begin(), ff + 1);
    m_pending.erase(m_pending.begin(), ff + 1);
    Handle(message);
  }
  if (m_pending.size() > kMaxMessage) {
    m_log.Write(LogEntry{"rx", "serial", 0, "", m_devicePath, "ignored", m_pending, ""});
    m_pending.clear();
  }
}

void SerialLine::Handle(const Bytes& message) {
  auto arrival = EventLoop::Clock::now();
  int camera = (message[0] & 0xF0) == 0x80 ? message[0] & 0x0F : 0;
  auto it = m_cameras.find(camera);
  if (it == m_cameras.end()) {
    m_log.Write(LogEntry{"rx", "serial", camera, "", m_devicePath, "ignored", message, ""});
    return;
  }
  SimCamera& cam = *it->second;
  const char* kind = SimCamera::IsCommand(message) ? "command" : SimCamera::IsInquiry(message) ? "inquiry" : "malformed";
  m_log.Write(LogEntry{"rx", "serial", camera, "", m_devicePath, kind, message, ""});
  uint8_t replyAddress = ReplyAddress(camera);
  std::vector<FaultRule> rules = m_faults.Take(message, camera);
  // A refused command is answered at the camera's pace and changes nothing.
  std::vector<Reply> replies = FaultPlan::Refuses(rules) ? std::vector<Reply>{cam.SyntaxError(replyAddress)}
                                                         : cam.Handle(message, replyAddress, arrival);
  ScheduleReplies(m_loop, arrival, FaultPlan::Apply(replies, rules, replyAddress), [this, camera](const Outgoing& o) {
    ssize_t written = write(m_fd, o.bytes.data(), o.bytes.size());
    LogEntry e{"tx", "serial", camera, "", m_devicePath, KindName(o.kind), o.bytes, o.faults};
    if (written != static_cast<ssize_t>(o.bytes.size())) e.faults += e.faults.empty() ? "write-failed" : " write-failed";
    m_log.Write(e);
  });
}

}  // namespace camsim
