// What one simulated camera answers, packet by packet, against bytes typed
// from the VISCA tables: the version reply, the settings blocks after the
// commands that set them, the single-value inquiries, errors and motion.
#include <gtest/gtest.h>

#include <chrono>

#include "SimCamera.h"
#include "UdpTestPeer.h"

using camsim::Reply;
using camsim::SimCamera;
using veldran::test::HexBytes;
using veldran::test::HexText;

namespace {

using Clock = SimCamera::Clock;

// The replies to one packet as hex text, with the delay of each at the same index in the second
// list.
struct Exchange {
  std::vector<std::string> replies;
  std::vector<int> delays;
};

// Hands one packet to the camera with 0x90 as the reply address, which is why every expected reply
// here starts with 90. The delays come back as numbers and nothing waits for them. Passing now
// explicitly lets a test choose the time at which the packet arrives.
Exchange Ask(SimCamera& cam, const std::string& packet, Clock::time_point now = Clock::now()) {
  Exchange e;
  for (const Reply& r : cam.Handle(HexBytes(packet), 0x90, now)) {
    e.replies.push_back(HexText(r.bytes));
    e.delays.push_back(r.delayMs);
  }
  return e;
}

// For packets that should get exactly one reply. Any other number gives a text such as "(2
// replies)", which matches no expected bytes and shows in the failure message what happened.
std::string Answer(SimCamera& cam, const std::string& packet, Clock::time_point now = Clock::now()) {
  Exchange e = Ask(cam, packet, now);
  return e.replies.size() == 1 ? e.replies[0] : "(" + std::to_string(e.replies.size()) + " replies)";
}

// Sends a command that must be accepted, with an acknowledge followed by a completion. A failed
// assertion returns only from this helper, so the calling test continues with the state unset.
void Command(SimCamera& cam, const std::string& packet, Clock::time_point now = Clock::now()) {
  Exchange e = Ask(cam, packet, now);
  ASSERT_EQ(e.replies, (std::vector<std::string>{"90 41 ff", "90 51 ff"})) << packet;
}

}  // namespace

TEST(SimCamera, VersionReplyCarriesFamilyModelAndRom) {
  camsim::VersionInfo v;
  v.vendor = 0x0020;
  v.family = 0x11;
  v.model = 0x07;
  v.rom = 0x012A;
  SimCamera cam(v);
  // Vendor and ROM take two bytes each, high byte first: 0x0020 becomes 00 20 and 0x012A becomes
  // 01 2a. Family and model take one byte each, and the 02 before the terminator is a default that
  // this test does not set.
  EXPECT_EQ(Answer(cam, "81 09 00 02 ff"), "90 50 00 20 11 07 01 2a 02 ff");
}

TEST(SimCamera, CommandIsAcknowledgedThenCompletedAfterTheConfiguredDelays) {
  SimCamera cam({});
  cam.SetReplyDelay(5);
  cam.SetCompletionDelay(70);
  Exchange e = Ask(cam, "81 01 04 00 02 ff");
  EXPECT_EQ(e.replies, (std::vector<std::string>{"90 41 ff", "90 51 ff"}));
  // The completion delay counts from the acknowledge, not from the request: 5 + 70 = 75.
  EXPECT_EQ(e.delays, (std::vector<int>{5, 75}));
  Exchange q = Ask(cam, "81 09 04 39 ff");
  EXPECT_EQ(q.replies, std::vector<std::string>{"90 50 00 ff"});
  // An inquiry has a single reply and only the reply delay applies to it.
  EXPECT_EQ(q.delays, std::vector<int>{5});
}

// A settings block is requested after a list of commands, and its reply packs many settings into
// 13 data bytes.
struct BlockCase {
  const char* name;
  // Sent in this order, and each has to be accepted. A setting that no command touches shows up in
  // the reply with its default.
  std::vector<const char*> commands;
  const char* inquiry;
  const char* reply;
};

class SimCameraBlocks : public testing::TestWithParam<BlockCase> {};

// Every case gets a new camera, so no setting leaks from one block into the next.
TEST_P(SimCameraBlocks, BlockReplyEncodesTheStateTheCommandsSet) {
  SimCamera cam({});
  for (const char* c : GetParam().commands) Command(cam, c);
  EXPECT_EQ(Answer(cam, GetParam().inquiry), GetParam().reply);
}

// Settings share bytes in these replies. In Basic, the byte 5a holds white-balance mode 5 and the
// high digit of red gain a7, whose low digit follows as 07. The two colour blocks squeeze 14
// digits into 13 bytes. For the last gain, d and e, the top bit of d (1101) goes into the lowest
// bit of c1; its other three bits, a zero bit and e (1110) make ae. The zero bit keeps the last
// data byte from ever being ff, the terminator.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SimCameraBlocks,
    testing::Values(
        BlockCase{"Basic",
                  {"81 01 04 66 02 ff", "81 01 16 07 03 ff", "81 01 04 38 22 ff", "81 01 04 06 02 ff",
                   "81 01 04 35 05 ff", "81 01 04 43 00 00 0a 07 ff", "81 01 04 44 00 00 03 0c ff",
                   "81 01 04 39 0a ff", "81 01 04 2c 0c ff", "81 01 04 3e 02 ff", "81 01 04 4e 00 00 05 03 ff",
                   "81 01 04 4a 00 00 01 05 ff", "81 01 04 4b 00 00 01 01 ff", "81 01 04 42 00 00 00 03 ff",
                   "81 01 04 4c 00 00 00 0f ff", "81 01 04 4d 00 00 01 0b ff", "81 01 04 53 05 ff",
                   "81 01 7e 01 0a 01 0f ff", "81 01 14 05 02 ff"},
                  "81 19 7e 7e 00 ff",
                  "90 50 a9 5a 07 03 c0 2c 15 03 15 11 3e dd 05 ff"},
        // Exposure compensation off clears bit 4 of byte 8; tally always off
        // and display auto are the 10 patterns.
        BlockCase{"BasicCompensationOff",
                  {"81 01 04 3e 03 ff", "81 01 04 4e 00 00 05 03 ff", "81 01 7e 01 0a 01 00 ff", "81 01 14 05 00 ff"},
                  "81 19 7e 7e 00 ff",
                  "90 50 00 08 00 08 00 0f 05 03 0a 0b 86 82 0a ff"},
        BlockCase{"Picture",
                  {"81 01 04 66 03 ff", "81 01 16 07 02 ff", "81 01 04 38 03 ff", "81 01 04 06 03 ff",
                   "81 01 04 35 01 ff", "81 01 04 28 04 00 00 00 ff", "81 01 04 43 00 00 02 0f ff",
                   "81 01 04 5a 02 ff", "81 01 04 33 03 ff", "81 01 04 3d 06 ff", "81 01 04 44 00 00 0a 0c ff",
                   "81 01 04 52 02 ff", "81 01 04 34 00 ff", "81 01 04 39 03 ff", "81 01 04 2c 09 ff",
                   "81 01 04 5b 01 ff", "81 01 04 37 02 03 ff", "81 01 04 4e 00 00 05 03 ff", "81 01 04 63 04 ff",
                   "81 01 04 5e 02 ff", "81 01 04 4a 00 00 00 0c ff", "81 01 14 06 02 ff",
                   "81 01 04 4b 00 00 00 05 ff", "81 01 04 42 00 00 00 0f ff", "81 01 04 4c 00 00 00 01 ff",
                   "81 01 04 4d 00 00 00 05 ff", "81 01 04 53 00 ff", "81 01 04 01 02 ff", "81 01 04 51 03 ff",
                   "81 01 04 21 00 00 01 03 ff"},
                  "81 19 7e 7e 01 ff",
                  "90 50 04 12 3f 5a 6c 49 75 23 2c 25 f0 28 53 ff"},
        BlockCase{"Advanced",
                  {"81 01 04 5f 02 ff", "81 01 16 07 03 ff", "81 01 04 1e 00 00 00 01 00 05 ff", "81 01 16 08 02 ff",
                   "81 11 04 07 01 ff", "81 11 04 06 02 ff", "81 11 04 08 90 ff", "81 11 04 09 18 ff",
                   "81 01 16 00 02 ff", "81 01 16 09 02 ff", "81 01 14 01 01 ff", "81 01 14 02 3f ff",
                   "81 01 14 03 21 ff", "81 01 7e 01 0a 01 00 ff"},
                  "81 19 7e 7e 02 ff",
                  "90 50 a0 85 01 03 01 90 18 01 02 01 3f 21 08 ff"},
        BlockCase{"ColourGains",
                  {"81 01 04 1f 49 00 00 01 02 ff", "81 01 04 1f 49 00 01 03 04 ff", "81 01 04 1f 49 00 02 05 06 ff",
                   "81 01 04 1f 49 00 03 07 08 ff", "81 01 04 1f 49 00 04 09 0a ff", "81 01 04 1f 49 00 05 0b 0c ff",
                   "81 01 04 1f 49 00 06 0d 0e ff"},
                  "81 19 7e 7e 03 ff",
                  "90 50 01 02 03 04 05 06 07 08 09 0a 0b c1 ae ff"},
        BlockCase{"ColourHues",
                  {"81 01 04 1f 4f 00 00 00 00 ff", "81 01 04 1f 4f 00 01 0f 0f ff", "81 01 04 1f 4f 00 02 00 0f ff",
                   "81 01 04 1f 4f 00 03 0f 00 ff", "81 01 04 1f 4f 00 04 08 00 ff", "81 01 04 1f 4f 00 05 07 0f ff",
                   "81 01 04 1f 4f 00 06 08 01 ff"},
                  "81 19 7e 7e 04 ff",
                  "90 50 00 00 0f 0f 00 0f 0f 00 08 00 07 f1 01 ff"}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// One command and the inquiry that must read its value back.
struct InquiryCase {
  const char* name;
  const char* command;
  const char* inquiry;
  const char* reply;
};

class SimCameraInquiries : public testing::TestWithParam<InquiryCase> {};

// Only one command is sent to a new camera, so the value in the reply can come from nowhere else
// but that command or a default.
TEST_P(SimCameraInquiries, InquiryReadsBackWhatTheCommandSet) {
  SimCamera cam({});
  Command(cam, GetParam().command);
  EXPECT_EQ(Answer(cam, GetParam().inquiry), GetParam().reply);
}

// The reply holds the value alone: PanTiltPosition does not return the speeds 18 14, and the
// colour inquiries do not echo the index they ask for. The menu state is set by two different
// commands, 81 01 06 06 and 81 11 06 06, but read by one inquiry. PresetRecalled recalls preset 12
// without storing it first, and the camera still accepts it and reports 0c.
INSTANTIATE_TEST_SUITE_P(
    SingleValues, SimCameraInquiries,
    testing::Values(
        InquiryCase{"ZoomPosition", "81 01 04 47 01 02 03 04 ff", "81 09 04 47 ff", "90 50 01 02 03 04 ff"},
        InquiryCase{"FocusPosition", "81 01 04 48 00 0a 0b 0c ff", "81 09 04 48 ff", "90 50 00 0a 0b 0c ff"},
        InquiryCase{"NearLimit", "81 01 04 28 04 00 00 00 ff", "81 09 04 28 ff", "90 50 04 00 00 00 ff"},
        InquiryCase{"PanTiltPosition", "81 01 06 02 18 14 0f 0a 00 00 00 01 02 03 ff", "81 09 06 12 ff",
                    "90 50 0f 0a 00 00 00 01 02 03 ff"},
        InquiryCase{"Shutter", "81 01 04 4a 00 00 01 05 ff", "81 09 04 4a ff", "90 50 00 00 01 05 ff"},
        InquiryCase{"RedGain", "81 01 04 43 00 00 0c 03 ff", "81 09 04 43 ff", "90 50 00 00 0c 03 ff"},
        InquiryCase{"IcrThreshold", "81 01 04 21 00 00 01 03 ff", "81 09 04 21 ff", "90 50 00 00 01 03 ff"},
        InquiryCase{"WhiteBalanceMode", "81 01 04 35 09 ff", "81 09 04 35 ff", "90 50 09 ff"},
        InquiryCase{"ExposureMode", "81 01 04 39 0d ff", "81 09 04 39 ff", "90 50 0d ff"},
        InquiryCase{"FocusMode", "81 01 04 38 22 ff", "81 09 04 38 ff", "90 50 22 ff"},
        InquiryCase{"Wdr", "81 01 04 3d 06 ff", "81 09 04 3d ff", "90 50 06 ff"},
        InquiryCase{"PictureEffect", "81 01 04 63 04 ff", "81 09 04 63 ff", "90 50 04 ff"},
        InquiryCase{"Defog", "81 01 04 37 02 02 ff", "81 09 04 37 ff", "90 50 02 02 ff"},
        InquiryCase{"Freeze", "81 01 14 06 02 ff", "81 09 14 06 ff", "90 50 02 ff"},
        InquiryCase{"LineVolume", "81 01 14 02 2a ff", "81 09 14 02 ff", "90 50 2a ff"},
        InquiryCase{"Display", "81 01 14 05 00 ff", "81 09 14 05 ff", "90 50 00 ff"},
        InquiryCase{"GammaOffset", "81 01 04 1e 00 00 00 01 00 05 ff", "81 09 04 1e ff", "90 50 00 00 00 01 00 05 ff"},
        InquiryCase{"ColourGainOfRed", "81 01 04 1f 49 00 02 0a 05 ff", "81 09 04 1f 49 02 ff", "90 50 0a 05 ff"},
        InquiryCase{"ColourHueOfBlue", "81 01 04 1f 4f 00 06 01 02 ff", "81 09 04 1f 4f 06 ff", "90 50 01 02 ff"},
        InquiryCase{"Tally", "81 01 7e 01 0a 01 00 ff", "81 09 7e 01 0a 01 ff", "90 50 00 ff"},
        InquiryCase{"PowerUpAction", "81 11 04 07 01 ff", "81 19 04 07 ff", "90 50 01 ff"},
        InquiryCase{"PresetSpeed", "81 11 04 08 10 ff", "81 19 04 08 ff", "90 50 10 ff"},
        InquiryCase{"PanTiltMaxSpeed", "81 11 04 09 0c ff", "81 19 04 09 ff", "90 50 0c ff"},
        InquiryCase{"Acceleration", "81 01 16 09 02 ff", "81 09 16 09 ff", "90 50 02 ff"},
        InquiryCase{"ActionLock", "81 01 16 08 02 ff", "81 09 16 08 ff", "90 50 02 ff"},
        InquiryCase{"SmartFlip", "81 11 04 06 02 ff", "81 19 04 06 ff", "90 50 02 ff"},
        InquiryCase{"PanTiltWithZoom", "81 01 16 00 02 ff", "81 09 16 00 ff", "90 50 02 ff"},
        InquiryCase{"MenuOn", "81 01 06 06 02 ff", "81 09 06 06 ff", "90 50 02 ff"},
        InquiryCase{"MenuExit", "81 11 06 06 03 ff", "81 09 06 06 ff", "90 50 03 ff"},
        InquiryCase{"PresetRecalled", "81 01 04 3f 02 0c ff", "81 09 04 3f ff", "90 50 0c ff"}),
    [](const testing::TestParamInfo<InquiryCase>& info) { return std::string(info.param.name); });

TEST(SimCamera, UnknownMalformedAndOutOfRangePacketsGetASyntaxError) {
  // One camera takes all the packets in turn, so a bad packet must not upset the handling of the
  // next one either.
  SimCamera cam({});
  for (const char* packet : {
           "81 01 04 99 02 ff",           // no such command
           "81 09 04 99 ff",              // no such inquiry
           "81 09 00 02",                 // no terminator
           "81 09 ff 00 02 ff",           // terminator inside
           "01 09 00 02 ff",              // no address byte
           "81 ff",                       // nothing but an address
           "81 01 04 35 0a ff",           // white-balance mode 10
           "81 01 04 1f 49 00 07 01 02 ff",  // colour index 7
           "81 19 7e 7e 05 ff",           // block 5
           "81 01 04 47 01 02 03 ff",     // zoom position one nibble short
       }) {
    // Even the packet without an address byte gets a reply starting with 90, since the reply
    // address is passed in by Ask and not read from the packet.
    EXPECT_EQ(Answer(cam, packet), "90 60 02 ff") << packet;
  }
}

TEST(SimCamera, RejectedCommandLeavesTheStateAlone) {
  SimCamera cam({});
  // Mode 3 differs from the default 0, so the last check can tell a kept value from one that was
  // reset.
  Command(cam, "81 01 04 35 03 ff");
  EXPECT_EQ(Answer(cam, "81 01 04 35 0a ff"), "90 60 02 ff");
  EXPECT_EQ(Answer(cam, "81 09 04 35 ff"), "90 50 03 ff");
}

// Runs on invented times: positions follow from the time given with each packet, so ten seconds of
// motion are tested without waiting.
TEST(SimCamera, DrivesMoveThePositionsUntilStopped) {
  SimCamera cam({});
  auto t0 = Clock::now();
  // Turns milliseconds since t0 into the time point that Ask hands to the camera.
  auto at = [t0](int ms) { return t0 + std::chrono::milliseconds(ms); };
  auto panTilt = [&](int ms) { return Answer(cam, "81 09 06 12 ff", at(ms)); };
  auto zoom = [&](int ms) { return Answer(cam, "81 09 04 47 ff", at(ms)); };
  const std::string home = "90 50 00 00 00 00 00 00 00 00 ff";
  ASSERT_EQ(panTilt(0), home);

  // 18 and 14 are the pan and tilt speeds, and the last two bytes give the two directions; 03 03
  // further down stops both axes.
  Command(cam, "81 01 06 01 18 14 02 01 ff", at(0));  // right and up
  std::string moving = panTilt(200);
  EXPECT_NE(moving, home);
  // Two different readings show that the drive goes on between packets, not just once when the
  // command arrives.
  EXPECT_NE(panTilt(400), moving);
  Command(cam, "81 01 06 01 18 14 03 03 ff", at(500));  // stop
  std::string stopped = panTilt(600);
  // The stop took effect at 500 ms, so the readings at 600 and 2000 ms must agree.
  EXPECT_EQ(panTilt(2000), stopped);
  // Right and up are positive: the high nibbles of both positions stay 0.
  EXPECT_EQ(stopped.substr(6, 2), "00");
  // Each byte takes three characters in the text. Pan starts at 6, after "90 50 ", and its four
  // digits fill 12 characters, so tilt starts at 18.
  EXPECT_EQ(stopped.substr(18, 2), "00");

  Command(cam, "81 01 04 07 27 ff", at(0));  // tele, speed 7
  std::string zoomed = zoom(300);
  EXPECT_NE(zoomed, "90 50 00 00 00 00 ff");
  // Stops at the same instant as the reading above, so the zoom cannot travel any further and the
  // later reading must equal it.
  Command(cam, "81 01 04 07 00 ff", at(300));
  EXPECT_EQ(zoom(1000), zoomed);
  Command(cam, "81 01 04 07 37 ff", at(1000));  // wide, speed 7, to the end stop
  // Nine seconds of wide are far more than the 300 ms of tele before them; the position has to
  // stop at 0 and not run below it.
  EXPECT_EQ(zoom(10000), "90 50 00 00 00 00 ff");
}

TEST(SimCamera, PresetRecallRestoresTheStoredPositions) {
  SimCamera cam({});
  // Pan is 0123 and tilt is fffe, which is -2 as a 16-bit two's complement number, so a negative
  // position goes through the preset too.
  Command(cam, "81 01 06 02 18 14 00 01 02 03 0f 0f 0f 0e ff");
  Command(cam, "81 01 04 47 02 00 00 00 ff");
  Command(cam, "81 01 04 3f 01 05 ff");  // store preset 5
  // Pan, tilt and zoom are set to zero between storing and recalling; otherwise the checks would
  // pass even if the recall did nothing.
  Command(cam, "81 01 06 02 18 14 00 00 00 00 00 00 00 00 ff");
  Command(cam, "81 01 04 47 00 00 00 00 ff");
  Command(cam, "81 01 04 3f 02 05 ff");  // recall it
  // Asked right after the recall, the camera already reports the stored position: a recall jumps
  // there and does not drive.
  EXPECT_EQ(Answer(cam, "81 09 06 12 ff"), "90 50 00 01 02 03 0f 0f 0f 0e ff");
  EXPECT_EQ(Answer(cam, "81 09 04 47 ff"), "90 50 02 00 00 00 ff");
}
