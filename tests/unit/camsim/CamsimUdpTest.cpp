// The simulator as a subprocess, over real UDP on loopback: framing,
// sequence numbers, where replies go, and the ack/completion timing.
#include <gtest/gtest.h>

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
  EXPECT_GE(completion.arrivalUs - ack.arrivalUs, 120000);

  // The log shows the same gap on the simulator's side of the wire.
  std::vector<CamsimLogRecord> log;
  ASSERT_TRUE(cam->WaitForLog([&](const auto& l) { log = l; return l.size() >= 3; }, 2000));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].dir, "rx");
  EXPECT_EQ(log[0].kind, "command");
  EXPECT_EQ(log[1].kind, "ack");
  EXPECT_EQ(log[2].kind, "completion");
  EXPECT_GE(log[2].tUs - log[1].tUs, 120000);
  EXPECT_LE(log[0].tUs, ack.arrivalUs);
}
