// The update-mode command against a pseudo-terminal and a UDP peer on loopback.
#include <gtest/gtest.h>

#include <wx/socket.h>

#include <thread>

#include "Camera/MyVISCA.h"
#include "Platform/Serial/SerialPort.h"
#include "support/serial/PtyPair.h"
#include "Update/UpdateModeCommand.h"
#include "support/ConsoleLoop.h"
#include "support/RecordingLog.h"
#include "support/update/RecordingClock.h"
#include "support/update/UdpSocket.h"

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

namespace {
constexpr int kCom = 23;

struct UpdateMode : testing::Test
{
    void SetUp() override
    {
        // Starts the sockets unless something in this process already did, so the fixture does not
        // depend on who came first.
        if (!wxSocketBase::IsInitialized())
        {
            ASSERT_TRUE(wxSocketBase::Initialize());
        }
    }
    RecordingLog log;
    // Must stay above command: members are initialised in declaration order, and command is built
    // from the clock.
    RecordingClock clock;
    UpdateModeCommand command{clock};
};

// One serial run: the mode, the port text whose part after the colon is the address byte in hex,
// the bytes expected on the line and the log line for them.
struct SerialCase
{
    const char* name;
    int mode;
    const char* address;
    Bytes packet;
    const char* line;
};

// Found by GoogleTest through the argument type, so a failure shows the case name instead of raw
// bytes.
void PrintTo(const SerialCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateModeSerial : public UpdateMode, public testing::WithParamInterface<SerialCase>
{
};
}

TEST_P(UpdateModeSerial, PacketReachesTheLineWithTheAddressByte)
{
    const SerialCase& c = GetParam();
    PtyPair pty(kCom);
    // The address byte leads the packet: "COM23:82" gives 82. The mode sets the byte before ff:
    // mode 0 gives 01, mode 1 gives 00.
    EXPECT_TRUE(command.SendSerial(UpdateModeCommand::CommandOfMode(c.mode), kCom, 9600, c.address));
    EXPECT_EQ(pty.PeerRead(c.packet.size(), 500ms), c.packet);
    // Nothing answers: a device restarting into its loader is silent.
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{c.line, wxString::Format("The camera %s did not answer.", c.address)}));
    // One pause of 1000 is asked of the clock even though no reply comes, and the send still
    // counts as successful.
    EXPECT_EQ(clock.Sleeps(), std::vector<int>{1000});
    EXPECT_NE(SerialPort::Open(kCom), nullptr) << "the port is closed again";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UpdateModeSerial,
    testing::Values(SerialCase{"Rs232", 0, "COM23:81", {0x81, 0x01, 0x14, 0x08, 0x01, 0xFF}, "TX: 81 01 14 08 01 ff "},
                    SerialCase{"Rs232Camera2", 0, "COM23:82", {0x82, 0x01, 0x14, 0x08, 0x01, 0xFF},
                               "TX: 82 01 14 08 01 ff "},
                    SerialCase{"Rs422Camera3", 1, "COM23:83", {0x83, 0x01, 0x14, 0x08, 0x00, 0xFF},
                               "TX: 83 01 14 08 00 ff "}),
    [](const testing::TestParamInfo<SerialCase>& info) { return info.param.name; });

TEST_F(UpdateMode, ReplyOnTheLineIsLoggedAndNotNeeded)
{
    PtyPair pty(kCom);
    // The answer has to come while SendSerial is still running, so the peer runs in its own
    // thread. It replies after the whole packet of six bytes; a shorter read leaves the line
    // silent and the RX check below fails.
    std::thread device([&] {
        if (pty.PeerRead(6, 2000ms).size() == 6)
            pty.PeerWrite({0x90, 0x41, 0xFF});
    });
    // EXPECT rather than ASSERT: returning here would destroy a thread that has not been joined,
    // which ends the process.
    EXPECT_TRUE(command.SendSerial(UpdateModeCommand::CommandOfMode(0), kCom, 115200, "COM23:81"));
    device.join();
    EXPECT_TRUE(log.Contains("RX: 90 41 ff "));
}

TEST_F(UpdateMode, HeldPortIsReportedAndNothingIsSent)
{
    PtyPair pty(kCom);
    // Keeps the port open until the test ends, so the open inside SendSerial has to fail. The
    // callback then runs once and the error is logged.
    auto held = SerialPort::Open(kCom);
    ASSERT_NE(held, nullptr);
    int told = 0;
    EXPECT_FALSE(command.SendSerial(UpdateModeCommand::CommandOfMode(0), kCom, 9600, "COM23:81", [&] { ++told; }));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.Lines(), std::vector<wxString>{"ERR: The serial port is not opened."});
    EXPECT_TRUE(pty.PeerDrain(200ms).empty());
}

TEST_F(UpdateMode, NoPortNumberOrRateOrAddressFailsQuietly)
{
    PtyPair pty(kCom);
    int told = 0;
    const auto tell = [&] { ++told; };
    // Each call lacks one thing: the port number, the rate, or the colon with the address. The
    // callback stays unused, unlike for a port that is held by someone else.
    EXPECT_FALSE(command.SendSerial(UpdateModeCommand::CommandOfMode(0), 0, 9600, "COM0:81", tell));
    EXPECT_FALSE(command.SendSerial(UpdateModeCommand::CommandOfMode(0), kCom, 0, "COM23:81", tell));
    EXPECT_FALSE(command.SendSerial(UpdateModeCommand::CommandOfMode(0), kCom, 9600, "COM23", tell));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(clock.Sleeps().empty());
    EXPECT_TRUE(pty.PeerDrain(200ms).empty());
    // The refused calls must not leave the port open either.
    EXPECT_NE(SerialPort::Open(kCom), nullptr);
}

TEST_F(UpdateMode, DatagramCarriesTheSequenceWithoutAdvancingIt)
{
    UdpSocket device;
    // More than one byte long, to show what reaches the datagram: its sequence field ends in 34,
    // while the variable itself must stay at 0x1234.
    g_viscaSequence = 0x1234;
    EXPECT_TRUE(command.SendDatagram("127.0.0.1", device.Port()));
    Bytes datagram;
    ASSERT_TRUE(device.Receive(datagram, 2000));
    // In the header, 00 06 is the length of the command that follows, the six bytes from 81 to ff.
    EXPECT_EQ(datagram, (Bytes{0x01, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x34, 0x81, 0x01, 0x14, 0x08, 0x02, 0xFF}));
    EXPECT_EQ(log.Lines(), std::vector<wxString>{"[0] TX: 01 00 00 06 00 00 00 34 81 01 14 08 02 ff "});
    EXPECT_EQ(g_viscaSequence, 0x1234);
    EXPECT_FALSE(device.Receive(datagram, 200)) << "one datagram only";
    // The sequence is a global, so later tests in this process would otherwise start from 0x1234.
    g_viscaSequence = 0;
}

TEST_F(UpdateMode, DatagramWithoutAnAddressIsRefused)
{
    // The log line ends after the colon and space because the address it quotes is empty.
    EXPECT_FALSE(command.SendDatagram(""));
    EXPECT_EQ(log.Lines(), std::vector<wxString>{"Invalid address: "});
}

TEST(UpdateModeText, PortNumberOfThePortText)
{
    // The number counts only between "COM" and a colon: "COM3" has no colon and "COMx:1" no
    // digits, so both give 0, the value SendSerial refuses as a port.
    const std::pair<const char*, int> cases[] = {{"COM12:Serial1", 12}, {"COM3:ttyUSB0", 3}, {"COM3", 0},
                                                 {"ttyUSB0:x", 0},      {"COMx:1", 0},       {"", 0}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(UpdateModeCommand::PortNumberOfText(text), number) << text;
}

TEST(UpdateModeText, CommandOfEachMode)
{
    EXPECT_EQ(UpdateModeCommand::CommandOfMode(0), 0x60003);
    EXPECT_EQ(UpdateModeCommand::CommandOfMode(1), 0x60002);
    EXPECT_EQ(UpdateModeCommand::CommandOfMode(2), 0x60004);
    // Modes 2 and 3 share one command; a mode past them gives 0.
    EXPECT_EQ(UpdateModeCommand::CommandOfMode(3), 0x60004);
    EXPECT_EQ(UpdateModeCommand::CommandOfMode(4), 0);
}
