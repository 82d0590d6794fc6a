#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "Platform/Serial/SerialPort.h"
#include "PtyPair.h"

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
    int Master() const { return m_master; }

    void Make()
    {
        char name[128] = {};
        ASSERT_EQ(openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        termios tio;
        tcgetattr(m_slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
        unlink(m_link.c_str());
        ASSERT_EQ(symlink(name, m_link.c_str()), 0);
    }
    void Kill()
    {
        if (m_master >= 0)
            close(m_master);
        if (m_slave >= 0)
            close(m_slave);
        m_master = m_slave = -1;
    }

private:
    std::string m_dir, m_link;
    int m_master = -1, m_slave = -1;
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
