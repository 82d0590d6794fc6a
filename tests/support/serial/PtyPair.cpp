#include "support/serial/PtyPair.h"

#include <stdexcept>

#include <fcntl.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "Platform/Serial/SerialPort.h"

PtyPair::PtyPair(int comNumber)
{
    char name[128] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    m_slavePath = name;
    // Raw from the start, so nothing echoes before the code under test sets the line.
    termios tio;
    tcgetattr(m_slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_slave, TCSANOW, &tio);
    SerialPort::RegisterDevice(comNumber, m_slavePath);
}

PtyPair::~PtyPair()
{
    close(m_slave);
    if (m_master >= 0)
        close(m_master);
}

void PtyPair::HangUp()
{
    if (m_master >= 0)
        close(m_master);
    m_master = -1;
}

void PtyPair::PeerWrite(const std::vector<unsigned char>& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            throw std::runtime_error("peer write failed");
        done += static_cast<size_t>(n);
    }
}

std::vector<unsigned char> PtyPair::PeerRead(size_t count, std::chrono::milliseconds deadline)
{
    std::vector<unsigned char> got;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (got.size() < count)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{m_master, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        unsigned char buf[256];
        const ssize_t n = read(m_master, buf, std::min(sizeof buf, count - got.size()));
        if (n <= 0)
            break;
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

std::vector<unsigned char> PtyPair::PeerDrain(std::chrono::milliseconds quiet)
{
    std::vector<unsigned char> got;
    pollfd p{m_master, POLLIN, 0};
    while (poll(&p, 1, static_cast<int>(quiet.count())) > 0)
    {
        unsigned char buf[256];
        const ssize_t n = read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

void PtyPair::FillLine()
{
    const int flags = fcntl(m_slave, F_GETFL);
    fcntl(m_slave, F_SETFL, flags | O_NONBLOCK);
    // Single bytes: the room a pseudo-terminal offers is counted in chunks, and a
    // large write is refused while a small one still fits. The kernel keeps moving
    // bytes towards the peer for a moment, so full means several rounds take nothing.
    const unsigned char filler = 0x55;
    for (int quiet = 0; quiet < 3;)
    {
        bool took = false;
        while (write(m_slave, &filler, 1) > 0)
            took = true;
        quiet = took ? 0 : quiet + 1;
        usleep(10000);
    }
    fcntl(m_slave, F_SETFL, flags);
}
