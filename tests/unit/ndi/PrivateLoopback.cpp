/*
 * Opens a handle on the thread's current network namespace, unshares a new one and raises its
 * loopback, keeping the text of the step that failed. The handle comes first because the
 * destructor needs it to switch back. m_moved is set before loopback is tried, so a failure there
 * still leads home.
 */
#include "PrivateLoopback.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

PrivateLoopback::PrivateLoopback()
{
    m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (m_home < 0)
    {
        m_failure = std::string("cannot open this thread's network namespace: ") + std::strerror(errno);
        return;
    }
    if (::unshare(CLONE_NEWNET) != 0)
    {
        m_failure = errno == EPERM ? "network namespaces need root"
                                   : std::string("no network namespace: ") + std::strerror(errno);
        return;
    }
    m_moved = true;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    // The flags just read are written back with IFF_UP added, which keeps the others as they were.
    if (up)
    {
        request.ifr_flags |= IFF_UP;
        up = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    if (!up)
        m_failure = std::string("loopback stays down: ") + std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
}

PrivateLoopback::~PrivateLoopback()
{
    if (m_moved)
        ::setns(m_home, CLONE_NEWNET);
    if (m_home >= 0)
        ::close(m_home);
}
