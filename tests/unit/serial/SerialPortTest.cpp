#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "Platform/Serial/SerialPort.h"
#include "Platform/Serial/SharedSerialLines.h"
#include "support/serial/PtyPair.h"
#include "support/RecordingLog.h"

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

namespace
{
constexpr int kCom = 3;

struct SerialPortTest : ::testing::Test
{
    PtyPair pty{kCom};

    std::unique_ptr<SerialPort> OpenLine(int baud = 9600)
    {
        auto port = SerialPort::Open(kCom);
        EXPECT_NE(port, nullptr);
        if (port)
        {
            EXPECT_TRUE(port->SetLine(baud));
        }
        return port;
    }
};
} // namespace

TEST(SerialPortNames, WindowsNameTurnsToTheDeviceNamespaceFromTen)
{
    const struct { int com; const char* name; } cases[] = {
        {1, "COM1"}, {9, "COM9"}, {10, "\\\\.\\COM10"}, {15, "\\\\.\\COM15"}, {256, "\\\\.\\COM256"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialPort::WindowsDeviceName(c.com), c.name) << c.com;
}

TEST(SerialPortNames, TableMapsNumbersToDevicesAndLaterRegistrationsWin)
{
    EXPECT_EQ(SerialPort::DevicePath(41), "");
    SerialPort::RegisterDevice(41, "/dev/ttyS7");
    SerialPort::RegisterDevice(42, "/dev/ttyUSB0");
    SerialPort::RegisterDevice(41, "/dev/ttyS1");
    EXPECT_EQ(SerialPort::DevicePath(41), "/dev/ttyS1");
    EXPECT_EQ(SerialPort::DevicePath(42), "/dev/ttyUSB0");
}

TEST(SerialPortOpen, UnknownNumberMissingDeviceAndNonTerminalDoNotOpen)
{
    EXPECT_EQ(SerialPort::Open(77), nullptr);
    SerialPort::RegisterDevice(78, "/dev/pts/does-not-exist");
    EXPECT_EQ(SerialPort::Open(78), nullptr);
    SerialPort::RegisterDevice(79, "/dev/null");
    EXPECT_EQ(SerialPort::Open(79), nullptr);
}

TEST_F(SerialPortTest, SecondOpenFailsUntilTheFirstIsClosed)
{
    auto first = SerialPort::Open(kCom);
    ASSERT_NE(first, nullptr);
    // Also under another number naming the same device: the device is what is held.
    SerialPort::RegisterDevice(kCom + 1, pty.SlavePath());
    EXPECT_EQ(SerialPort::Open(kCom), nullptr) << "euid " << geteuid();
    EXPECT_EQ(SerialPort::Open(kCom + 1), nullptr);
    first.reset();
    auto again = SerialPort::Open(kCom);
    EXPECT_NE(again, nullptr);
}

TEST_F(SerialPortTest, ClosingClearsTheExclusiveModeForPlainOpens)
{
    OpenLine().reset();
    const int fd = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        close(fd);
}

TEST_F(SerialPortTest, LineSettingsAreTheRequestedSpeedAndRaw8N1)
{
    auto port = SerialPort::Open(kCom);
    ASSERT_NE(port, nullptr);
    const struct { int baud; speed_t speed; } cases[] = {{9600, B9600}, {115200, B115200}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(port->SetLine(c.baud)) << c.baud;
        termios tio;
        ASSERT_EQ(tcgetattr(pty.SlaveFd(), &tio), 0);
        EXPECT_EQ(cfgetispeed(&tio), c.speed);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(tio.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
        EXPECT_EQ(tio.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    }
    EXPECT_FALSE(port->SetLine(4800));
    EXPECT_FALSE(port->SetLine(0));
}

TEST_F(SerialPortTest, IdleOneByteReadReturnsNothingAfterItsTotalTimeOut)
{
    auto port = OpenLine();
    unsigned char b = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->Read(&b, 1), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 14ms);
    EXPECT_LT(took, 80ms); // far below one VTIME step of 100 ms
}

TEST_F(SerialPortTest, SixteenBytesSentAtOnceComeBackInOneRead)
{
    auto port = OpenLine(115200);
    Bytes sent;
    for (unsigned char i = 0; i < 16; ++i)
        sent.push_back(static_cast<unsigned char>(0xF0 ^ i));
    pty.PeerWrite(sent);
    unsigned char buf[64] = {};
    ASSERT_EQ(port->Read(buf, 64), 16);
    EXPECT_EQ(Bytes(buf, buf + 16), sent);
}

TEST_F(SerialPortTest, ReadEndsAtAGapInTheBytes)
{
    auto port = OpenLine();
    std::thread peer([this] {
        pty.PeerWrite({0x90, 0x41, 0xFF});
        std::this_thread::sleep_for(60ms); // a pause far longer than the 5 ms gap
        pty.PeerWrite({0x90, 0x51, 0xFF});
    });
    unsigned char buf[64] = {};
    ASSERT_TRUE(WaitFor([&] { return port->BytesWaiting() > 0; }));
    EXPECT_EQ(port->Read(buf, 64), 3);
    peer.join();
    ASSERT_TRUE(WaitFor([&] { return port->BytesWaiting() == 3; }));
    EXPECT_EQ(port->Read(buf, 64), 3);
    EXPECT_EQ(Bytes(buf, buf + 3), (Bytes{0x90, 0x51, 0xFF}));
}

TEST_F(SerialPortTest, WaitingCountFollowsArrivalsReadsAndPurge)
{
    auto port = OpenLine();
    EXPECT_EQ(port->BytesWaiting(), 0);
    pty.PeerWrite({1, 2, 3, 4, 5});
    ASSERT_TRUE(WaitFor([&] { return port->BytesWaiting() == 5; }));
    unsigned char buf[2];
    ASSERT_EQ(port->Read(buf, 2), 2);
    EXPECT_EQ(port->BytesWaiting(), 3);
    EXPECT_TRUE(port->Purge());
    EXPECT_EQ(port->BytesWaiting(), 0);
    EXPECT_EQ(port->Read(buf, 2), 0);
}

TEST_F(SerialPortTest, WrittenBytesSurviveAnImmediatePurge)
{
    auto port = OpenLine();
    const Bytes packet{0x81, 0x01, 0x04, 0x00, 0x02, 0xFF};
    ASSERT_TRUE(port->Write(packet.data(), static_cast<int>(packet.size())));
    EXPECT_TRUE(port->Purge());
    EXPECT_EQ(pty.PeerRead(packet.size(), 1000ms), packet);
}

TEST_F(SerialPortTest, WriteThatCannotGetOnTheLineFails)
{
    auto port = OpenLine();
    pty.FillLine(); // the peer stops reading
    const Bytes packet{0x81, 0x01, 0x04, 0x00, 0x02, 0xFF};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port->Write(packet.data(), static_cast<int>(packet.size())));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms); // 10 ms + 50 ms a byte
    // The line counts as failed: the next write does not wait out its time-out again.
    EXPECT_TRUE(port->Failed());
    EXPECT_EQ(port->Failures(), 1u);
    const auto again = std::chrono::steady_clock::now();
    EXPECT_FALSE(port->Write(packet.data(), static_cast<int>(packet.size())));
    EXPECT_LT(std::chrono::steady_clock::now() - again, 150ms); // half the time-out it no longer waits
}

namespace
{
// A pseudo-terminal as a program makes it, with the settings the system gives.
// The lowest free number is handed out first: to get a given one, those
// below it taken on the way are given back.
class Terminal
{
public:
    explicit Terminal(const std::string& wanted = {})
    {
        std::vector<std::pair<int, int>> passed;
        for (int tries = 0; tries < 64; ++tries)
        {
            char name[128] = {};
            if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
                break;
            m_name = name;
            if (wanted.empty() || m_name == wanted)
                break;
            passed.emplace_back(m_master, m_slave);
            m_master = m_slave = -1;
        }
        for (const auto& [master, slave] : passed)
        {
            close(master);
            close(slave);
        }
    }
    ~Terminal() { Close(); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    const std::string& Name() const { return m_name; }
    int Master() const { return m_master; }
    int Slave() const { return m_slave; }
    void Close()
    {
        if (m_master >= 0)
            close(m_master);
        if (m_slave >= 0)
            close(m_slave);
        m_master = m_slave = -1;
    }

private:
    int m_master = -1, m_slave = -1;
    std::string m_name;
};

// A pseudo-terminal made, killed and made again behind one link path, as a
// simulator restarted with the same link (or an adapter plugged in again).
class RelinkedPty
{
public:
    RelinkedPty()
    {
        char pattern[] = "/tmp/veldran-relink-XXXXXX";
        m_dir = mkdtemp(pattern);
        m_link = m_dir + "/ttyCAM";
    }
    ~RelinkedPty()
    {
        Kill();
        unlink(m_link.c_str());
        rmdir(m_dir.c_str());
    }
    const std::string& Link() const { return m_link; }
    int Master() const { return m_terminal->Master(); }
    // The terminal behind the link (/dev/pts/N).
    const std::string& Name() const { return m_terminal->Name(); }

    // A new link to a new terminal, at the number wanted when it is free.
    void Make(const std::string& wanted = {})
    {
        m_terminal = std::make_unique<Terminal>(wanted);
        ASSERT_GE(m_terminal->Slave(), 0);
        termios tio;
        tcgetattr(m_terminal->Slave(), &tio);
        cfmakeraw(&tio);
        tcsetattr(m_terminal->Slave(), TCSANOW, &tio);
        unlink(m_link.c_str());
        ASSERT_EQ(symlink(Name().c_str(), m_link.c_str()), 0);
    }
    // The terminal ends; its link stays, as after a simulator's SIGKILL.
    void Kill()
    {
        if (m_terminal)
            m_terminal->Close();
    }

private:
    std::string m_dir, m_link;
    std::unique_ptr<Terminal> m_terminal;
};
} // namespace

TEST(SerialPortHangUp, AKilledTerminalFailsAtOnceAndReopensWhenMadeAgainAtItsPath)
{
    constexpr int com = 61;
    RelinkedPty pty;
    pty.Make();
    SerialPort::RegisterDevice(com, pty.Link());
    auto port = SerialPort::Open(com);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->SetLine(115200));
    EXPECT_TRUE(port->StillWorks());

    pty.Kill();
    EXPECT_FALSE(port->StillWorks());
    EXPECT_TRUE(port->Failed());
    const Bytes packet{0x81, 0x09, 0x00, 0x02, 0xFF};
    unsigned char buf[8];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port->Write(packet.data(), static_cast<int>(packet.size())));
    EXPECT_EQ(port->Read(buf, 8), -1);
    EXPECT_FALSE(port->WaitForInput(200));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 150ms); // below the one wait of 200 ms
    EXPECT_EQ(port->Failures(), 1u);
    EXPECT_FALSE(port->Reopen()) << "nothing at the path yet";

    pty.Make();
    ASSERT_TRUE(port->Reopen());
    EXPECT_FALSE(port->Failed());
    ASSERT_TRUE(port->Write(packet.data(), static_cast<int>(packet.size())));
    Bytes got(packet.size());
    ASSERT_EQ(read(pty.Master(), got.data(), got.size()), static_cast<ssize_t>(got.size()));
    EXPECT_EQ(got, packet);
    termios tio;
    ASSERT_EQ(tcgetattr(pty.Master(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200)) << "the line settings come along";
    // Held exclusively again.
    EXPECT_EQ(SerialPort::Open(com), nullptr);
}

// Every command asks whether the line works: a failed line looks for its
// device at most once a second, and is opened again in place once it is back.
TEST(SerialPortHangUp, AFailedLineLooksForItsDeviceAtMostOnceASecond)
{
    constexpr int com = 62;
    RelinkedPty pty;
    pty.Make();
    SerialPort::RegisterDevice(com, pty.Link());
    auto port = SerialPort::Open(com);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->SetLine(9600));
    EXPECT_TRUE(port->WorksOrReopens());

    pty.Kill();
    EXPECT_FALSE(port->WorksOrReopens()) << "the hang-up is seen and the device looked for: not there";
    pty.Make();
    const auto lookedAt = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - lookedAt < 800ms)
    {
        EXPECT_FALSE(port->WorksOrReopens()) << "looked for again within the second";
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(WaitFor([&] { return port->WorksOrReopens(); }, 1000ms));
    EXPECT_FALSE(port->Failed());
    EXPECT_EQ(port->Failures(), 1u);
    const Bytes packet{0x81, 0x01, 0x06, 0x01, 0x09, 0x09, 0x01, 0x03, 0xFF};
    ASSERT_TRUE(port->Write(packet.data(), static_cast<int>(packet.size())));
    Bytes got(packet.size());
    ASSERT_EQ(read(pty.Master(), got.data(), got.size()), static_cast<ssize_t>(got.size()));
    EXPECT_EQ(got, packet);
}

// A pseudo-terminal's number goes to the next terminal made once the line's
// own is gone (and the line has let go of it). That terminal is another
// program's: a line reopens only through a link made anew, never by the
// number, nor by the link left from before that now leads to the newcomer.
TEST(SerialPortHangUp, TheTerminalThatTookTheNumberOfALinesOwnIsLeftAlone)
{
    RecordingLog log;
    const struct { const char* name; int com; bool byLink; } cases[] = {
        {"named by a link", 63, true},
        {"named by its number", 64, false},
    };
    const Bytes packet{0x81, 0x01, 0x06, 0x01, 0x09, 0x09, 0x03, 0x01, 0xFF};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RelinkedPty pty;
        pty.Make();
        const std::string number = pty.Name();
        SerialPort::RegisterDevice(c.com, c.byLink ? pty.Link() : number);
        auto port = SerialPort::Open(c.com);
        ASSERT_NE(port, nullptr);
        ASSERT_TRUE(port->SetLine(9600));
        log.Clear();

        pty.Kill();
        EXPECT_FALSE(port->WorksOrReopens());
        Terminal other(number);
        ASSERT_EQ(other.Name(), number) << "the number went to another program first";
        termios before;
        ASSERT_EQ(tcgetattr(other.Slave(), &before), 0);
        EXPECT_FALSE(port->Reopen());
        EXPECT_FALSE(port->Write(packet.data(), static_cast<int>(packet.size())));

        // Nothing reached it, its settings stand, and nothing holds it.
        pollfd p{other.Master(), POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 50), 0);
        termios after;
        ASSERT_EQ(tcgetattr(other.Slave(), &after), 0);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
        int exclusive = -1;
        ASSERT_EQ(ioctl(other.Slave(), TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 0);
        const int probe = open(number.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(probe, 0);
        EXPECT_EQ(flock(probe, LOCK_EX | LOCK_NB), 0);
        close(probe);

        const std::vector<wxString> told = log.Matching("is not opened again");
        if (!c.byLink)
        {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0], wxString::Format("COM%d: the pseudo-terminal %s is gone and is not opened again: "
                                                "its number may be another terminal's now.",
                                                c.com, number));
            EXPECT_TRUE(port->Failed());
            continue;
        }
        EXPECT_TRUE(told.empty());
        // The link made anew, even at the very number, leads to the line's own terminal.
        other.Close();
        pty.Make(number);
        ASSERT_EQ(pty.Name(), number);
        ASSERT_TRUE(port->Reopen());
        ASSERT_TRUE(port->Write(packet.data(), static_cast<int>(packet.size())));
        Bytes got(packet.size());
        ASSERT_EQ(read(pty.Master(), got.data(), got.size()), static_cast<ssize_t>(got.size()));
        EXPECT_EQ(got, packet);
    }
}

namespace
{
// A devpts instance of the test's own, in a mount namespace of its own, so
// terminal numbers are given out in order and nobody else takes one: the
// next terminal made after one is closed gets its number again.
class PrivatePts
{
public:
    PrivatePts()
    {
        char pattern[] = "/tmp/veldran-pts-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_dir = pattern;
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        {
            m_why = std::string("no mount namespace: ") + strerror(errno);
            return;
        }
        if (mount("devpts", m_dir.c_str(), "devpts", 0, "newinstance,ptmxmode=0666,mode=0620") != 0)
        {
            m_why = std::string("no devpts instance: ") + strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~PrivatePts()
    {
        for (int fd : m_fds)
            close(fd);
        if (m_mounted)
            umount2(m_dir.c_str(), MNT_DETACH);
        if (!m_dir.empty())
            rmdir(m_dir.c_str());
    }
    const std::string& WhyNot() const { return m_why; }
    bool Ready() const { return m_mounted; }

    // A new terminal: its master, its slave's path in *path.
    int Make(std::string* path)
    {
        const int master = open((m_dir + "/ptmx").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        int unlock = 0, number = -1;
        if (master < 0 || ioctl(master, TIOCSPTLCK, &unlock) != 0 || ioctl(master, TIOCGPTN, &number) != 0)
            return -1;
        *path = m_dir + "/" + std::to_string(number);
        return master;
    }
    // An open slave, as the program that holds the terminal has it.
    int OpenSlave(const std::string& path)
    {
        const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0)
            m_fds.push_back(fd);
        return fd;
    }

    // Waits until the kernel's file clock is past the change time of the node
    // at path: a node made after that is told apart by its change time.
    static void WaitPastNodeTime(const std::string& path)
    {
        struct stat node;
        ASSERT_EQ(stat(path.c_str(), &node), 0);
        const std::string probe = "/tmp/veldran-pts-clock-" + std::to_string(getpid());
        const auto later = [&] {
            const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            struct stat now;
            const bool past = fd >= 0 && fstat(fd, &now) == 0 &&
                              (now.st_ctim.tv_sec > node.st_ctim.tv_sec ||
                               (now.st_ctim.tv_sec == node.st_ctim.tv_sec && now.st_ctim.tv_nsec > node.st_ctim.tv_nsec));
            if (fd >= 0)
                close(fd);
            unlink(probe.c_str());
            return past;
        };
        ASSERT_TRUE(WaitFor(later));
    }

private:
    std::string m_dir, m_why;
    bool m_mounted = false;
    std::vector<int> m_fds;
};
} // namespace

// What the program learnt of a line's device outlives its port: a terminal
// named by its number that went is not opened again, after the last release
// or when it went before any tick, and a stale link is opened again only once
// it has been made anew. The terminal that took the number meanwhile is
// another program's: nothing reaches it, its settings stand, nothing holds it.
TEST(SerialDeviceMemory, ATerminalThatTookTheNumberIsNeverOpenedAfterTheLastRelease)
{
    PrivatePts pts;
    if (!pts.Ready())
        GTEST_SKIP() << pts.WhyNot();
    RecordingLog log;
    const struct { const char* name; int com; bool byLink; bool goneBeforeTick; } cases[] = {
        {"named by its number, after the last release", 71, false, false},
        {"named by its number, gone before any tick", 72, false, true},
        {"a stale link, after the last release", 73, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string first;
        int master = pts.Make(&first);
        ASSERT_GE(master, 0);
        const std::string link = "/tmp/veldran-pts-link-" + std::to_string(getpid()) + "-" + std::to_string(c.com);
        if (c.byLink)
        {
            ASSERT_EQ(symlink(first.c_str(), link.c_str()), 0);
        }
        SerialPort::RegisterDevice(c.com, c.byLink ? link : first);
        ASSERT_NO_FATAL_FAILURE(PrivatePts::WaitPastNodeTime(first));
        if (!c.goneBeforeTick)
        {
            SerialPort* line = SharedSerialLines::Acquire(c.com, 9600);
            ASSERT_NE(line, nullptr);
            close(master);
            EXPECT_FALSE(line->StillWorks());
            SharedSerialLines::Release(line);
        }
        else
        {
            close(master);
        }
        ASSERT_EQ(SharedSerialLines::Users(c.com), 0);

        std::string taken;
        const int otherMaster = pts.Make(&taken);
        ASSERT_GE(otherMaster, 0);
        ASSERT_EQ(taken, first) << "a private instance gives the number out again";
        const int other = pts.OpenSlave(taken);
        ASSERT_GE(other, 0);
        termios before;
        ASSERT_EQ(tcgetattr(other, &before), 0);
        cfsetospeed(&before, B4800);
        before.c_lflag |= ECHO;
        ASSERT_EQ(tcsetattr(other, TCSANOW, &before), 0);
        ASSERT_EQ(tcgetattr(other, &before), 0);

        EXPECT_EQ(SharedSerialLines::Acquire(c.com, 9600), nullptr);

        termios after;
        ASSERT_EQ(tcgetattr(other, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
        int exclusive = -1;
        ASSERT_EQ(ioctl(other, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 0);
        EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        flock(other, LOCK_UN);
        pollfd p{otherMaster, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 50), 0);

        if (c.byLink)
        {
            // Made anew (a simulator started again), the link is opened.
            ASSERT_EQ(unlink(link.c_str()), 0);
            ASSERT_EQ(symlink(taken.c_str(), link.c_str()), 0);
            SerialPort* line = SharedSerialLines::Acquire(c.com, 9600);
            EXPECT_NE(line, nullptr);
            if (line)
                SharedSerialLines::Release(line);
            unlink(link.c_str());
        }
        else
        {
            EXPECT_EQ(log.Matching(wxString::Format("COM%d: the pseudo-terminal", c.com)).size(), 1u);
        }
        close(otherMaster);
    }
}
