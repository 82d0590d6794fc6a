// The command sender against the camera simulator on loopback: the datagram it
// sends, how it reads replies, what it logs and returns, and the guard that
// keeps a second command out while the event loop runs inside a wait.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <memory>
#include <thread>

#include <wx/evtloop.h>

#include "CamsimProcess.h"
#include "Camera/CameraControl.h"
#include "Camera/MyVISCAoverIP.h"
#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "support/ConsoleLoop.h"
#include "CoreTestSupport.h"
#include "SimCameraSource.h"
#include "UdpTestPeer.h"
#include "support/RecordingLog.h"

using namespace veldran::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{
// The port in the address is not where datagrams go.
const wxString kCameraAddress = "127.0.0.1:9999";

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}



class Sender : public ::testing::Test
{
protected:
    // A simulated camera that answers at the camera control's listening port.
    void Start(CamsimConfig config = {})
    {
        config.replyToSource = false;
        std::string error;
        m_cam = CamsimProcess::Start(config, &error);
        ASSERT_TRUE(m_cam) << error;
        m_control = std::make_unique<CameraControl>(0, m_cam->UdpPort());
        ASSERT_NE(m_control->ListeningPort(), 0);
        ASSERT_EQ(ReplyToTable(*m_cam, *m_control), "");
        m_transport.m_type = CAMERA_TYPE_IP;
        m_log.Clear();
    }

    int Send(int id)
    {
        return m_control->SendCommand(&m_transport, id, kCameraAddress, VISCA_UDP_PORT);
    }

    bool LogShows(const wxString& line)
    {
        return PumpUntil([&] { return m_log.Contains(line); }, 3s);
    }

    RecordingLog m_log;
    std::unique_ptr<CamsimProcess> m_cam;
    std::unique_ptr<CameraControl> m_control;
    MyVISCAoverIP m_transport;
};

TEST_F(Sender, PowerOnGoesToTheCameraPortWhateverTheAddressSays)
{
    Start();
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    ASSERT_GE(m_log.Lines().size(), 2u);
    EXPECT_EQ(m_log.Lines()[0], "[0] TX: 01 00 00 06 00 00 00 05 81 01 04 00 02 ff ");
    EXPECT_EQ(m_log.Lines()[1], "[1] RX: 01 11 00 03 00 00 00 05 90 41 ff ");
    EXPECT_EQ(g_viscaSequence, 6);
    const auto rx = Received(*m_cam);
    ASSERT_EQ(rx.size(), 1u);
    EXPECT_EQ(HexText(rx[0].bytes), "01 00 00 06 00 00 00 05 81 01 04 00 02 ff");
    EXPECT_EQ(rx[0].local, "127.0.0.1:" + std::to_string(m_cam->UdpPort()));
}

TEST_F(Sender, AcknowledgeEndsTheExchangeAndTheCompletionIsLoggedAsItsCompletion)
{
    Start();
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    EXPECT_TRUE(m_control->CommandInFlight() == false);
    EXPECT_TRUE(LogShows("[2] RX: 01 11 00 03 00 00 00 05 90 51 ff (the completion from 127.0.0.1)"));
    EXPECT_EQ(m_log.Lines().size(), 3u);
}

// The completion of a command whose acknowledge ended its exchange comes in
// while the next exchange waits: it is that command's completion, not a
// stranger's datagram.
TEST_F(Sender, ACompletionDuringTheNextExchangeIsToldAsTheCompletionOfItsCommand)
{
    CamsimConfig config;
    config.faults = {"delay=600 match=09"};
    Start(config);
    ASSERT_EQ(m_cam->MustControl("set completion-delay 250"), "");
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    EXPECT_GT(Send(VISCA_INQ_ZOOM_POSITION), 0);
    EXPECT_EQ(m_log.Matching("01 11 00 03 00 00 00 05 90 51 ff (the completion from 127.0.0.1)").size(), 1u);
    EXPECT_TRUE(m_log.Matching("Dropped a datagram").empty());
}

// A row of commands as an apply sends them: each completion is logged as
// the completion of its command, with its sender, none as a late reply.
TEST_F(Sender, EachCompletionOfARowOfCommandsIsLoggedAsItsCommands)
{
    Start();
    ASSERT_EQ(m_cam->MustControl("set completion-delay 40"), "");
    g_viscaSequence = 5;
    const int ids[] = {VISCA_POWER_ON, VISCA_POWER_OFF, VISCA_POWER_ON, VISCA_POWER_OFF, VISCA_POWER_ON};
    for (int id : ids)
        EXPECT_EQ(Send(id), 11);
    for (int sequence = 5; sequence < 10; ++sequence)
        EXPECT_TRUE(LogShows(wxString::Format("[2] RX: 01 11 00 03 00 00 00 %02x 90 51 ff (the completion from 127.0.0.1)",
                                              sequence)))
            << sequence;
    EXPECT_EQ(m_log.Matching("[2] RX: ").size(), 5u);
    EXPECT_TRUE(m_log.Matching("late").empty());
}

// Each log line as it is queued, with the time it was: the colour log
// stamps it then, to the second.
class TimedLog : public LogTarget
{
public:
    TimedLog() { SetLogTarget(this); }
    ~TimedLog() override { SetLogTarget(nullptr); }
    void QueueLogText(const wxString& text) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.emplace_back(text, CamsimNowUs());
    }
    // When the first line holding the fragment came; -1 when none did.
    int64_t When(const wxString& fragment) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& [text, when] : m_lines)
            if (text.Contains(fragment))
                return when;
        return -1;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::pair<wxString, int64_t>> m_lines;
};

// Two quick commands: the second completion is logged when it comes, not
// when some later exchange reads the socket.
TEST_F(Sender, TwoQuickCompletionsAreEachLoggedWhenTheyCome)
{
    Start();
    ASSERT_EQ(m_cam->MustControl("set completion-delay 300"), "");
    TimedLog timed;
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    EXPECT_EQ(Send(VISCA_POWER_OFF), 11);
    const wxString first = "[2] RX: 01 11 00 03 00 00 00 05 90 51 ff (the completion from 127.0.0.1)";
    const wxString second = "[2] RX: 01 11 00 03 00 00 00 06 90 51 ff (the completion from 127.0.0.1)";
    ASSERT_TRUE(PumpUntil([&] { return timed.When(first) >= 0 && timed.When(second) >= 0; }, 5s));
    // The simulator logs a datagram after sending it: the program may have it first.
    std::vector<int64_t> sent;
    m_cam->WaitForLog([&](const auto& log) {
        sent.clear();
        for (const CamsimLogRecord& record : log)
            if (record.dir == "tx" && record.kind == "completion")
                sent.push_back(record.tUs);
        return sent.size() >= 2;
    }, 5000);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_LT(std::llabs(timed.When(first) - sent[0]), 100000) << "microseconds after it was sent";
    EXPECT_LT(std::llabs(timed.When(second) - sent[1]), 100000) << "microseconds after it was sent";
}

TEST_F(Sender, CompletionFirstLetsTheSecondDatagramDecide)
{
    CamsimConfig config;
    config.faults = {"completion-first count=1"};
    Start(config);
    g_viscaSequence = 7;
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{
                                 "[0] TX: 01 00 00 06 00 00 00 07 81 01 04 00 02 ff ",
                                 "[1] RX: 01 11 00 03 00 00 00 07 90 51 ff ",
                                 "[1] RX: 01 11 00 03 00 00 00 07 90 41 ff ",
                             }));
    EXPECT_EQ(g_viscaSequence, 8);
}

TEST_F(Sender, ErrorReplyFailsAndFreesTheGuard)
{
    CamsimConfig config;
    config.faults = {"syntax-error count=1"};
    Start(config);
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), -1);
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{
                                 "[0] TX: 01 00 00 06 00 00 00 05 81 01 04 00 02 ff ",
                                 "[1] RX: 01 11 00 04 00 00 00 05 90 60 02 ff ",
                                 "Error",
                             }));
    EXPECT_EQ(g_viscaSequence, 6);
    EXPECT_TRUE(m_control->CommandInFlight() == false);
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
}

TEST_F(Sender, ReplyOfAnotherPayloadTypeGivesZeroAndTheNextCommandGoesOut)
{
    CamsimConfig config;
    config.faults = {"wrong-type=0110 count=1"};
    Start(config);
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), 0);
    EXPECT_EQ(g_viscaSequence, 6);
    EXPECT_TRUE(m_control->CommandInFlight() == false);
    EXPECT_EQ(Send(VISCA_POWER_OFF), 11);
    EXPECT_EQ(g_viscaSequence, 7);
}

// A reply that does not echo the request's number answers some other request.
TEST_F(Sender, ReplyWithAnotherSequenceNumberIsDroppedAndTheExchangeFails)
{
    CamsimConfig config;
    config.faults = {"wrong-seq=1 count=1"};
    Start(config);
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), -1);
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{
                                 "[0] TX: 01 00 00 06 00 00 00 05 81 01 04 00 02 ff ",
                                 "Dropped a datagram from 127.0.0.1: 01 11 00 03 00 00 00 06 90 41 ff ",
                                 "Dropped a datagram from 127.0.0.1: 01 11 00 03 00 00 00 06 90 51 ff ",
                             }));
    EXPECT_EQ(g_viscaSequence, 6);
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
}

TEST_F(Sender, MatchingReplyAt255WrapsTheCounterToZero)
{
    Start();
    g_viscaSequence = 255;
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    EXPECT_EQ(m_log.Lines()[0], "[0] TX: 01 00 00 06 00 00 00 ff 81 01 04 00 02 ff ");
    EXPECT_EQ(g_viscaSequence, 0);
}

TEST_F(Sender, SilentCameraFailsAfterTheWaitWithNothingLogged)
{
    CamsimConfig config;
    config.faults = {"silence"};
    Start(config);
    g_viscaSequence = 5;
    const auto start = Clock::now();
    EXPECT_EQ(Send(VISCA_POWER_ON), -1);
    const long long elapsed = MillisecondsSince(start);
    EXPECT_GE(elapsed, 1500);
    EXPECT_LT(elapsed, 2500);
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{"[0] TX: 01 00 00 06 00 00 00 05 81 01 04 00 02 ff "});
    EXPECT_TRUE(m_control->CommandInFlight() == false);
}

TEST_F(Sender, ReplyAfterATimeOutIsLoggedAsLateDatagram)
{
    CamsimConfig config;
    config.faults = {"delay=1800 count=1"};
    Start(config);
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), -1);
    EXPECT_TRUE(LogShows("[2] RX: 01 11 00 03 00 00 00 05 90 41 ff (a late reply from 127.0.0.1)"));
}

TEST_F(Sender, IdWithoutPacketSendsNothing)
{
    Start();
    EXPECT_EQ(Send(0x100500), -1);
    EXPECT_EQ(Send(2), -1);
    EXPECT_TRUE(m_log.Lines().empty());
    EXPECT_TRUE(m_control->CommandInFlight() == false);
}

TEST_F(Sender, NoTransportOrNoHostGivesMinusTwo)
{
    Start();
    EXPECT_EQ(m_control->SendCommand(nullptr, VISCA_POWER_ON, kCameraAddress, VISCA_UDP_PORT), -2);
    EXPECT_TRUE(m_log.Lines().empty());
    EXPECT_EQ(m_control->SendCommand(&m_transport, VISCA_POWER_ON, ":52381", VISCA_UDP_PORT), -2);
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{"Invalid address: "});
    EXPECT_TRUE(m_control->CommandInFlight() == false);
    EXPECT_TRUE(Received(*m_cam).empty());
}

TEST_F(Sender, AddressWithoutColonIsTheHost)
{
    Start();
    EXPECT_EQ(m_control->SendCommand(&m_transport, VISCA_POWER_ON, "127.0.0.1", VISCA_UDP_PORT), 11);
}

// Another program holds the port: the operator is told once, at the start,
// in words to act on; a send still goes out but fails without a word, and a
// network camera's tick says why it cannot answer instead of blaming it.
TEST(SenderSocket, PortAlreadyTakenIsReportedOnceAndEverySendFails)
{
    auto holder = std::make_unique<UdpTestPeer>("0.0.0.0", 0);
    ASSERT_TRUE(holder->Ok());
    const int port = holder->Port();
    std::string error;
    CamsimConfig config;
    config.replyToSource = false;
    config.replyPort = port;
    auto cam = CamsimProcess::Start(config, &error);
    ASSERT_TRUE(cam) << error;
    RecordingLog log;
    CameraControl control(static_cast<unsigned short>(port), static_cast<unsigned short>(cam->UdpPort()));
    // The lines of old first, then what the operator can act on.
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"Could not listen at the specified port !",
                                                  wxString::Format("UDP port %d is in use by another program: "
                                                                   "network cameras cannot answer.",
                                                                   port)}));
    MyVISCAoverIP transport;
    transport.m_type = CAMERA_TYPE_IP;
    g_viscaSequence = 5;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        log.Clear();
        EXPECT_EQ(control.SendCommand(&transport, VISCA_POWER_ON, kCameraAddress, VISCA_UDP_PORT), -1);
        EXPECT_EQ(log.Lines(), std::vector<wxString>{wxString::Format(
                                   "[0] TX: 01 00 00 06 00 00 00 %02x 81 01 04 00 02 ff ", 5 + attempt)});
    }
    log.Clear();
    MyCameraSource source;
    source.m_type = CAMERA_TYPE_IP;
    source.m_address = "127.0.0.1:1";
    EXPECT_TRUE(AddAndIdentify(control, source, 5s));
    EXPECT_EQ(log.Lines(), std::vector<wxString>{wxString::Format(
                               "The camera 127.0.0.1:1 cannot answer: UDP port %d is in use by another program.",
                               port)});
    EXPECT_FALSE(control.FindCamera("127.0.0.1:1")->m_identified);

    // The other program goes: the next network tick listens, says so once,
    // and the camera answers.
    holder.reset();
    log.Clear();
    MyCameraSource later;
    later.m_type = CAMERA_TYPE_IP;
    later.m_address = "127.0.0.1:2";
    EXPECT_TRUE(AddAndIdentify(control, later, 10s));
    ASSERT_NE(control.FindCamera("127.0.0.1:2"), nullptr);
    EXPECT_TRUE(control.FindCamera("127.0.0.1:2")->m_identified);
    EXPECT_EQ(control.ListeningPort(), port);
    const wxString free = wxString::Format("UDP port %d is free again: network cameras can answer now.", port);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0], free);
    EXPECT_EQ(log.Matching("is free again").size(), 1u);
    EXPECT_TRUE(log.Matching("cannot answer").empty());
    MyCameraSource third;
    third.m_type = CAMERA_TYPE_IP;
    third.m_address = "127.0.0.1:3";
    EXPECT_TRUE(AddAndIdentify(control, third, 10s));
    EXPECT_EQ(log.Matching("is free again").size(), 1u) << "said once";
}

TEST_F(Sender, SecondCommandDuringAWaitIsRefusedAfter60ms)
{
    CamsimConfig config;
    config.replyDelayMs = 400;
    Start(config);
    g_viscaSequence = 5;
    int inner = 99;
    long long innerMs = 0;
    OneShot fromTimer(50, [&] {
        const auto start = Clock::now();
        inner = Send(VISCA_POWER_OFF);
        innerMs = MillisecondsSince(start);
    });
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    EXPECT_EQ(inner, -1);
    EXPECT_GE(innerMs, 60);
    EXPECT_LT(innerMs, 300);
    EXPECT_EQ(m_log.Matching("TX:").size(), 1u);
    // Only the first command ever reached the camera.
    ASSERT_TRUE(m_cam->WaitForLog([](const auto& l) { return l.size() >= 3; }, 10000));
    const auto rx = Received(*m_cam);
    ASSERT_EQ(rx.size(), 1u);
    EXPECT_EQ(HexText(rx[0].bytes), "01 00 00 06 00 00 00 05 81 01 04 00 02 ff");
    EXPECT_EQ(Send(VISCA_POWER_OFF), 11);
}

// ---- faults mended ----

// A handler inside the wait (a preset recall on a serial line, say) that holds
// the loop past the wait's end: the answer that came meanwhile still counts.
TEST_F(Sender, AnswerThatCameWhileAHandlerHeldTheWaitPastItsEndCounts)
{
    CamsimConfig config;
    config.replyDelayMs = 300;
    Start(config);
    g_viscaSequence = 5;
    OneShot fromTimer(50, [] { wxMilliSleep(1800); });
    const auto start = Clock::now();
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    EXPECT_GE(MillisecondsSince(start), 1800);
    EXPECT_TRUE(m_log.Matching("ERROR").empty());
}

TEST_F(Sender, DatagramLeftInTheSocketIsNotTakenAsTheNextReply)
{
    Start();
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    // The completion arrives while nothing reads the socket.
    ASSERT_TRUE(m_cam->WaitForLog([](const auto& l) { return l.size() >= 3; }, 10000));
    m_log.Clear();
    EXPECT_EQ(Send(VISCA_POWER_OFF), 11);
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{
                                 "[2] RX: 01 11 00 03 00 00 00 05 90 51 ff (the completion from 127.0.0.1)",
                                 "[0] TX: 01 00 00 06 00 00 00 06 81 01 04 00 03 ff ",
                                 "[1] RX: 01 11 00 03 00 00 00 06 90 41 ff ",
                             }));
    EXPECT_EQ(g_viscaSequence, 7);
}

TEST_F(Sender, DatagramFromAnotherHostIsDroppedAndTheCameraAnswerCounts)
{
    CamsimConfig config;
    config.replyDelayMs = 300;
    Start(config);
    UdpTestPeer stranger("127.0.0.2", 0);
    ASSERT_TRUE(stranger.Ok());
    g_viscaSequence = 5;
    OneShot fromTimer(50, [&] {
        stranger.SendTo("127.0.0.1", m_control->ListeningPort(), HexBytes("01 11 00 03 00 00 00 05 90 41 ff"));
    });
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{
                                 "[0] TX: 01 00 00 06 00 00 00 05 81 01 04 00 02 ff ",
                                 "Dropped a datagram from 127.0.0.2: 01 11 00 03 00 00 00 05 90 41 ff ",
                                 "[1] RX: 01 11 00 03 00 00 00 05 90 41 ff ",
                             }));
}

// A handler holds the loop past the wait's end while datagrams that answer
// nothing of this exchange queue up ahead of its reply.
struct QueuedAheadCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> ahead; // sender's address, datagram
    std::vector<wxString> dropped;
};

std::ostream& operator<<(std::ostream& os, const QueuedAheadCase& c)
{
    return os << c.name;
}

const QueuedAheadCase kQueuedAheadCases[] = {
    {"TwoFromAnotherHost",
     {{"127.0.0.2", "01 11 00 03 00 00 00 05 90 41 ff"}, {"127.0.0.2", "01 11 00 03 00 00 00 05 90 51 ff"}},
     {"Dropped a datagram from 127.0.0.2: 01 11 00 03 00 00 00 05 90 41 ff ",
      "Dropped a datagram from 127.0.0.2: 01 11 00 03 00 00 00 05 90 51 ff "}},
    // Late replies of the camera's earlier requests.
    {"TwoOfEarlierRequestsOfTheCamerasHost",
     {{"127.0.0.1", "01 11 00 03 00 00 00 03 90 51 ff"}, {"127.0.0.1", "01 11 00 03 00 00 00 04 90 51 ff"}},
     {"Dropped a datagram from 127.0.0.1: 01 11 00 03 00 00 00 03 90 51 ff ",
      "Dropped a datagram from 127.0.0.1: 01 11 00 03 00 00 00 04 90 51 ff "}},
};

class SenderQueuedAhead : public Sender, public ::testing::WithParamInterface<QueuedAheadCase>
{
};

TEST_P(SenderQueuedAhead, ReplyBehindThemAfterAHeldWaitIsTaken)
{
    const QueuedAheadCase& c = GetParam();
    CamsimConfig config;
    config.replyDelayMs = 300;
    Start(config);
    std::vector<std::unique_ptr<UdpTestPeer>> senders;
    for (const auto& datagram : c.ahead)
    {
        senders.push_back(std::make_unique<UdpTestPeer>(datagram.first, 0));
        ASSERT_TRUE(senders.back()->Ok());
    }
    g_viscaSequence = 5;
    OneShot fromTimer(50, [&] {
        for (size_t i = 0; i < c.ahead.size(); ++i)
            senders[i]->SendTo("127.0.0.1", m_control->ListeningPort(), HexBytes(c.ahead[i].second));
        wxMilliSleep(1800);
    });
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    std::vector<wxString> expected{"[0] TX: 01 00 00 06 00 00 00 05 81 01 04 00 02 ff "};
    expected.insert(expected.end(), c.dropped.begin(), c.dropped.end());
    expected.push_back("[1] RX: 01 11 00 03 00 00 00 05 90 41 ff ");
    EXPECT_EQ(m_log.Lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SenderQueuedAhead, ::testing::ValuesIn(kQueuedAheadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The toolkit has queued the socket event of a late datagram, and an exchange
// reads that datagram before the event comes.
TEST_F(Sender, SocketEventOfADatagramAnExchangeReadLogsNoError)
{
    Start();
    UdpTestPeer stranger("127.0.0.2", 0);
    ASSERT_TRUE(stranger.Ok());
    stranger.SendTo("127.0.0.1", m_control->ListeningPort(), HexBytes("01 11 00 03 00 00 00 01 90 51 ff"));
    wxMilliSleep(50);
    wxEventLoopBase::GetActive()->DispatchTimeout(5);
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), 11);
    EXPECT_TRUE(LogShows("[2] RX: 01 11 00 03 00 00 00 05 90 51 ff (the completion from 127.0.0.1)"));
    PumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(m_log.Matching("[2] RX: 01 11 00 03 00 00 00 01 90 51 ff (from 127.0.0.2)").size(), 1u);
    EXPECT_TRUE(m_log.Matching("ERROR").empty());
}

// A camera address of this machine: the command reaches the program's own
// listening socket too, from the sending port, and is no reply.
TEST(SenderLoopback, OwnCommandLoopedBackIsNotTheReply)
{
    RecordingLog log;
    int port = 0;
    {
        UdpTestPeer probe;
        ASSERT_TRUE(probe.Ok());
        port = probe.Port();
    }
    CameraControl control(static_cast<unsigned short>(port), static_cast<unsigned short>(port));
    ASSERT_EQ(control.ListeningPort(), port);
    UdpTestPeer camera;
    ASSERT_TRUE(camera.Ok());
    MyVISCAoverIP transport;
    transport.m_type = CAMERA_TYPE_IP;
    g_viscaSequence = 5;
    OneShot answer(200, [&] { camera.SendTo(port, HexBytes("01 11 00 03 00 00 00 05 90 41 ff")); });
    EXPECT_EQ(control.SendCommand(&transport, VISCA_POWER_ON, "127.0.0.1", VISCA_UDP_PORT), 11);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{
                               "[0] TX: 01 00 00 06 00 00 00 05 81 01 04 00 02 ff ",
                               "[1] RX: 01 11 00 03 00 00 00 05 90 41 ff ",
                           }));
    EXPECT_EQ(g_viscaSequence, 6);
}

TEST_F(Sender, CameraAnsweringFromAnotherAddressIsNotHeard)
{
    CamsimConfig config;
    config.faults = {"second-address count=1"};
    config.extraArgs = {"--second-address", "127.0.0.2:0"};
    Start(config);
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), -1);
    EXPECT_EQ(m_log.Matching("Dropped a datagram from 127.0.0.2: ").size(), 2u);
    EXPECT_TRUE(m_log.Matching("[1] RX:").empty());
    EXPECT_EQ(g_viscaSequence, 6);
}

TEST_F(Sender, LateDatagramIsReadIntoScratchNotTheReply)
{
    Start();
    g_viscaSequence = 5;
    ASSERT_EQ(Send(VISCA_POWER_ON), 11);
    const std::vector<unsigned char> reply(m_transport.m_buffer, m_transport.m_buffer + 11);
    EXPECT_TRUE(LogShows("[2] RX: 01 11 00 03 00 00 00 05 90 51 ff (the completion from 127.0.0.1)"));
    EXPECT_EQ(std::vector<unsigned char>(m_transport.m_buffer, m_transport.m_buffer + 11), reply);
}

// A camera played by hand, for replies the simulator does not make.
class ScriptedCamera
{
public:
    explicit ScriptedCamera(std::vector<std::string> replies)
        : m_replies(std::move(replies))
    {
    }
    ~ScriptedCamera()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    int Port() const { return m_socket.Port(); }
    // Answers the next datagram with the replies, each with its sequence byte.
    void AnswerAt(int replyPort)
    {
        m_thread = std::thread([this, replyPort] {
            Datagram command;
            if (!m_socket.Receive(&command, 3000))
                return;
            for (const std::string& r : m_replies)
            {
                ByteVector bytes = HexBytes(r);
                if (bytes.size() >= 8)
                    bytes[7] = command.bytes.at(7);
                m_socket.SendTo(replyPort, bytes);
            }
        });
    }

private:
    UdpTestPeer m_socket;
    std::vector<std::string> m_replies;
    std::thread m_thread;
};

struct ScriptedCase
{
    const char* name;
    std::vector<std::string> replies;
    int result;
    std::vector<wxString> lines; // after the TX line
};

std::ostream& operator<<(std::ostream& os, const ScriptedCase& c)
{
    return os << c.name;
}

const ScriptedCase kScriptedCases[] = {
    // The second datagram gets the error test too.
    {"ErrorAfterEarlyCompletion",
     {"01 11 00 03 00 00 00 00 90 51 ff", "01 11 00 04 00 00 00 00 90 60 02 ff"},
     -1,
     {"[1] RX: 01 11 00 03 00 00 00 05 90 51 ff ", "[1] RX: 01 11 00 04 00 00 00 05 90 60 02 ff ", "Error"}},
    // Byte 9 of a 10-byte datagram is no reply type: no second read.
    {"ShortDatagramIsNoCompletion",
     {"01 11 00 02 00 00 00 00 90 51"},
     10,
     {"[1] RX: 01 11 00 02 00 00 00 05 90 51 "}},
    // An error code fails the exchange whatever the datagram's length.
    {"ShortErrorDatagramFails",
     {"01 11 00 02 00 00 00 00 90 60"},
     -1,
     {"[1] RX: 01 11 00 02 00 00 00 05 90 60 ", "Error"}},
    {"DatagramShorterThanItsHeaderIsNoReply", {"01 11 00 03 00 00 00 00 90"}, 0, {"[1] RX: 01 11 00 03 00 00 00 05 90 "}},
    // Too short to carry a sequence number: it answers no request, and the
    // reply behind it counts.
    {"DatagramShorterThanAHeaderIsNoReply",
     {"01 11 00", "01 11 00 03 00 00 00 00 90 41 ff"},
     11,
     {"Dropped a datagram from 127.0.0.1: 01 11 00 ", "[1] RX: 01 11 00 03 00 00 00 05 90 41 ff "}},
};

class SenderScripted : public ::testing::TestWithParam<ScriptedCase>
{
};

TEST_P(SenderScripted, ReadsTheRepliesAsTheyCome)
{
    const ScriptedCase& c = GetParam();
    ScriptedCamera camera(c.replies);
    RecordingLog log;
    CameraControl control(0, static_cast<unsigned short>(camera.Port()));
    camera.AnswerAt(control.ListeningPort());
    MyVISCAoverIP transport;
    transport.m_type = CAMERA_TYPE_IP;
    g_viscaSequence = 5;
    const auto start = Clock::now();
    EXPECT_EQ(control.SendCommand(&transport, VISCA_POWER_ON, kCameraAddress, VISCA_UDP_PORT), c.result);
    EXPECT_LT(MillisecondsSince(start), 1200);
    std::vector<wxString> expected{"[0] TX: 01 00 00 06 00 00 00 05 81 01 04 00 02 ff "};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // What comes after the exchange's end is logged as it arrives.
    PumpUntil([&] { return log.Lines().size() >= expected.size(); }, 3s);
    EXPECT_EQ(log.Lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SenderScripted, ::testing::ValuesIn(kScriptedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What answers a command after its acknowledge ended the exchange: the
// first completion or error is its end, anything more a repeat.
const ScriptedCase kAfterAcknowledgeCases[] = {
    {"CompletionThenARepeat",
     {"01 11 00 03 00 00 00 00 90 41 ff", "01 11 00 03 00 00 00 00 90 51 ff", "01 11 00 03 00 00 00 00 90 51 ff"},
     11,
     {"[1] RX: 01 11 00 03 00 00 00 05 90 41 ff ",
      "[2] RX: 01 11 00 03 00 00 00 05 90 51 ff (the completion from 127.0.0.1)",
      "[2] RX: 01 11 00 03 00 00 00 05 90 51 ff (a repeated reply from 127.0.0.1)"}},
    {"ErrorAfterTheAcknowledge",
     {"01 11 00 03 00 00 00 00 90 41 ff", "01 11 00 04 00 00 00 00 90 61 04 ff"},
     11,
     {"[1] RX: 01 11 00 03 00 00 00 05 90 41 ff ",
      "[2] RX: 01 11 00 04 00 00 00 05 90 61 04 ff (the error reply from 127.0.0.1)"}},
};

INSTANTIATE_TEST_SUITE_P(AfterAcknowledge, SenderScripted, ::testing::ValuesIn(kAfterAcknowledgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sender, ReplyClaimingMoreThanItCarriesIsNoReply)
{
    CamsimConfig config;
    config.faults = {"header-length=1 count=1"};
    Start(config);
    g_viscaSequence = 5;
    EXPECT_EQ(Send(VISCA_POWER_ON), 0);
    EXPECT_EQ(g_viscaSequence, 6);
}
} // namespace
