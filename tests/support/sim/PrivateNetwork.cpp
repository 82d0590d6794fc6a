/*
 * Moves the calling thread into a new network namespace and back. The object must be made and
 * destroyed on the same thread, since unshare and setns act on the caller alone.
 */
#include "PrivateNetwork.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace veldran::test {

namespace {
bool LoopbackUp() {
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = ioctl(s, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
  up = up && ioctl(s, SIOCSIFFLAGS, &request) == 0;
  close(s);
  return up;
}
}  // namespace

PrivateNetwork::PrivateNetwork() {
  // Opened before unshare, since afterwards this path would name the new namespace.
  m_previous = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  if (m_previous < 0) {
    m_error = std::string("cannot keep the current network namespace: ") + std::strerror(errno);
    return;
  }
  if (unshare(CLONE_NEWNET) != 0) {
    m_error = std::string("cannot make a network namespace: ") + std::strerror(errno);
    close(m_previous);
    m_previous = -1;
    return;
  }
  if (!LoopbackUp()) m_error = std::string("cannot bring up loopback: ") + std::strerror(errno);
}

PrivateNetwork::~PrivateNetwork() {
  if (m_previous < 0) return;
  setns(m_previous, CLONE_NEWNET);
  close(m_previous);
}

}  // namespace veldran::test
