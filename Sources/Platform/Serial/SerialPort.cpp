#include "SerialPort.h"

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include "Common/Log.h"
#include "Common/OutsideTextWx.h"

namespace
{
using Clock = std::chrono::steady_clock;

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Waits until fd is ready for events or until deadline; false on time-out or error.
bool WaitReady(int fd, short events, Clock::time_point deadline)
{
    for (;;)
    {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd p{fd, events, 0};
        const int r = ppoll(&p, 1, &ts, nullptr);
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

// An exclusive descriptor of the terminal at path, or -1.
int OpenExclusive(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // TIOCEXCL keeps other users out but not root; the lock covers root too.
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

void CloseExclusive(int fd)
{
    if (fd < 0)
        return;
    // The exclusive mode belongs to the device and would outlive this descriptor.
    ioctl(fd, TIOCNXCL);
    close(fd);
}

// Unix98 pseudo-terminal slaves (/dev/pts/N).
bool IsPseudoTerminal(dev_t device)
{
    const unsigned int major = ::major(device);
    return major >= 136 && major <= 143;
}

speed_t SpeedCode(int baudRate)
{
    switch (baudRate)
    {
    case 9600: return B9600;
    case 115200: return B115200;
    default: return B0;
    }
}
} // namespace

struct SerialPort::Memory
{
    explicit Memory(std::string devicePath)
        : path(std::move(devicePath))
    {
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            NoteLink(st);
        if (stat(path.c_str(), &st) == 0)
            NoteNode(st);
    }

    void NoteLink(const struct stat& st)
    {
        link = true;
        linkDevice = st.st_dev;
        linkInode = st.st_ino;
        linkChanged = st.st_ctim;
    }

    // A pseudo-terminal's node is made with the terminal: its change time
    // tells another terminal under the same number.
    void NoteNode(const struct stat& st)
    {
        pseudoTerminal = S_ISCHR(st.st_mode) && IsPseudoTerminal(st.st_rdev);
        nodeChanged = st.st_ctim;
    }

    bool LinkMadeAnew(const struct stat& st) const
    {
        return !link || st.st_dev != linkDevice || st.st_ino != linkInode || !SameTime(st.st_ctim, linkChanged);
    }

    // Whether the path may lead to the device again; notes a link made anew.
    bool MayOpen(int comNumber)
    {
        struct stat st;
        const bool isLink = lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        // A link made anew is a simulator or bridge that made its terminal
        // again; the link left from before still names the number, which may
        // be another's.
        if (isLink && failed && LinkMadeAnew(st))
        {
            NoteLink(st);
            failed = false;
            struct stat node;
            if (stat(path.c_str(), &node) == 0)
                NoteNode(node);
            return true;
        }
        // An adapter's node, named directly or by a link, is the adapter's again.
        if (!pseudoTerminal)
            return true;
        struct stat node;
        if (!failed && stat(path.c_str(), &node) == 0 && SameTime(node.st_ctim, nodeChanged))
            return true;
        failed = true;
        if (!isLink && !told)
        {
            told = true;
            PostLogMessage(wxString::Format("COM%d: the pseudo-terminal %s is gone and is not opened again: "
                                            "its number may be another terminal's now.",
                                            comNumber, OutsideTextFromBytes(path)));
        }
        return false;
    }

    const std::string path;
    bool link = false; // the path is a symbolic link, this one:
    dev_t linkDevice = 0;
    ino_t linkInode = 0;
    timespec linkChanged{};
    bool pseudoTerminal = false; // the device is a pseudo-terminal, its node made then:
    timespec nodeChanged{};
    bool failed = false;
    bool told = false;
};

namespace
{
struct RegisteredDevice
{
    std::string path;
    std::shared_ptr<SerialPort::Memory> memory;
};

std::mutex g_devicesLock;
std::map<int, RegisteredDevice> g_devices;

RegisteredDevice Registered(int comNumber)
{
    std::lock_guard<std::mutex> lock(g_devicesLock);
    const auto it = g_devices.find(comNumber);
    return it == g_devices.end() ? RegisteredDevice() : it->second;
}
} // namespace

void SerialPort::RegisterDevice(int comNumber, const std::string& devicePath)
{
    auto memory = std::make_shared<Memory>(devicePath);
    std::lock_guard<std::mutex> lock(g_devicesLock);
    g_devices[comNumber] = RegisteredDevice{devicePath, std::move(memory)};
}

std::string SerialPort::DevicePath(int comNumber)
{
    return Registered(comNumber).path;
}

std::string SerialPort::WindowsDeviceName(int comNumber)
{
    const std::string name = "COM" + std::to_string(comNumber);
    return comNumber < 10 ? name : "\\\\.\\" + name;
}

std::unique_ptr<SerialPort> SerialPort::Open(int comNumber)
{
    const RegisteredDevice device = Registered(comNumber);
    if (device.path.empty() || !device.memory->MayOpen(comNumber))
        return nullptr;
    const int fd = OpenExclusive(device.path);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<SerialPort>(new SerialPort(comNumber, fd, device.path, device.memory));
}

SerialPort::SerialPort(int comNumber, int fd, std::string path, std::shared_ptr<Memory> memory)
    : m_comNumber(comNumber)
    , m_fd(fd)
    , m_path(std::move(path))
    , m_memory(std::move(memory))
{
    NoteOpened();
}

void SerialPort::NoteOpened()
{
    struct stat node;
    if (fstat(m_fd, &node) == 0)
        m_memory->NoteNode(node);
}

SerialPort::~SerialPort()
{
    CloseExclusive(m_fd);
}

void SerialPort::MarkFailed()
{
    if (!m_failed)
    {
        ++m_failures;
        m_memory->failed = true;
        // The failing read or write found the device as good as a look would.
        m_lastLook = Clock::now();
    }
    m_failed = true;
}

bool SerialPort::StillWorks()
{
    if (m_failed)
        return false;
    pollfd p{m_fd, 0, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        MarkFailed();
    return !m_failed;
}

bool SerialPort::Reopen()
{
    // The old descriptor's lock would keep out a new open of the same device.
    CloseExclusive(m_fd);
    m_fd = -1;
    MarkFailed();
    if (!m_memory->MayOpen(m_comNumber))
        return false;
    m_fd = OpenExclusive(m_path);
    if (m_fd < 0)
        return false;
    NoteOpened();
    if (m_baudRate != 0 && !SetLine(m_baudRate))
        return false;
    m_failed = false;
    Purge();
    return true;
}

bool SerialPort::WorksOrReopens()
{
    const bool failedBefore = m_failed;
    if (StillWorks())
        return true;
    // Each key may ask: the device is not looked for more than once a second.
    // A hang-up seen only now may be an adapter already plugged in again.
    const auto now = Clock::now();
    if (failedBefore && now - m_lastLook < std::chrono::seconds(1))
        return false;
    m_lastLook = now;
    return Reopen();
}

bool SerialPort::SetLine(int baudRate)
{
    const speed_t speed = SpeedCode(baudRate);
    if (speed == B0)
        return false;
    termios tio;
    if (tcgetattr(m_fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // Reads wait in poll(), never in the driver.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0 || tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return false;
    m_baudRate = baudRate;
    // tcsetattr succeeds when any part was taken: check that all of it was.
    termios now;
    return tcgetattr(m_fd, &now) == 0 && cfgetispeed(&now) == speed && cfgetospeed(&now) == speed
        && now.c_iflag == tio.c_iflag && now.c_oflag == tio.c_oflag && now.c_lflag == tio.c_lflag
        && (now.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL | CREAD)) == (tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL | CREAD));
}

int SerialPort::BytesWaiting()
{
    int count = 0;
    if (m_failed)
        return 0;
    if (ioctl(m_fd, FIONREAD, &count) == 0 && count > 0)
        return count;
    StillWorks();
    return 0;
}

int SerialPort::Read(unsigned char* buffer, int size)
{
    using std::chrono::milliseconds;
    if (m_failed)
        return -1;
    if (size <= 0)
        return 0;
    const auto total = Clock::now() + milliseconds(10 + 5 * size);
    int got = 0;
    while (got < size)
    {
        // The gap timer runs from the last byte, as on a COM port.
        const auto deadline = got > 0 ? std::min(total, Clock::now() + milliseconds(5)) : total;
        if (!WaitReady(m_fd, POLLIN, deadline))
            break;
        const ssize_t n = read(m_fd, buffer + got, static_cast<size_t>(size - got));
        if (n > 0)
        {
            got += static_cast<int>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // Ready and yet nothing: an error, or a device that hung up.
        if (n < 0)
            MarkFailed();
        if (!StillWorks())
            return got > 0 ? got : -1;
        break;
    }
    return got;
}

bool SerialPort::WaitForInput(int milliseconds)
{
    return !m_failed && WaitReady(m_fd, POLLIN, Clock::now() + std::chrono::milliseconds(milliseconds));
}

bool SerialPort::Write(const unsigned char* data, int size)
{
    if (m_failed)
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(10 + 50 * (size > 0 ? size : 0));
    int sent = 0;
    while (sent < size)
    {
        const ssize_t n = write(m_fd, data + sent, static_cast<size_t>(size - sent));
        if (n > 0)
            sent += static_cast<int>(n);
        else if ((n < 0 && errno != EAGAIN && errno != EINTR) || !WaitReady(m_fd, POLLOUT, deadline))
        {
            MarkFailed();
            return false;
        }
    }
    // write() only queues; a purge right after it must not drop the bytes.
    if (tcdrain(m_fd) == 0)
        return true;
    MarkFailed();
    return false;
}

bool SerialPort::Purge()
{
    // Only bytes still queued here are dropped: a pseudo-terminal has no output
    // queue of its own, and flushing it would discard what the peer has not read yet.
    int queued = 0;
    if (m_failed || ioctl(m_fd, TIOCOUTQ, &queued) != 0)
        return false;
    return tcflush(m_fd, queued > 0 ? TCIOFLUSH : TCIFLUSH) == 0;
}
