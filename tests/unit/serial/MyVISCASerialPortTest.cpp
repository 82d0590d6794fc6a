#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <wx/app.h>

#include "Camera/LineBudget.h"
#include "Camera/MyVISCASerialPort.h"
#include "support/ConsoleLoop.h"
#include "Platform/Serial/SerialPort.h"
#include "support/serial/PtyPair.h"
#include "ScriptedPeer.h"
#include "support/RecordingLog.h"

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr int kCom = 3;
const Bytes kPowerOn81{0x81, 0x01, 0x04, 0x00, 0x02, 0xFF};
const Bytes kAckAndCompletion{0x90, 0x41, 0xFF, 0x90, 0x51, 0xFF};

int SendTo(MyVISCASerialPort& camera, ViscaCommandId id, const wxString& address, signed char p1 = 0)
{
    return camera.Send(id, address, 52381, p1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

Bytes BufferStart(const MyVISCASerialPort& camera, int length)
{
    return Bytes(camera.m_buffer, camera.m_buffer + length);
}

bool BufferClear(const MyVISCASerialPort& camera)
{
    return BufferStart(camera, MyVISCA::BUFFER_SIZE) == Bytes(MyVISCA::BUFFER_SIZE, 0);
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

struct SerialTransportTest : ::testing::Test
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

    bool Logged(const wxString& line)
    {
        return PumpUntil([&] { return log.Contains(line); }, 5s);
    }
};
} // namespace

TEST_F(SerialTransportTest, AddressByteIsTheHexTextAfterTheColon)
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

TEST_F(SerialTransportTest, AcknowledgeAndCompletionInOneBurst)
{
    ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "RX: 90 41 ff ", "RX: 90 51 ff "}));
    EXPECT_TRUE(BufferClear(*camera));
    EXPECT_TRUE(camera->m_pTimer->IsRunning());
    EXPECT_EQ(camera->m_pTimer->GetId(), ID_SERIAL_POLL_TIMER);
    EXPECT_EQ(camera->m_pTimer->GetInterval(), 60);
}

TEST_F(SerialTransportTest, InquiryReplyStaysAtByteZeroForGetPayload)
{
    ScriptedPeer peer(pty, ScriptedPeer::Always({0x90, 0x50, 0x02, 0xFF}));
    const int r = SendTo(*camera, VISCA_INQ_WB_MODE, "COM3:81");
    ASSERT_EQ(r, 4);
    EXPECT_EQ(peer.Packets().front(), (Bytes{0x81, 0x09, 0x04, 0x35, 0xFF}));
    EXPECT_EQ(BufferStart(*camera, 4), (Bytes{0x90, 0x50, 0x02, 0xFF}));
    EXPECT_FALSE(camera->m_pTimer->IsRunning());
    int length = -1;
    EXPECT_EQ(camera->GetPayload(camera->m_buffer, r, &length), camera->m_buffer);
    EXPECT_EQ(length, 4);
}

TEST_F(SerialTransportTest, SilentCameraGivesZeroAfterTenPolls)
{
    ScriptedPeer peer(pty, ScriptedPeer::Silent());
    const auto start = Clock::now();
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 0);
    EXPECT_GE(Clock::now() - start, 1000ms);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "The camera COM3:81 did not answer."}));
    EXPECT_FALSE(camera->m_pTimer->IsRunning());
}

TEST_F(SerialTransportTest, AcknowledgeAloneKeepsPollingForTheCompletion)
{
    ScriptedPeer peer(pty, [](const Bytes&) {
        return std::vector<ScriptedPeer::Answer>{{0ms, {0x90, 0x41, 0xFF}}, {250ms, {0x90, 0x51, 0xFF}}};
    });
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "RX: 90 41 ff ", "RX: 90 51 ff "}));
    EXPECT_TRUE(camera->m_pTimer->IsRunning());
}

TEST_F(SerialTransportTest, CompletionThreeSecondsLateIsLoggedByThePollTimer)
{
    ScriptedPeer peer(pty, [](const Bytes&) {
        return std::vector<ScriptedPeer::Answer>{{0ms, {0x90, 0x41, 0xFF}}, {3000ms, {0x90, 0x51, 0xFF}}};
    });
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    EXPECT_TRUE(camera->m_pTimer->IsRunning());
    EXPECT_FALSE(log.Contains("RX: 90 51 ff "));
    EXPECT_TRUE(Logged("RX: 90 51 ff "));
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "RX: 90 41 ff ", "RX: 90 51 ff "}));
}

TEST_F(SerialTransportTest, PollTimerStopsAfterItsIdleRun)
{
    ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
    ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    camera->m_idleTicks = 499; // skip most of the 30 s silence
    EXPECT_TRUE(PumpUntil([&] { return !camera->m_pTimer->IsRunning(); }, 10s));
    EXPECT_EQ(camera->m_idleTicks, 0);
}

TEST_F(SerialTransportTest, NothingIsWrittenWithoutAColonOrAPacket)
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
    EXPECT_TRUE(camera->m_pTimer->IsRunning()); // untouched
}

TEST_F(SerialTransportTest, NoPortGivesMinusOneSilently)
{
    MyVISCASerialPort unplugged(nullptr);
    EXPECT_EQ(SendTo(unplugged, VISCA_POWER_ON, "COM3:81"), -1);
    EXPECT_EQ(BufferStart(unplugged, 6), kPowerOn81);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SerialTransportTest, WriteThatDoesNotGetOnTheLineFails)
{
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
        ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    }
    log.Clear();
    pty.FillLine(); // the camera stops taking bytes
    const wxString gone = "COM3: the line does not take data (the device is gone?) Camera: COM3:81";
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), -2);
    // The transport's own line first, then why.
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"Fail to write.", gone}));
    EXPECT_FALSE(camera->m_pTimer->IsRunning());
    EXPECT_EQ(BufferStart(*camera, 6), kPowerOn81);

    // Once a failure: later sends, this camera's and another's on the line, fail
    // at once; each camera says so the first time.
    MyVISCASerialPort secondCamera(port.get());
    const auto start = Clock::now();
    EXPECT_EQ(SendTo(*camera, VISCA_INQ_VERSION, "COM3:81"), -2);
    EXPECT_EQ(SendTo(secondCamera, VISCA_POWER_ON, "COM3:82"), -2);
    EXPECT_EQ(SendTo(secondCamera, VISCA_INQ_BLOCK_0, "COM3:82"), -2);
    EXPECT_LT(Clock::now() - start, 3 * 50ms + 400ms) << "no write waits for its time-out again";
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"Fail to write.", gone, "Fail to write.",
                                                  "COM3: the line does not take data (the device is gone?) Camera: COM3:82"}));
}

TEST_F(SerialTransportTest, PollTimerLogsLateRepliesAndDropsNoise)
{
    // The acknowledge at once; then noise, a completion cut in two by a pause
    // between its bytes, more noise and a reply-like run without its FF.
    const Bytes noise{0x37, 0x12, 0xFF, 0x00, 0x9A, 0xFF, 0x81, 0x01, 0xFF, 0x90, 0x41, 0x41, 0x41};
    ScriptedPeer peer(pty, [&](const Bytes&) {
        // After the send's own reply read (about 1 s of polls) has ended.
        return std::vector<ScriptedPeer::Answer>{{0ms, {0x90, 0x41, 0xFF}}, {1500ms, noise},
                                                 {1700ms, {0x90, 0x51}}, {1800ms, {0xFF}},
                                                 {2000ms, noise}, {2100ms, Bytes(40, 0x5A)}};
    });
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    ASSERT_TRUE(camera->m_pTimer->IsRunning());
    EXPECT_TRUE(PumpUntil([&] { return peer.AnswersWritten() && camera->m_hPort->BytesWaiting() == 0; }, 10s));
    PumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "RX: 90 41 ff ", "RX: 90 51 ff "}));
    // Ticks that found only noise count towards the timer's idle stop.
    EXPECT_GT(camera->m_idleTicks, 10);
}

// A line that babbles a reply-shaped 90 50 FF after a command: the poll timer
// logs a few of them a second and tells the rest as counts, so the log grows
// by a few lines a second and every message is still accounted for.
TEST_F(SerialTransportTest, BabbleAfterACommandIsLoggedAFewLinesASecond)
{
    camera->m_address = "COM3:81";
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
        ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    }
    ASSERT_TRUE(camera->m_pTimer->IsRunning());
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
    const auto accounted = [&] {
        long count = static_cast<long>(log.Matching("RX: 90 50 ff").size());
        for (const wxString& line : log.Matching(" more replies left out of the log."))
        {
            long leftOut = 0;
            EXPECT_TRUE(line.StartsWith("COM3: ") && line.AfterFirst(' ').BeforeFirst(' ').ToLong(&leftOut)) << line;
            count += leftOut;
        }
        return count;
    };
    PumpUntil([&] { return accounted() >= kChunks * kPerChunk; }, 15s);
    babble.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(accounted(), kChunks * kPerChunk);
    EXPECT_LE(static_cast<double>(log.Lines().size()),
              LineBudget::kBurstLines + (LineBudget::kLinesPerSecond + 1) * (seconds + 1))
        << seconds;
    EXPECT_GE(log.Matching(" more replies left out of the log.").size(), 2u);
}

// Babble read by the exchanges themselves, one command after another, is
// logged through the same budget as the poll timer's reads.
TEST_F(SerialTransportTest, BabbleReadInsideExchangesIsLoggedAFewLinesASecond)
{
    camera->m_address = "COM3:81";
    std::atomic<bool> babbling{true};
    std::thread babble([&] {
        while (babbling)
        {
            pty.PeerWrite({0x90, 0x50, 0xFF, 0x90, 0x50, 0xFF});
            std::this_thread::sleep_for(10ms);
        }
    });
    const auto start = Clock::now();
    int sends = 0;
    while (Clock::now() - start < 1500ms)
    {
        SendTo(*camera, VISCA_INQ_WB_MODE, "COM3:81");
        ++sends;
    }
    babbling = false;
    babble.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const size_t received = log.Matching("RX").size();
    EXPECT_EQ(log.Matching("TX: ").size(), static_cast<size_t>(sends));
    EXPECT_LE(static_cast<double>(received), LineBudget::kBurstLines + LineBudget::kLinesPerSecond * seconds + 1)
        << sends << " sends in " << seconds << " s";
    EXPECT_FALSE(log.Matching(" more replies left out of the log.").empty());
}

// The budget of a line goes with the last transport on it: a camera made
// afresh on the port logs its replies again.
TEST_F(SerialTransportTest, ALinesBudgetGoesWithItsLastTransport)
{
    {
        // More messages than the budget takes at once, waiting before a command.
        ScriptedPeer peer(pty, ScriptedPeer::Silent());
        for (int i = 0; i < LineBudget::kBurstLines; ++i)
            pty.PeerWrite({0x90, 0x50, 0xFF, 0x90, 0x50, 0xFF});
        ASSERT_TRUE(WaitFor([&] { return port->BytesWaiting() >= 6 * LineBudget::kBurstLines; }));
        SendTo(*camera, VISCA_INQ_WB_MODE, "COM3:81");
        ASSERT_EQ(log.Matching("RX (late): 90 50 ff ").size(), static_cast<size_t>(LineBudget::kBurstLines));
    }
    camera.reset();
    camera.reset(new MyVISCASerialPort(port.get()));
    ScriptedPeer peer(pty, ScriptedPeer::Always(kAckAndCompletion));
    log.Clear();
    EXPECT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 81 01 04 00 02 ff ", "RX: 90 41 ff ", "RX: 90 51 ff "}));
}

TEST_F(SerialTransportTest, LastOfSeveralMessagesInOneReadIsGivenFromByteZero)
{
    Bytes block{0x90, 0x50};
    for (unsigned char i = 1; i <= 13; ++i)
        block.push_back(i);
    block.push_back(0xFF);
    const struct { const char* name; ViscaCommandId id; Bytes before; Bytes reply; } cases[] = {
        {"acknowledge before an answer", VISCA_INQ_WB_MODE, {0x90, 0x41, 0xFF}, {0x90, 0x50, 0x02, 0xFF}},
        {"late completion before a block", VISCA_INQ_BLOCK_0, {0x90, 0x51, 0xFF}, block},
    };
    for (const auto& c : cases)
    {
        Bytes burst = c.before;
        burst.insert(burst.end(), c.reply.begin(), c.reply.end());
        ScriptedPeer peer(pty, ScriptedPeer::Always(burst));
        log.Clear();
        const int r = SendTo(*camera, c.id, "COM3:81");
        ASSERT_EQ(r, static_cast<int>(c.reply.size())) << c.name;
        EXPECT_EQ(BufferStart(*camera, r), c.reply) << c.name;
        EXPECT_EQ(log.Matching("RX: ").size(), 2u) << c.name;
    }
}

TEST_F(SerialTransportTest, ErrorReplyFails)
{
    const struct { const char* name; ViscaCommandId id; Bytes reply; } cases[] = {
        {"syntax error", VISCA_POWER_ON, {0x90, 0x60, 0x02, 0xFF}},
        {"acknowledge, then not executable", VISCA_POWER_ON, {0x90, 0x41, 0xFF, 0x90, 0x61, 0x41, 0xFF}},
        {"inquiry refused", VISCA_INQ_WB_MODE, {0x90, 0x60, 0x02, 0xFF}},
    };
    for (const auto& c : cases)
    {
        ScriptedPeer peer(pty, ScriptedPeer::Always(c.reply));
        log.Clear();
        EXPECT_EQ(SendTo(*camera, c.id, "COM3:81"), -1) << c.name;
        const auto lines = log.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Error") << c.name;
        EXPECT_EQ(log.Matching("RX: ").size(), c.reply.size() == 4 ? 1u : 2u) << c.name;
        EXPECT_FALSE(camera->m_pTimer->IsRunning()) << c.name;
    }
}

// Bytes that only look like an error at byte 1 are no error reply: no "Error"
// line, and the exchange does not fail as refused.
TEST_F(SerialTransportTest, NoiseWithAnErrorTypeByteIsNoError)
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
        EXPECT_GE(SendTo(*camera, c.id, "COM3:81"), 0) << c.name;
        EXPECT_FALSE(log.Contains("Error")) << c.name;
        EXPECT_FALSE(log.Matching("RX: ").empty()) << c.name;
        pty.PeerDrain(50ms);
    }
}

// A preset recall or pan-tilt stop from a handler that runs in a send's yield
// (the sender lets them through its guard) only writes: the reply is the waiting send's.
TEST_F(SerialTransportTest, SendInsideAnotherSendsWaitOnlyWrites)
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
        // The nested command's own answer reaches the log through the first camera's reads.
        const wxString nestedAck = wxString::Format("%02x 4%d ff ", c.h, c.id == VISCA_PRESET_RCL ? 2 : 1);
        EXPECT_TRUE(PumpUntil([&] { return !log.Matching(nestedAck).empty(); }, 10s)) << c.name;
        if (c.nested != camera.get())
        {
            EXPECT_FALSE(c.nested->m_pTimer->IsRunning()) << c.name;
        }
    }
}

// Another camera's poll tick in the middle of a send on the same line leaves
// that send's reply alone.
TEST_F(SerialTransportTest, OtherCamerasPollTickLeavesAWaitingReply)
{
    ScriptedPeer peer(pty, AnswerAsItsCamera);
    ASSERT_EQ(SendTo(*camera, VISCA_POWER_ON, "COM3:81"), 3);
    ASSERT_TRUE(camera->m_pTimer->IsRunning());
    log.Clear();
    MyVISCASerialPort secondCamera(port.get());
    wxAppConsole::GetInstance()->CallAfter([&] {
        EXPECT_TRUE(WaitFor([&] { return port->BytesWaiting() >= 4; }));
        wxTimerEvent tick(*camera->m_pTimer);
        camera->ProcessEvent(tick);
    });
    ASSERT_EQ(SendTo(secondCamera, VISCA_INQ_WB_MODE, "COM3:82"), 4);
    EXPECT_EQ(BufferStart(secondCamera, 4), (Bytes{0xA0, 0x50, 0x02, 0xFF}));
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"TX: 82 09 04 35 ff ", "RX: a0 50 02 ff "}));
}

// Answers to a command sent in an inquiry's yield (another camera's stop, the
// same camera's recall) come last in the read: they are logged, but the
// inquiry's reply is its own camera's answer.
TEST_F(SerialTransportTest, InquiryTakesItsOwnCamerasAnswerNotOneThatCameLater)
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
        ASSERT_EQ(SendTo(*camera, VISCA_INQ_WB_MODE, "COM3:81"), 4) << c.name;
        EXPECT_EQ(BufferStart(*camera, 4), (Bytes{0x90, 0x50, 0x02, 0xFF})) << c.name;
        EXPECT_TRUE(log.Contains(c.last)) << c.name;
    }
}
