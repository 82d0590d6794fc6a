// The serial transport against the camera simulator's serial line: a real
// peer with its own timing, addressing and faults.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "Camera/MyVISCASerialPort.h"
#include "CamsimProcess.h"
#include "support/ConsoleLoop.h"
#include "Platform/Serial/SerialPort.h"
#include "support/RecordingLog.h"

using namespace std::chrono_literals;
using namespace veldran::test;
using Bytes = std::vector<unsigned char>;

namespace
{
constexpr int kCom = 5;

// Gives the length of the reply, 0 when the camera stays silent and a negative number on failure.
int SendTo(MyVISCASerialPort& camera, ViscaCommandId id, const wxString& address)
{
    return camera.Send(id, address, 52381, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The camera holds a bare pointer to the port, and the port is open on the simulator's line.
// Members go in reverse order of declaration, so each is destroyed before the one it depends on.
struct CamsimSerialTest : ::testing::Test
{
    RecordingLog log;
    std::unique_ptr<CamsimProcess> sim;
    std::unique_ptr<SerialPort> port;
    std::unique_ptr<MyVISCASerialPort> camera;

    // Cameras 1 and 3 on the line.
    void StartLine(CamsimConfig config = {})
    {
        // These three fields are set whatever the caller passed; the rest of the config, such as
        // delays and faults, reaches the simulator unchanged.
        config.udp = false;
        config.pty = true;
        config.cameras = {1, 3};
        std::string error;
        sim = CamsimProcess::Start(config, &error);
        ASSERT_TRUE(sim) << error;
        // Ties the port number to this simulator's device path. It must come before Open, which is
        // given only the number.
        SerialPort::RegisterDevice(kCom, sim->SerialPath());
        port = SerialPort::Open(kCom);
        ASSERT_NE(port, nullptr);
        ASSERT_TRUE(port->SetLine(9600));
        camera.reset(new MyVISCASerialPort(port.get()));
    }

    // Also called by hand between two simulators in one test. The later call by the framework then
    // finds both pointers null and does nothing.
    void TearDown() override
    {
        camera.reset();
        port.reset();
    }

    std::vector<Bytes> ReceivedBySimulator()
    {
        std::vector<Bytes> out;
        // Directions are the simulator's own: rx is what the transport sent, tx is what the
        // simulator answered.
        for (const CamsimLogRecord& r : sim->Log())
            if (r.dir == "rx")
                out.emplace_back(r.bytes.begin(), r.bytes.end());
        return out;
    }
};
} // namespace

TEST_F(CamsimSerialTest, PowerOnIsAcknowledgedAndCompletedByTheAddressedCamera)
{
    StartLine();
    // A reply starts with 0x80 plus the camera number in the high nibble: camera 1 gives 90,
    // camera 3 gives b0.
    const struct { const char* address; unsigned char byte; const char* ack; const char* completion; } cases[] = {
        {"COM5:81", 0x81, "RX: 90 41 ff ", "RX: 90 51 ff "},
        {"COM5:83", 0x83, "RX: b0 41 ff ", "RX: b0 51 ff "},
    };
    for (const auto& c : cases)
    {
        // Only the transport's log is cleared. The simulator's goes on growing across the cases,
        // which is why its last record is the one compared.
        log.Clear();
        EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, c.address), 3) << c.address;
        EXPECT_EQ(ReceivedBySimulator().back(), (Bytes{c.byte, 0x01, 0x04, 0x00, 0x02, 0xFF}));
        EXPECT_EQ(log.Lines(), (std::vector<wxString>{
                                   wxString::Format("TX: %02x 01 04 00 02 ff ", c.byte), c.ack, c.completion}));
        // The timer runs on after a command even though its completion has already been read; an
        // inquiry does not leave it running.
        EXPECT_TRUE(camera->Line()->PollTimerRunning());
    }
}

TEST_F(CamsimSerialTest, VersionAnswerIsGivenByValue)
{
    CamsimConfig config;
    config.family = 0x07;
    config.model = 0x12;
    config.rom = 0x9A05;
    StartLine(config);
    const CameraReply reply = camera->Exchange(VISCA_INQ_VERSION, "COM5:81", {});
    // Family 07 and model 12 follow the fixed bytes 00 01, then the ROM number 0x9A05 with its
    // high byte first.
    const Bytes answer{0x90, 0x50, 0x00, 0x01, 0x07, 0x12, 0x9A, 0x05, 0x02, 0xFF};
    ASSERT_EQ(reply.result, static_cast<int>(answer.size()));
    EXPECT_EQ(reply.payload, answer);
    EXPECT_FALSE(camera->Line()->PollTimerRunning());
}

TEST_F(CamsimSerialTest, CameraNotOnTheLineGivesZero)
{
    StartLine();
    // 82 addresses camera 2, and the line has only 1 and 3. Silence gives 0, which sets it apart
    // from a refusal's -1.
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM5:82"), 0);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 82 01 04 00 02 ff ", "The camera COM5:82 did not answer."}));
}

TEST_F(CamsimSerialTest, CompletionThreeSecondsLateIsLoggedByThePollTimer)
{
    CamsimConfig config;
    config.completionDelayMs = 3000;
    StartLine(config);
    // The 3 is the length of the acknowledge alone, since the completion is still to come.
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM5:81"), 3);
    EXPECT_FALSE(log.Contains("RX: 90 51 ff "));
    // Timer events need a running event loop, so the wait pumps it instead of sleeping; 5 s leaves
    // room for the 3 s delay.
    EXPECT_TRUE(PumpUntil([&] { return log.Contains("RX: 90 51 ff "); }, 5s));
}

TEST_F(CamsimSerialTest, ErrorRepliesAreRefusals)
{
    const char* faults[] = {"syntax-error", "not-executable"};
    for (const char* fault : faults)
    {
        // Faults are given when the simulator starts, so each one needs a simulator and a port of
        // its own.
        CamsimConfig config;
        config.faults = {fault};
        StartLine(config);
        log.Clear();
        const CameraReply reply = camera->Exchange(VISCA_POWER_ON, "COM5:81", {});
        EXPECT_EQ(reply.result, -1) << fault;
        EXPECT_EQ(reply.kind, CameraReply::Kind::Error) << fault;
        EXPECT_EQ(log.Lines().back(), "Error") << fault;
        EXPECT_FALSE(camera->Line()->PollTimerRunning()) << fault;
        // Lets go of the camera and port before the next StartLine replaces them. Otherwise the
        // old camera would for a while point to a port already deleted.
        TearDown();
    }
}

// Value bytes of FF inside a settings block (brightness 31 with noise
// reduction 7, a gamma offset of -127, top speeds) must not end its reply.
TEST_F(CamsimSerialTest, SettingsBlockWithFfValueBytesIsReadWhole)
{
    struct Case
    {
        ViscaCommandId id;
        std::vector<std::string> settings;
        // Index, within the 16-byte reply, of the value byte that must be FF.
        int ffAt;
    };
    // Brightness 31 is five set bits and noise reduction 7 is three, together the eight of FF. A
    // gamma offset of 127 fills seven bits and its sign the eighth.
    const Case cases[] = {
        {VISCA_INQ_BLOCK_0, {"bright 31", "nr 7"}, 13},
        {VISCA_INQ_BLOCK_1, {"bright 31", "nr 7"}, 13},
        {VISCA_INQ_BLOCK_2, {"gammaOffsetSign 1", "gammaOffset 127"}, 3},
        {VISCA_INQ_BLOCK_2, {"presetSpeed 255"}, 7},
        {VISCA_INQ_BLOCK_2, {"ptMaxSpeed 255"}, 8},
    };
    StartLine();
    for (const Case& c : cases)
    {
        for (const std::string& setting : c.settings)
            ASSERT_EQ(sim->MustControl("set " + setting + " camera=3"), "") << setting;
        log.Clear();
        const CameraReply reply = camera->Exchange(c.id, "COM5:83", {});
        // The simulator logs its answer after writing it: the reply may be read first.
        std::vector<CamsimLogRecord> records;
        // The lambda's log parameter is the simulator's and hides the fixture's. The records are
        // copied out because they are needed after the wait.
        ASSERT_TRUE(sim->WaitForLog([&](const auto& log) {
            records = log;
            return !log.empty() && log.back().dir == "tx";
        }, 5000));
        const Bytes answer(records.back().bytes.begin(), records.back().bytes.end());
        // The size is asserted first, so that the index below stays inside the answer.
        ASSERT_EQ(answer.size(), 16u);
        // Proves that the case tests what it claims: without an FF at this place, a reader that
        // splits at value bytes would pass too.
        ASSERT_EQ(answer[c.ffAt], 0xFF) << c.settings[0];
        EXPECT_EQ(reply.result, 16) << c.settings[0];
        EXPECT_EQ(reply.payload, answer) << c.settings[0];
        EXPECT_EQ(log.Matching("RX: ").size(), 1u) << "one message, not split at its value bytes";
        // Puts the setting back to 0, so that the next case's FF comes from its own settings.
        // Cutting at the space turns "bright 31" into "bright".
        for (const std::string& setting : c.settings)
            sim->MustControl("set " + setting.substr(0, setting.find(' ')) + " 0 camera=3");
    }
}

// The simulator stopped for about 1.25 s across NEAR LIMIT: that command
// says once that no reply came; its reply, waiting when D-ZOOM ON goes out,
// is logged as late and is not taken for D-ZOOM ON's.
TEST_F(CamsimSerialTest, AReplyThatComesLateIsLoggedAsLateNotCreditedToTheNextCommand)
{
    StartLine();
    // Taken before the stop, so the 1250 ms include the time the send itself spends waiting, about
    // a second.
    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(sim->Pid(), SIGSTOP), 0);
    EXPECT_EQ(SendTo(*camera, VISCA_FOCUS_N_LIMIT, "COM5:81"), 0);
    std::this_thread::sleep_until(stopped + 1250ms);
    ASSERT_EQ(kill(sim->Pid(), SIGCONT), 0);
    // Two tx records are the acknowledge and the completion. Having been written does not mean
    // they have arrived, hence the second wait for their 2 x 3 bytes at the port.
    ASSERT_TRUE(sim->WaitForLog(
        [](const std::vector<CamsimLogRecord>& records) {
            int sent = 0;
            for (const CamsimLogRecord& r : records)
                sent += r.dir == "tx";
            return sent >= 2;
        },
        3000));
    ASSERT_TRUE(PumpUntil([&] { return port->BytesWaiting() >= 6; }, 2s));

    EXPECT_EQ(SendTo(*camera, VISCA_D_ZOOM_ON, "COM5:81"), 3);
    // Both late lines stand before the second TX: what is waiting on the port is read and logged
    // before the new command is written.
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 28 00 00 00 00 ff ",
                                                  "The camera COM5:81 did not answer.",
                                                  "RX (late): 90 41 ff (a late reply from COM5:81)",
                                                  "RX (late): 90 51 ff (a late reply from COM5:81)",
                                                  "TX: 81 01 04 06 02 ff ", "RX: 90 41 ff ", "RX: 90 51 ff "}));
}

// Camera 1's settings block comes late, inside camera 3's block read and
// ahead of camera 3's own block: camera 3 takes its own.
TEST_F(CamsimSerialTest, BlockReadTakesItsOwnCamerasBlockBehindAnothersLateBlock)
{
    CamsimConfig config;
    // Camera 1's read gives up after about 1 s, so its block, due at 1.3 s, falls inside camera
    // 3's read. Camera 3 is asked at about 1 s and answers 0.5 s later, which puts its block
    // second.
    config.faults = {"delay=1300 match=197E7E00 camera=1 count=1", "delay=500 match=197E7E00 camera=3 count=1"};
    StartLine(config);
    // Different flip values make the two blocks differ in content as well as in their first byte.
    ASSERT_EQ(sim->MustControl("set flip 2 camera=1"), ""); // ON
    ASSERT_EQ(sim->MustControl("set flip 3 camera=3"), ""); // OFF
    // A second transport on the same port, so the late block reaches a reader that did not ask for
    // it.
    MyVISCASerialPort third(port.get());
    EXPECT_EQ(camera->Exchange(VISCA_INQ_BLOCK_0, "COM5:81", {}).kind, CameraReply::Kind::NoReply);
    const CameraReply reply = third.Exchange(VISCA_INQ_BLOCK_0, "COM5:83", {});
    ASSERT_EQ(reply.kind, CameraReply::Kind::Answer);
    // The simulator logs its answer after writing it: the reply may be read first.
    Bytes sentByThree;
    EXPECT_TRUE(sim->WaitForLog([&](const auto& log) {
        // Camera 1's block is in this log too, so the sender is picked by its reply header, B0 for
        // camera 3.
        for (const CamsimLogRecord& r : log)
            if (r.dir == "tx" && !r.bytes.empty() && r.bytes[0] == 0xB0)
                sentByThree.assign(r.bytes.begin(), r.bytes.end());
        return !sentByThree.empty();
    }, 5000));
    EXPECT_EQ(reply.payload, sentByThree);
    // The late block is still credited to camera 1, although it arrived during camera 3's
    // exchange.
    EXPECT_TRUE(PumpUntil([&] { return !log.Matching("(a late reply from COM5:81)").empty(); }, 3s));
}
