/*
 * Signals add to a kernel counter that makes the descriptor readable until Drain, so several
 * signals can merge into one wake-up.
 */
#include "Platform/Ndi/NdiWakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

NdiWakeup::NdiWakeup() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

NdiWakeup::~NdiWakeup()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void NdiWakeup::Signal()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_fd, &one, sizeof one);
}

void NdiWakeup::Drain()
{
    uint64_t value = 0;
    // One read resets the whole counter; being non-blocking, it returns at once when nothing is
    // pending.
    [[maybe_unused]] const ssize_t n = ::read(m_fd, &value, sizeof value);
}
