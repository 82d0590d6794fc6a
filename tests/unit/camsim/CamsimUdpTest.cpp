// The simulator as a subprocess, over real UDP on loopback: framing,
// sequence numbers, where replies go, and the ack/completion timing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "CamsimProcess.h"
#include "UdpTestPeer.h"

using namespace veldran::test;

namespace {

std::unique_ptr<CamsimProcess> StartCamera(CamsimConfig config = {}) {
  std::string error;
  auto cam = CamsimProcess::Start(config, &error);
  EXPECT_TRUE(cam) << error;
  return cam;
}

std::string ReceiveHex(UdpTestPeer& peer, int timeoutMs = 2000) {
  Datagram d;
  return peer.Receive(&d, timeoutMs) ? HexText(d.bytes) : "(nothing)";
}

}  // namespace

TEST(CamsimUdp, VersionReplyEchoesTheSequenceNumber) {
  CamsimConfig config;
  config.family = 0x07;
  config.model = 0x12;
  config.rom = 0x9A05;
  auto cam = StartCamera(config);
  ASSERT_TRUE(cam);
  UdpTestPeer peer;
  peer.SendTo(cam->UdpPort(), HexBytes("01 10 00 05 00 00 00 c8 81 09 00 02 ff"));
  EXPECT_EQ(ReceiveHex(peer), "01 11 00 0a 00 00 00 c8 90 50 00 01 07 12 9a 05 02 ff");
}

TEST(CamsimUdp, CommandGetsAcknowledgeThenCompletionAfterTheConfiguredGap) {
  CamsimConfig config;
  config.completionDelayMs = 120;
  auto cam = StartCamera(config);
  ASSERT_TRUE(cam);
  UdpTestPeer peer;
  peer.SendTo(cam->UdpPort(), HexBytes("01 00 00 06 00 00 00 05 81 01 04 00 02 ff"));
  Datagram ack, completion;
  ASSERT_TRUE(peer.Receive(&ack));
  ASSERT_TRUE(peer.Receive(&completion));
  EXPECT_EQ(HexText(ack.bytes), "01 11 00 03 00 00 00 05 90 41 ff");
  EXPECT_EQ(HexText(completion.bytes), "01 11 00 03 00 00 00 05 90 51 ff");
  // Stamped when read: an ack read late by a loaded machine shortens the gap
  // seen here, so allow that lag; the simulator's log below holds it exactly.
  EXPECT_GE(completion.arrivalUs - ack.arrivalUs, 120000 - 60000);

  // The log shows the same gap on the simulator's side of the wire.
  std::vector<CamsimLogRecord> log;
  ASSERT_TRUE(cam->WaitForLog([&](const auto& l) { log = l; return l.size() >= 3; }, 10000));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].dir, "rx");
  EXPECT_EQ(log[0].kind, "command");
  EXPECT_EQ(log[1].kind, "ack");
  EXPECT_EQ(log[2].kind, "completion");
  EXPECT_GE(log[2].tUs - log[1].tUs, 120000);
  EXPECT_LE(log[0].tUs, ack.arrivalUs);
}

TEST(CamsimUdp, RepliesGoToTheSenderHostAtTheReplyPort) {
  UdpTestPeer sender, listener;
  CamsimConfig config;
  config.replyToSource = false;
  config.replyPort = listener.Port();
  auto cam = StartCamera(config);
  ASSERT_TRUE(cam);
  sender.SendTo(cam->UdpPort(), HexBytes("01 10 00 05 00 00 00 01 81 09 04 39 ff"));
  Datagram d;
  ASSERT_TRUE(listener.Receive(&d));
  EXPECT_EQ(HexText(d.bytes), "01 11 00 04 00 00 00 01 90 50 00 ff");
  EXPECT_EQ(d.fromPort, cam->UdpPort());

  // Switched at run time: now to the port the request came from.
  EXPECT_EQ(cam->MustControl("set reply-port source"), "");
  sender.SendTo(cam->UdpPort(), HexBytes("01 10 00 05 00 00 00 02 81 09 04 39 ff"));
  EXPECT_EQ(ReceiveHex(sender), "01 11 00 04 00 00 00 02 90 50 00 ff");
}

TEST(CamsimUdp, BrokenFramingGetsASyntaxErrorWithTheSequenceEchoed) {
  auto cam = StartCamera();
  ASSERT_TRUE(cam);
  UdpTestPeer peer;
  for (const char* datagram : {
           "01 00 00 07 00 00 00 31 81 01 04 00 02 ff",  // length field one too many
           "01 10 00 06 00 00 00 31 81 01 04 00 02 ff",  // a command framed as an inquiry
           "01 00 00 05 00 00 00 31 81 09 00 02 ff",     // an inquiry framed as a command
           "02 00 00 05 00 00 00 31 81 09 00 02 ff",     // not a VISCA payload type
       }) {
    peer.SendTo(cam->UdpPort(), HexBytes(datagram));
    EXPECT_EQ(ReceiveHex(peer), "01 11 00 04 00 00 00 31 90 60 02 ff") << datagram;
  }
  std::vector<CamsimLogRecord> log = cam->Log();
  ASSERT_GE(log.size(), 1u);
  EXPECT_EQ(log[0].kind, "malformed");
}

namespace {

struct FaultCase {
  const char* name;
  const char* fault;
  const char* request;
  std::vector<const char*> replies;  // in order of arrival
};

class CamsimUdpFaults : public testing::TestWithParam<FaultCase> {};

constexpr const char* kPowerOn = "01 00 00 06 00 00 00 21 81 01 04 00 02 ff";
constexpr const char* kVersion = "01 10 00 05 00 00 00 21 81 09 00 02 ff";

}  // namespace

// Each fault is set at run time for one packet; a version inquiry sent after
// it must then be the next thing answered, so nothing else of the faulted
// exchange is still on its way.
TEST_P(CamsimUdpFaults, FaultShapesTheRepliesOfOnePacket) {
  CamsimConfig config;
  config.completionDelayMs = 20;
  auto cam = StartCamera(config);
  ASSERT_TRUE(cam);
  UdpTestPeer peer;
  ASSERT_EQ(cam->MustControl(std::string("fault ") + GetParam().fault + " count=1"), "");
  peer.SendTo(cam->UdpPort(), HexBytes(GetParam().request));
  for (const char* expected : GetParam().replies) EXPECT_EQ(ReceiveHex(peer), expected);
  peer.SendTo(cam->UdpPort(), HexBytes("01 10 00 05 00 00 00 99 81 09 00 02 ff"));
  EXPECT_EQ(ReceiveHex(peer), "01 11 00 0a 00 00 00 99 90 50 00 01 06 01 01 00 02 ff");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CamsimUdpFaults,
    testing::Values(
        FaultCase{"SyntaxError", "syntax-error", kPowerOn, {"01 11 00 04 00 00 00 21 90 60 02 ff"}},
        FaultCase{"NotExecutable", "not-executable", kPowerOn, {"01 11 00 04 00 00 00 21 90 61 41 ff"}},
        FaultCase{"NotExecutableInquiry", "not-executable", kVersion, {"01 11 00 04 00 00 00 21 90 61 41 ff"}},
        FaultCase{"Silence", "silence", kPowerOn, {}},
        FaultCase{"WrongType", "wrong-type", kPowerOn,
                  {"01 10 00 03 00 00 00 21 90 41 ff", "01 10 00 03 00 00 00 21 90 51 ff"}},
        FaultCase{"WrongTypeGiven", "wrong-type=0201", kVersion,
                  {"02 01 00 0a 00 00 00 21 90 50 00 01 06 01 01 00 02 ff"}},
        FaultCase{"WrongSequence", "wrong-seq", kPowerOn,
                  {"01 11 00 03 00 00 00 22 90 41 ff", "01 11 00 03 00 00 00 22 90 51 ff"}},
        FaultCase{"WrongSequenceBack", "wrong-seq=-0x22", kVersion,
                  {"01 11 00 0a ff ff ff ff 90 50 00 01 06 01 01 00 02 ff"}},
        FaultCase{"ShortReply", "wrong-length", kVersion, {"01 11 00 09 00 00 00 21 90 50 00 01 06 01 01 00 ff"}},
        FaultCase{"LongReply", "wrong-length=2", kVersion,
                  {"01 11 00 0c 00 00 00 21 90 50 00 01 06 01 01 00 02 00 00 ff"}},
        FaultCase{"HeaderLength", "header-length=2", kPowerOn,
                  {"01 11 00 05 00 00 00 21 90 41 ff", "01 11 00 05 00 00 00 21 90 51 ff"}},
        FaultCase{"CompletionFirst", "completion-first", kPowerOn,
                  {"01 11 00 03 00 00 00 21 90 51 ff", "01 11 00 03 00 00 00 21 90 41 ff"}},
        FaultCase{"Duplicate", "duplicate=50", kPowerOn,
                  {"01 11 00 03 00 00 00 21 90 41 ff", "01 11 00 03 00 00 00 21 90 51 ff",
                   "01 11 00 03 00 00 00 21 90 41 ff", "01 11 00 03 00 00 00 21 90 51 ff"}},
        FaultCase{"MatchOtherPacket", "silence match=01-04", kVersion,
                  {"01 11 00 0a 00 00 00 21 90 50 00 01 06 01 01 00 02 ff"}}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(CamsimUdp, DuplicatesAndDelaysComeLate) {
  auto cam = StartCamera();
  ASSERT_TRUE(cam);
  UdpTestPeer peer;
  ASSERT_EQ(cam->MustControl("fault delay=150 count=1"), "");
  int64_t sent = CamsimNowUs();
  peer.SendTo(cam->UdpPort(), HexBytes(kVersion));
  Datagram first;
  ASSERT_TRUE(peer.Receive(&first));
  EXPECT_GE(first.arrivalUs - sent, 150000);

  ASSERT_EQ(cam->MustControl("fault duplicate=200 match=09 count=1"), "");
  sent = CamsimNowUs();
  peer.SendTo(cam->UdpPort(), HexBytes(kVersion));
  Datagram original, copy;
  ASSERT_TRUE(peer.Receive(&original));
  ASSERT_TRUE(peer.Receive(&copy));
  EXPECT_EQ(copy.bytes, original.bytes);
  // From the request, not from the original's arrival: this side may read
  // the original late, never the copy early.
  EXPECT_GE(copy.arrivalUs - sent, 200000);
  // The log line of a send follows the send itself.
  EXPECT_TRUE(cam->WaitForLog([](const auto& l) { return !l.empty() && l.back().faults == "duplicate"; }, 10000));
}

TEST(CamsimUdp, SecondAddressFaultRepliesFromAnotherPort) {
  auto cam = StartCamera();
  ASSERT_TRUE(cam);
  ASSERT_NE(cam->SecondPort(), cam->UdpPort());
  UdpTestPeer peer;
  ASSERT_EQ(cam->MustControl("fault second-address count=1"), "");
  peer.SendTo(cam->UdpPort(), HexBytes(kVersion));
  Datagram d;
  ASSERT_TRUE(peer.Receive(&d));
  EXPECT_EQ(d.fromPort, cam->SecondPort());
  peer.SendTo(cam->UdpPort(), HexBytes(kVersion));
  ASSERT_TRUE(peer.Receive(&d));
  EXPECT_EQ(d.fromPort, cam->UdpPort());
}

TEST(CamsimUdp, SecondAddressCanBeAnotherLoopbackAddress) {
  CamsimConfig config;
  config.extraArgs = {"--second-address", "127.0.0.2"};
  config.faults = {"second-address"};
  auto cam = StartCamera(config);
  ASSERT_TRUE(cam);
  UdpTestPeer peer;
  peer.SendTo(cam->UdpPort(), HexBytes(kVersion));
  Datagram d;
  ASSERT_TRUE(peer.Receive(&d));
  EXPECT_EQ(d.fromAddress, "127.0.0.2");
  EXPECT_EQ(d.fromPort, cam->SecondPort());
}

TEST(CamsimUdp, FaultsFromTheCommandLineLastUntilTheirCountIsUsedUp) {
  CamsimConfig config;
  config.faults = {"silence match=09-00-02 count=2"};
  auto cam = StartCamera(config);
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->MustControl("faults"), "silence match=09-00-02 count=2");
  UdpTestPeer peer;
  for (int i = 0; i < 3; ++i) peer.SendTo(cam->UdpPort(), HexBytes(kVersion));
  // Only the third inquiry is answered; the two silent ones were logged.
  EXPECT_EQ(ReceiveHex(peer), "01 11 00 0a 00 00 00 21 90 50 00 01 06 01 01 00 02 ff");
  std::vector<CamsimLogRecord> log;
  ASSERT_TRUE(cam->WaitForLog([&](const auto& l) { log = l; return l.size() >= 4; }, 10000));
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[3].dir, "tx");
  EXPECT_EQ(cam->MustControl("faults"), "");
}

TEST(CamsimUdp, ControlReadsAndSetsTheCameraState) {
  auto cam = StartCamera();
  ASSERT_TRUE(cam);
  UdpTestPeer peer;
  peer.SendTo(cam->UdpPort(), HexBytes("01 00 00 09 00 00 00 01 81 01 04 4a 00 00 01 05 ff"));
  Datagram d;
  ASSERT_TRUE(peer.Receive(&d));
  EXPECT_EQ(cam->MustControl("get shutter"), "21");
  EXPECT_EQ(cam->MustControl("set iris 0x0c"), "");
  peer.SendTo(cam->UdpPort(), HexBytes("01 10 00 05 00 00 00 02 81 09 04 4b ff"));
  std::string answer;
  // The completion of the first command may still be queued before it.
  do {
    answer = ReceiveHex(peer);
  } while (answer == "01 11 00 03 00 00 00 01 90 51 ff");
  EXPECT_EQ(answer, "01 11 00 07 00 00 00 02 90 50 00 00 00 0c ff");
  EXPECT_EQ(cam->Control("get nothing"), "error unknown field nothing");
  EXPECT_EQ(cam->Control("bogus"), "error unknown command 'bogus'");
}

TEST(CamsimUdp, EndsOnItsOwnWhenItsControlInputCloses) {
  auto cam = StartCamera();
  ASSERT_TRUE(cam);
  int status = cam->Stop();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A command the camera refuses (an error reply) leaves its setting as it was.
TEST(CamsimUdp, ARefusedCommandChangesNothing) {
  auto cam = StartCamera();
  ASSERT_TRUE(cam);
  const std::string before = cam->MustControl("get shutter");
  ASSERT_EQ(cam->MustControl("fault not-executable match=01044a count=1"), "");
  UdpTestPeer peer;
  peer.SendTo(cam->UdpPort(), HexBytes("01 00 00 09 00 00 00 01 81 01 04 4a 00 00 01 05 ff"));
  EXPECT_EQ(ReceiveHex(peer), "01 11 00 04 00 00 00 01 90 61 41 ff");
  EXPECT_EQ(cam->MustControl("get shutter"), before);
}
