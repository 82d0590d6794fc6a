/*
 * A thread moves bytes between the two pseudo-terminal masters. Take() reads what has come and
 * gives each byte a due time, Give() writes those whose time has passed, and Run() sleeps until
 * the next is due or input arrives. The queues belong to the thread alone; the delivery record is
 * shared, under m_lock.
 */
#include "support/update/PacedRelay.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "Platform/Serial/SerialPort.h"

PacedRelay::PacedRelay(int comNumber, double bytesPerSecond, std::chrono::microseconds latency)
    : m_byteTimeNs(bytesPerSecond > 0 ? 1e9 / bytesPerSecond : 0), m_latency(latency)
{
    for (int side = 0; side < 2; ++side)
    {
        char name[128] = {};
        openpty(&m_master[side], &m_slave[side], name, nullptr, nullptr);
        termios tio;
        tcgetattr(m_slave[side], &tio);
        // Raw mode stops the terminal from echoing or translating the bytes.
        cfmakeraw(&tio);
        tcsetattr(m_slave[side], TCSANOW, &tio);
        m_slavePath[side] = name;
    }
    SerialPort::RegisterDevice(comNumber, m_slavePath[0]);
    m_thread = std::thread([this] { Run(); });
}

PacedRelay::~PacedRelay()
{
    m_stop = true;
    m_thread.join();
    for (int side = 0; side < 2; ++side)
    {
        close(m_slave[side]);
        if (m_master[side] >= 0)
            close(m_master[side]);
    }
}

void PacedRelay::HangUpB()
{
    m_hangUp = true;
}

std::vector<PacedRelay::Delivery> PacedRelay::DeliveredToB() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_delivered;
}

void PacedRelay::Take(Direction& d, Clock::time_point now)
{
    unsigned char buffer[4096];
    const ssize_t n = read(d.from, buffer, sizeof buffer);
    const auto byteTime = std::chrono::nanoseconds(static_cast<long long>(m_byteTimeNs));
    for (ssize_t i = 0; i < n; ++i)
    {
        // With 1000 us latency and 100 us a byte, three bytes read together on an idle line fall
        // due after 1000, 1100 and 1200 us; without a rate limit, all after 1000.
        d.lastDue = std::max(now + m_latency, d.lastDue + byteTime);
        d.bytes.push_back(buffer[i]);
        d.due.push_back(d.lastDue);
    }
}

void PacedRelay::Give(Direction& d, Clock::time_point now, bool record)
{
    std::size_t end = d.next;
    // Due times never go down within a direction, so the first byte not yet due ends the search.
    while (end < d.bytes.size() && d.due[end] <= now)
        ++end;
    if (end == d.next)
        return;
    const ssize_t n = write(d.to, d.bytes.data() + d.next, end - d.next);
    if (n <= 0)
        return;
    if (record)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (ssize_t i = 0; i < n; ++i)
            m_delivered.push_back({d.bytes[d.next + i], now});
    }
    // A short write leaves the rest queued for a later turn.
    d.next += static_cast<std::size_t>(n);
    if (d.next == d.bytes.size())
    {
        d.bytes.clear();
        d.due.clear();
        d.next = 0;
    }
}

void PacedRelay::Run()
{
    Direction toB;
    toB.from = m_master[0];
    toB.to = m_master[1];
    Direction toA;
    toA.from = m_master[1];
    toA.to = m_master[0];
    while (!m_stop && !m_hangUp)
    {
        auto now = Clock::now();
        // The 10 ms cap is how m_stop and m_hangUp get noticed on a quiet line.
        auto wake = now + std::chrono::milliseconds(10);
        for (const Direction* d : {&toB, &toA})
            if (d->next < d->bytes.size())
                wake = std::min(wake, d->due[d->next]);
        const auto wait = std::max<Clock::duration>(wake - now, Clock::duration::zero());
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
        timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd fds[2] = {{m_master[0], POLLIN, 0}, {m_master[1], POLLIN, 0}};
        ppoll(fds, 2, &ts, nullptr);
        now = Clock::now();
        if (fds[0].revents & POLLIN)
            Take(toB, now);
        if (fds[1].revents & POLLIN)
            Take(toA, now);
        Give(toB, now, true);
        Give(toA, now, false);
    }
    if (m_hangUp)
    {
        // Closed here, once the loop is over, so no poll or read meets a closed descriptor; -1
        // keeps the destructor from closing it again.
        close(m_master[1]);
        m_master[1] = -1;
    }
}
