// The serial line object against a scripted camera at the far end of a
// pseudo-terminal, through the transports of the cameras on the line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <wx/app.h>

#include "Camera/LineBudget.h"
#include "Camera/MyVISCASerialPort.h"
#include "Camera/SerialLine.h"
#include "Camera/TrafficLine.h"
#include "support/ConsoleLoop.h"
#include "Platform/Serial/SerialPort.h"
#include "support/serial/PtyPair.h"
#include "ScriptedPeer.h"
#include "support/RecordingLog.h"

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;
using Kind = CameraReply::Kind;

namespace
{
constexpr int kCom = 3;
const Bytes kPowerOn81{0x81, 0x01, 0x04, 0x00, 0x02, 0xFF};
const Bytes kAckAndCompletion{0x90, 0x41, 0xFF, 0x90, 0x51, 0xFF};

int SendTo(MyVISCASerialPort& camera, ViscaCommandId id, const wxString& address, signed char p1 = 0)
{
    return camera.Send(id, address, 52381, p1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

CameraReply Ask(MyVISCASerialPort& camera, ViscaCommandId id, const wxString& address)
{
    return camera.Exchange(id, address, {});
}

Bytes BufferStart(const MyVISCASerialPort& camera, int length)
{
    return Bytes(camera.m_buffer, camera.m_buffer + length);
}

// A settings block of the camera with that reply address: 16 bytes, value
// bytes of FF among them.
Bytes Block(unsigned char replyAddress, unsigned char mark)
{
    Bytes block{replyAddress, 0x50, mark, 0xFF, 0x01, 0xFF};
    while (block.size() < 15)
        block.push_back(static_cast<unsigned char>(block.size()));
    block.push_back(0xFF);
    return block;
}

Bytes Joined(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// The reply header of the camera a packet was sent to: 90 for 81, A0 for 82.
unsigned char ReplyHeader(const Bytes& packet)
{
    return static_cast<unsigned char>(0x80 + ((packet[0] & 0x0F) << 4));
}

// Each camera on the line answers for itself: an inquiry with its answer, a
// command with its acknowledge and completion.
std::vector<ScriptedPeer::Answer> AnswerAsItsCamera(const Bytes& packet)
{
    const unsigned char h = ReplyHeader(packet);
    if (packet[1] == 0x09)
        return {{0ms, {h, 0x50, 0x02, 0xFF}}};
    return {{0ms, {h, 0x41, 0xFF, h, 0x51, 0xFF}}};
}

struct SerialLineTest : ::testing::Test
{
    PtyPair pty{kCom};
    std::unique_ptr<SerialPort> port = SerialPort::Open(kCom);
    RecordingLog log;
    std::unique_ptr<MyVISCASerialPort> camera;

    void SetUp() override
    {
        ASSERT_NE(port, nullptr);
        ASSERT_TRUE(port->SetLine(9600));
        camera.reset(new MyVISCASerialPort(port.get()));
    }

    SerialLine& Line() const { return *camera->Line(); }

    bool Logged(const wxString& line)
    {
        return PumpUntil([&] { return log.Contains(line); }, 5s);
    }
};
} // namespace

TEST_F(SerialLineTest, AddressByteIsTheHexTextAfterTheColon)
{
    // Answered as the camera at that address answers: its number plus 8 in the high nibble.
    ScriptedPeer peer(pty, [](const Bytes& packet) {
        const auto h = static_cast<unsigned char>(0x80 | ((packet[0] & 0x07) << 4));
        return std::vector<ScriptedPeer::Answer>{{0ms, {h, 0x41, 0xFF, h, 0x51, 0xFF}}};
    });
    const struct { const char* address; unsigned char byte; } cases[] = {
        {"COM3:81", 0x81}, {"COM3:83", 0x83}, {"COM3:8A", 0x8A}, {"COM3:8f", 0x8F},
        {"COM3:zz", 0x00}, {"COM3:181", 0x81}, {"COM3:8Fx", 0x8F},
    };
    size_t sent = 0;
    for (const auto& c : cases)
    {
        EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, c.address), 3) << c.address;
        ASSERT_TRUE(peer.WaitForPackets(++sent, 10s)) << c.address;
        EXPECT_EQ(peer.Packets().back(), (Bytes{c.byte, 0x01, 0x04, 0x00, 0x02, 0xFF})) << c.address;
    }
    EXPECT_EQ(log.Lines().front(), "TX: 81 01 04 00 02 ff ");
}

TEST_F(SerialLineTest, CommandTakesItsAcknowledgeAndCompletion)
{
    const struct { const char* name; std::vector<ScriptedPeer::Answer> answers; } cases[] = {
        {"in one burst", {{0ms, kAckAndCompletion}}},
        {"completion a little later", {{0ms, {0x90, 0x41, 0xFF}}, {250ms, {0x90, 0x51, 0xFF}}}},
    };
    for (const auto& c : cases)
    {
        ScriptedPeer peer(pty, [&](const Bytes&) { return c.answers; });
        log.Clear();
        const CameraReply reply = Ask(*camera, VISCA_POWER_ON, "COM3:81");
        EXPECT_EQ(reply.result, 3) << c.name;
        EXPECT_EQ(reply.kind, Kind::Done) << c.name;
        EXPECT_EQ(reply.payload, (Bytes{0x90, 0x51, 0xFF})) << c.name;
        EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "RX: 90 41 ff ", "RX: 90 51 ff "}))
            << c.name;
        EXPECT_TRUE(Line().PollTimerRunning()) << c.name;
    }
}

TEST_F(SerialLineTest, InquiryTakesItsAnswerByValue)
{
    ScriptedPeer peer(pty, ScriptedPeer::Always({0x90, 0x50, 0x02, 0xFF}));
    const CameraReply reply = Ask(*camera, VISCA_INQ_WB_MODE, "COM3:81");
    EXPECT_EQ(reply.result, 4);
    EXPECT_EQ(reply.kind, Kind::Answer);
    EXPECT_EQ(reply.payload, (Bytes{0x90, 0x50, 0x02, 0xFF}));
    EXPECT_EQ(peer.Packets().front(), (Bytes{0x81, 0x09, 0x04, 0x35, 0xFF}));
    EXPECT_FALSE(Line().PollTimerRunning());
}

TEST_F(SerialLineTest, SilentCameraGivesNoneAfterTenPolls)
{
    ScriptedPeer peer(pty, ScriptedPeer::Silent());
    const auto start = Clock::now();
    const CameraReply reply = Ask(*camera, VISCA_POWER_ON, "COM3:81");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.kind, Kind::NoReply);
    EXPECT_FALSE(reply.Answered());
    EXPECT_GE(Clock::now() - start, 1000ms);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "The camera COM3:81 did not answer."}));
    EXPECT_FALSE(Line().PollTimerRunning());
}

TEST_F(SerialLineTest, CompletionThreeSecondsLateIsLoggedAsTheCommandsReply)
{
    ScriptedPeer peer(pty, [](const Bytes&) {
        return std::vector<ScriptedPeer::Answer>{{0ms, {0x90, 0x41, 0xFF}}, {3000ms, {0x90, 0x51, 0xFF}}};
    });
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    EXPECT_TRUE(Line().PollTimerRunning());
    EXPECT_FALSE(log.Contains("RX: 90 51 ff "));
    EXPECT_TRUE(Logged("RX: 90 51 ff "));
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "RX: 90 41 ff ", "RX: 90 51 ff "}));
}

TEST_F(SerialLineTest, PollTimerStopsAfterItsIdleRun)
{
    ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
    ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    Line().SetIdleTicks(499); // skip most of the 30 s silence
    EXPECT_TRUE(PumpUntil([&] { return !Line().PollTimerRunning(); }, 10s));
}

TEST_F(SerialLineTest, NothingIsWrittenWithoutAColonOrAPacket)
{
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
        ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    }
    log.Clear();
    const struct { ViscaCommandId id; const char* address; } cases[] = {
        {VISCA_POWER_ON, "COM3"}, {VISCA_POWER_ON, ""}, {VISCA_INQ_NO_PACKET_00, "COM3:81"}, {0x7FFFFF, "COM3:81"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendTo(*camera, c.id, c.address), -1) << c.address;
    EXPECT_TRUE(pty.PeerDrain(100ms).empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Line().PollTimerRunning()); // untouched
}

TEST_F(SerialLineTest, NoPortGivesMinusOneSilently)
{
    MyVISCASerialPort unplugged(nullptr);
    EXPECT_EQ(SendTo(unplugged, VISCA_POWER_ON, "COM3:81"), -1);
    EXPECT_EQ(BufferStart(unplugged, 6), kPowerOn81);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SerialLineTest, WriteThatDoesNotGetOnTheLineFailsAndIsToldOnce)
{
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
        ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    }
    log.Clear();
    pty.FillLine(); // the camera stops taking bytes
    const wxString gone = "COM3: the line does not take data (the device is gone?) Camera: COM3:81";
    const CameraReply reply = Ask(*camera, VISCA_POWER_ON, "COM3:81");
    EXPECT_EQ(reply.result, -2);
    EXPECT_EQ(reply.kind, Kind::LineGone);
    // The transport's own line first, then why.
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"Fail to write.", gone}));
    EXPECT_FALSE(Line().PollTimerRunning());

    // Once a failure: later sends, this camera's and another's on the line,
    // fail at once, and the line's failure is not told again.
    MyVISCASerialPort secondCamera(port.get());
    EXPECT_EQ(secondCamera.Line(), camera->Line());
    const auto start = Clock::now();
    EXPECT_EQ(SendTo(*camera, VISCA_INQ_VERSION, "COM3:81"), -2);
    EXPECT_EQ(SendTo(secondCamera, VISCA_POWER_ON, "COM3:82"), -2);
    EXPECT_EQ(SendTo(secondCamera, VISCA_INQ_BLOCK_0, "COM3:82"), -2);
    EXPECT_LT(Clock::now() - start, 3 * 50ms + 400ms) << "no write waits for its time-out again";
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"Fail to write.", gone}));
}

// The device goes while a settings block is awaited: the read ends as the
// line's failure, told once, not as a camera that did not answer.
TEST_F(SerialLineTest, HangUpDuringABlockReadIsTheLinesFailure)
{
    wxAppConsole::GetInstance()->CallAfter([&] {
        ASSERT_FALSE(pty.PeerRead(6, 2s).empty());
        pty.HangUp();
    });
    const CameraReply reply = Ask(*camera, VISCA_INQ_BLOCK_0, "COM3:81");
    EXPECT_EQ(reply.result, -2);
    EXPECT_EQ(reply.kind, Kind::LineGone);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 19 7e 7e 00 ff ",
                                                  "COM3: the line does not take data (the device is gone?) Camera: COM3:81"}));
}

TEST_F(SerialLineTest, ErrorReplyIsTheCamerasAnswer)
{
    const struct { const char* name; ViscaCommandId id; Bytes reply; } cases[] = {
        {"syntax error", VISCA_POWER_ON, {0x90, 0x60, 0x02, 0xFF}},
        {"acknowledge, then not executable", VISCA_POWER_ON, {0x90, 0x41, 0xFF, 0x90, 0x61, 0x41, 0xFF}},
        {"inquiry refused", VISCA_INQ_WB_MODE, {0x90, 0x60, 0x02, 0xFF}},
        {"block refused", VISCA_INQ_BLOCK_2, {0x90, 0x60, 0x02, 0xFF}},
    };
    for (const auto& c : cases)
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(c.reply));
        log.Clear();
        const CameraReply reply = Ask(*camera, c.id, "COM3:81");
        EXPECT_EQ(reply.result, -1) << c.name;
        EXPECT_EQ(reply.kind, Kind::Error) << c.name;
        EXPECT_TRUE(reply.Answered()) << c.name;
        EXPECT_EQ(reply.payload, Bytes(c.reply.end() - 4, c.reply.end())) << c.name;
        const auto lines = log.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Error") << c.name;
        EXPECT_EQ(log.Matching("RX: ").size(), c.reply.size() == 4 ? 1u : 2u) << c.name;
        EXPECT_FALSE(Line().PollTimerRunning()) << c.name;
    }
}

// Bytes that only look like an error at byte 1 are no error reply: no "Error"
// line, and the exchange does not fail as refused.
TEST_F(SerialLineTest, NoiseWithAnErrorTypeByteIsNoError)
{
    const struct { const char* name; ViscaCommandId id; Bytes noise; } cases[] = {
        {"no reply address", VISCA_POWER_ON, {0x37, 0x61, 0xFF}},
        {"no reply address, longer", VISCA_INQ_VERSION, {0x12, 0x6A, 0x00, 0x44, 0xFF}},
        {"camera bits in the low nibble", VISCA_INQ_VERSION, {0x91, 0x60, 0x02, 0xFF}},
        {"longer than an error reply", VISCA_INQ_VERSION, {0x90, 0x60, 0x02, 0x02, 0x03, 0xFF}},
        {"no closing FF", VISCA_INQ_VERSION, {0x90, 0x62, 0x02, 0x02, 0x03}},
        {"before a settings block", VISCA_INQ_BLOCK_0, {0x5A, 0x65, 0xFF}},
    };
    for (const auto& c : cases)
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(c.noise));
        log.Clear();
        const CameraReply reply = Ask(*camera, c.id, "COM3:81");
        EXPECT_EQ(reply.result, 0) << c.name;
        EXPECT_EQ(reply.kind, Kind::NoReply) << c.name;
        EXPECT_FALSE(log.Contains("Error")) << c.name;
        EXPECT_FALSE(log.Matching("RX (noise): ").empty()) << c.name;
        pty.PeerDrain(50ms);
    }
}

// Each message goes to the camera whose address it carries: a request takes
// only its own camera's reply, whichever comes first; the other's is logged
// as that camera's.
TEST_F(SerialLineTest, EveryMessageGoesToTheCameraWhoseAddressItCarries)
{
    MyVISCASerialPort secondCamera(port.get());
    const struct { const char* name; ViscaCommandId id; Bytes before; Bytes own; } cases[] = {
        {"answer behind another camera's", VISCA_INQ_WB_MODE, {0xA0, 0x50, 0x03, 0xFF}, {0x90, 0x50, 0x02, 0xFF}},
        {"completion behind another camera's", VISCA_POWER_ON, {0xA0, 0x41, 0xFF, 0xA0, 0x51, 0xFF},
         {0x90, 0x41, 0xFF, 0x90, 0x51, 0xFF}},
        {"block behind another camera's", VISCA_INQ_BLOCK_0, Block(0xA0, 0x02), Block(0x90, 0x03)},
    };
    for (const auto& c : cases)
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(Joined(c.before, c.own)));
        log.Clear();
        const CameraReply reply = Ask(*camera, c.id, "COM3:81");
        EXPECT_EQ(reply.payload, Bytes(c.own.end() - std::min<size_t>(c.own.size(), c.id == VISCA_POWER_ON ? 3 : 16),
                                       c.own.end()))
            << c.name;
        EXPECT_GT(reply.result, 0) << c.name;
        EXPECT_FALSE(log.Matching("(from COM3:82)").empty()) << c.name;
        for (const wxString& line : log.Matching("RX: "))
            EXPECT_TRUE(line.StartsWith("RX: 90 ")) << c.name << ": " << line;
        pty.PeerDrain(50ms);
    }
}

// Camera 1's block read ended unanswered; its block comes inside camera 2's
// block read, ahead of camera 2's own: camera 2 takes its own, camera 1's is
// logged whole as its late reply.
TEST_F(SerialLineTest, BlockReadTakesItsOwnBlockBehindAnotherCamerasLateBlock)
{
    MyVISCASerialPort secondCamera(port.get());
    const Bytes late = Block(0x90, 0x01);
    const Bytes own = Block(0xA0, 0x00);
    ScriptedPeer peer(pty, [&](const Bytes& packet) {
        if (packet[0] == 0x81)
            return std::vector<ScriptedPeer::Answer>{};
        return std::vector<ScriptedPeer::Answer>{{0ms, Joined(late, own)}};
    });
    EXPECT_EQ(Ask(*camera, VISCA_INQ_BLOCK_0, "COM3:81").kind, Kind::NoReply);
    log.Clear();
    const CameraReply reply = Ask(secondCamera, VISCA_INQ_BLOCK_0, "COM3:82");
    EXPECT_EQ(reply.kind, Kind::Answer);
    EXPECT_EQ(reply.payload, own);
    const wxString lateLine = FormatTrafficLine("RX (late): ", late.data(), 16, "(a late reply from COM3:81)").Text();
    EXPECT_TRUE(log.Contains(lateLine)) << log.Lines().size();
    EXPECT_TRUE(log.Matching("RX (noise)").empty());
}

// A late reply is labelled late and named by its camera, also when the poll
// timer running for another camera of the line reads it.
TEST_F(SerialLineTest, LateReplyReadByThePollTimerIsLabelledLate)
{
    MyVISCASerialPort secondCamera(port.get());
    ScriptedPeer peer(pty, [](const Bytes& packet) {
        if (packet[0] == 0x81)
            return std::vector<ScriptedPeer::Answer>{};
        return std::vector<ScriptedPeer::Answer>{{0ms, {0xA0, 0x41, 0xFF, 0xA0, 0x51, 0xFF}}};
    });
    ASSERT_EQ(SendTo(secondCamera, VISCA_POWER_ON, "COM3:82"), 3);
    ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 0);
    ASSERT_TRUE(Line().PollTimerRunning());
    log.Clear();
    pty.PeerWrite({0x90, 0x41, 0xFF, 0x90, 0x51, 0xFF});
    EXPECT_TRUE(Logged("RX (late): 90 51 ff (a late reply from COM3:81)"));
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"RX (late): 90 41 ff (a late reply from COM3:81)",
                                                  "RX (late): 90 51 ff (a late reply from COM3:81)"}));
}

// The poll timer puts a message cut between two reads together again and
// logs noise as noise, within the budget.
TEST_F(SerialLineTest, PollTimerJoinsACutReplyAndLogsNoiseAsNoise)
{
    const Bytes noise{0x37, 0x12, 0xFF, 0x00, 0x9A, 0xFF, 0x81, 0x01, 0xFF};
    ScriptedPeer peer(pty, [&](const Bytes&) {
        // After the send's own reply read (about 1 s of polls) has ended.
        return std::vector<ScriptedPeer::Answer>{{0ms, {0x90, 0x41, 0xFF}}, {1500ms, noise},
                                                 {1700ms, {0x90, 0x51}}, {1800ms, {0xFF}}};
    });
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    ASSERT_TRUE(Line().PollTimerRunning());
    EXPECT_TRUE(Logged("RX: 90 51 ff "));
    EXPECT_EQ(log.Matching("RX: "), (std::vector<wxString>{"RX: 90 41 ff ", "RX: 90 51 ff "}));
    EXPECT_EQ(log.Matching("RX (noise): "),
              (std::vector<wxString>{"RX (noise): 37 12 ff ", "RX (noise): 00 9a ff ", "RX (noise): 81 01 ff "}));
}

// The counts of what the budget left out, from all its lines: at most one
// count line a second.
long Accounted(const RecordingLog& log, const wxString& fragment, size_t* countLines)
{
    long count = static_cast<long>(log.Matching(fragment).size());
    const auto lines = log.Matching(" more replies left out of the log.");
    for (const wxString& line : lines)
    {
        long leftOut = 0;
        EXPECT_TRUE(line.StartsWith("COM3: ") && line.AfterFirst(' ').BeforeFirst(' ').ToLong(&leftOut)) << line;
        count += leftOut;
    }
    *countLines = lines.size();
    return count;
}

// A line that babbles a reply-shaped 90 50 FF after a command: a few of them
// are logged a second, the rest told as one count line a second, so the log
// grows by a few lines a second and every message is still accounted for.
TEST_F(SerialLineTest, BabbleIsBoundedWithOneCountLineASecond)
{
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
        ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    }
    ASSERT_TRUE(Line().PollTimerRunning());
    log.Clear();
    constexpr int kChunks = 300, kPerChunk = 2; // 200 messages a second for 3 s
    std::thread babble([&] {
        for (int i = 0; i < kChunks; ++i)
        {
            pty.PeerWrite({0x90, 0x50, 0xFF, 0x90, 0x50, 0xFF});
            std::this_thread::sleep_for(10ms);
        }
    });
    const auto start = Clock::now();
    size_t countLines = 0;
    const wxString babbled = "RX (unasked): 90 50 ff (from COM3:81)";
    PumpUntil([&] { return Accounted(log, babbled, &countLines) >= kChunks * kPerChunk; }, 15s);
    babble.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(Accounted(log, babbled, &countLines), kChunks * kPerChunk);
    EXPECT_LE(static_cast<double>(log.Lines().size()),
              LineBudget::kBurstLines + (LineBudget::kLinesPerSecond + 1) * (seconds + 1))
        << seconds;
    EXPECT_GE(countLines, 2u);
    EXPECT_LE(static_cast<double>(countLines), seconds + 1) << seconds;
}

// Commands one after another on a babbling line: every command's reply is
// logged; only the babble is bounded, with one count line a second however
// many commands go out.
TEST_F(SerialLineTest, RepliesToCommandsAreLoggedBesideBoundedBabble)
{
    ScriptedPeer peer(pty, [](const Bytes&) { return std::vector<ScriptedPeer::Answer>{{0ms, kAckAndCompletion}}; });
    std::atomic<bool> babbling{true};
    std::thread babble([&] {
        while (babbling)
        {
            pty.PeerWrite({0xA0, 0x50, 0xFF, 0xA0, 0x50, 0xFF});
            std::this_thread::sleep_for(10ms);
        }
    });
    const auto start = Clock::now();
    int sends = 0;
    while (Clock::now() - start < 2500ms)
    {
        EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
        ++sends;
    }
    babbling = false;
    babble.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(log.Matching("TX: ").size(), static_cast<size_t>(sends));
    EXPECT_EQ(log.Matching("RX: 90 41 ff ").size(), static_cast<size_t>(sends));
    EXPECT_EQ(log.Matching("RX: 90 51 ff ").size(), static_cast<size_t>(sends));
    EXPECT_LE(static_cast<double>(log.Matching("(from COM3:82)").size()),
              LineBudget::kBurstLines + LineBudget::kLinesPerSecond * seconds + 1)
        << sends << " sends in " << seconds << " s";
    const size_t countLines = log.Matching(" more replies left out of the log.").size();
    EXPECT_GE(countLines, 1u);
    EXPECT_LE(static_cast<double>(countLines), seconds + 1) << sends << " sends in " << seconds << " s";
}

// A long run of commands on a quiet line: every reply stays in the log.
TEST_F(SerialLineTest, EveryReplyOfALongRunOfCommandsIsLogged)
{
    ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
    constexpr int kCommands = 2 * LineBudget::kBurstLines;
    for (int i = 0; i < kCommands; ++i)
        ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    EXPECT_EQ(log.Matching("RX: ").size(), static_cast<size_t>(2 * kCommands));
    EXPECT_TRUE(log.Matching("left out").empty());
}

// The line goes with the last transport on it: a camera made afresh on the
// port gets a new line with a fresh budget.
TEST_F(SerialLineTest, ALineGoesWithItsLastTransport)
{
    {
        // More messages than the budget takes at once, waiting before a command.
        ScriptedPeer peer(pty, ScriptedPeer::Silent());
        for (int i = 0; i < LineBudget::kBurstLines; ++i)
            pty.PeerWrite({0x90, 0x50, 0xFF, 0x90, 0x50, 0xFF});
        ASSERT_TRUE(WaitFor([&] { return port->BytesWaiting() >= 6 * LineBudget::kBurstLines; }));
        SendTo(*camera, VISCA_INQ_WB_MODE, "COM3:81");
        ASSERT_EQ(log.Matching("RX (unasked): 90 50 ff ").size(), static_cast<size_t>(LineBudget::kBurstLines));
    }
    camera.reset();
    camera.reset(new MyVISCASerialPort(port.get()));
    ScriptedPeer peer(pty, ScriptedPeer::Always({0xA0, 0x50, 0xFF, 0xA0, 0x50, 0xFF, 0x90, 0x41, 0xFF, 0x90, 0x51, 0xFF}));
    log.Clear();
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "RX (unasked): a0 50 ff (from COM3:82)",
                                                  "RX (unasked): a0 50 ff (from COM3:82)", "RX: 90 41 ff ",
                                                  "RX: 90 51 ff "}));
}

TEST_F(SerialLineTest, InquiryPassesOverItsCamerasEarlierMessages)
{
    const struct { const char* name; ViscaCommandId id; Bytes before; Bytes reply; } cases[] = {
        {"acknowledge before an answer", VISCA_INQ_WB_MODE, {0x90, 0x41, 0xFF}, {0x90, 0x50, 0x02, 0xFF}},
        {"late completion before a block", VISCA_INQ_BLOCK_0, {0x90, 0x51, 0xFF}, Block(0x90, 0x04)},
    };
    for (const auto& c : cases)
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(Joined(c.before, c.reply)));
        log.Clear();
        const CameraReply reply = Ask(*camera, c.id, "COM3:81");
        ASSERT_EQ(reply.result, static_cast<int>(c.reply.size())) << c.name;
        EXPECT_EQ(reply.payload, c.reply) << c.name;
        EXPECT_EQ(log.Matching("RX").size(), 2u) << c.name;
    }
}

// A preset recall or pan-tilt stop from a handler that runs in a send's yield
// (the sender lets them through its guard) only writes: the waiting send
// reads, and the nested command's replies are logged as its replies.
TEST_F(SerialLineTest, SendInsideAnotherSendsWaitOnlyWrites)
{
    ScriptedPeer peer(pty, [](const Bytes& packet) {
        const unsigned char h = ReplyHeader(packet);
        const unsigned char socket = packet[3] == 0x3F ? 2 : 1; // the recall answers on socket 2
        return std::vector<ScriptedPeer::Answer>{
            {0ms, {h, static_cast<unsigned char>(0x40 | socket), 0xFF, h, static_cast<unsigned char>(0x50 | socket), 0xFF}}};
    });
    MyVISCASerialPort secondCamera(port.get());
    const struct { const char* name; MyVISCASerialPort* nested; const char* address; ViscaCommandId id; unsigned char h; } cases[] = {
        {"same camera", camera.get(), "COM3:81", VISCA_PRESET_RCL, 0x90},
        {"other camera on the line", &secondCamera, "COM3:82", VISCA_PRESET_RCL, 0xA0},
        {"pan-tilt stop", &secondCamera, "COM3:82", VISCA_PT_STOP, 0xA0},
    };
    size_t packets = 0;
    for (const auto& c : cases)
    {
        log.Clear();
        int nestedResult = 99;
        wxAppConsole::GetInstance()->CallAfter([&] {
            // The first send's reply is on the line before the nested send starts.
            EXPECT_TRUE(WaitFor([&] { return port->BytesWaiting() >= 6; }));
            nestedResult = SendTo(*c.nested, c.id, c.address, 4);
        });
        EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3) << c.name;
        EXPECT_EQ(nestedResult, 0) << c.name;
        packets += 2;
        ASSERT_TRUE(peer.WaitForPackets(packets, 10s));
        EXPECT_EQ(peer.Packets()[packets - 2], kPowerOn81) << c.name;
        EXPECT_EQ(peer.Packets()[packets - 1][0], c.h == 0x90 ? 0x81 : 0x82) << c.name;
        EXPECT_EQ(log.Lines()[0], "TX: 81 01 04 00 02 ff ") << c.name;
        EXPECT_EQ(log.Lines()[2], "RX: 90 41 ff ") << c.name;
        EXPECT_EQ(log.Lines()[3], "RX: 90 51 ff ") << c.name;
        const int socket = c.id == VISCA_PRESET_RCL ? 2 : 1;
        EXPECT_TRUE(Logged(wxString::Format("RX: %02x 4%d ff ", c.h, socket))) << c.name;
        EXPECT_TRUE(Logged(wxString::Format("RX: %02x 5%d ff ", c.h, socket))) << c.name;
    }
}

// A poll tick in the middle of a send leaves that send's reply alone.
TEST_F(SerialLineTest, PollTickInsideASendLeavesItsReply)
{
    ScriptedPeer peer(pty, AnswerAsItsCamera);
    ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    ASSERT_TRUE(Line().PollTimerRunning());
    log.Clear();
    MyVISCASerialPort secondCamera(port.get());
    wxAppConsole::GetInstance()->CallAfter([&] {
        EXPECT_TRUE(WaitFor([&] { return port->BytesWaiting() >= 4; }));
        wxTimer anyTimer;
        wxTimerEvent tick(anyTimer);
        Line().OnPollTimer(tick);
    });
    const CameraReply reply = Ask(secondCamera, VISCA_INQ_WB_MODE, "COM3:82");
    EXPECT_EQ(reply.payload, (Bytes{0xA0, 0x50, 0x02, 0xFF}));
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 82 09 04 35 ff ", "RX: a0 50 02 ff "}));
}

// Answers to a command sent in an inquiry's yield (another camera's stop, the
// same camera's recall) come last in the read: they are logged, but the
// inquiry's reply is its own camera's answer.
TEST_F(SerialLineTest, InquiryTakesItsOwnCamerasAnswerNotOneThatCameLater)
{
    ScriptedPeer peer(pty, AnswerAsItsCamera);
    MyVISCASerialPort secondCamera(port.get());
    const struct { const char* name; MyVISCASerialPort* nested; const char* address; ViscaCommandId id; const char* last; } cases[] = {
        {"other camera's stop", &secondCamera, "COM3:82", VISCA_PT_STOP, "RX: a0 51 ff "},
        {"same camera's recall", camera.get(), "COM3:81", VISCA_PRESET_RCL, "RX: 90 51 ff "},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        wxAppConsole::GetInstance()->CallAfter([&] {
            EXPECT_TRUE(WaitFor([&] { return port->BytesWaiting() >= 4; }));
            EXPECT_EQ(SendTo(*c.nested, c.id, c.address), 0) << c.name;
            EXPECT_TRUE(WaitFor([&] { return port->BytesWaiting() >= 10; }));
        });
        const CameraReply reply = Ask(*camera, VISCA_INQ_WB_MODE, "COM3:81");
        EXPECT_EQ(reply.payload, (Bytes{0x90, 0x50, 0x02, 0xFF})) << c.name;
        EXPECT_TRUE(Logged(c.last)) << c.name;
    }
}
