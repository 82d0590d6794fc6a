// The simulator's serial line on its own pseudo-terminal: several cameras on
// one line, each answering with its own reply address.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "CamsimProcess.h"
#include "UdpTestPeer.h"

using namespace veldran::test;

namespace {

// The controlling end of the serial line. It writes packets given as hex text and reads replies
// back as hex text, and it owns the descriptor.
class TerminalPeer {
 public:
  explicit TerminalPeer(const std::string& path) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process.
    m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t;
    if (m_fd >= 0 && tcgetattr(m_fd, &t) == 0) {
      // Raw mode switches off echo, line buffering and character translation. Without it a read
      // would wait for a newline, and bytes such as 0x03 or 0x0d could be taken as control
      // characters.
      cfmakeraw(&t);
      tcsetattr(m_fd, TCSANOW, &t);
    }
  }
  ~TerminalPeer() {
    if (m_fd >= 0) close(m_fd);
  }
  bool Ok() const { return m_fd >= 0; }
  void Write(const std::string& hex) {
    ByteVector b = HexBytes(hex);
    // A failed assertion leaves only this method; the calling test runs on and then fails at its
    // next Read.
    ASSERT_EQ(write(m_fd, b.data(), b.size()), static_cast<ssize_t>(b.size()));
  }
  // Reads until count bytes came or the deadline passed.
  std::string Read(size_t count, int timeoutMs = 2000) {
    ByteVector got;
    // One deadline covers the whole call, so bytes that trickle in do not extend the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{m_fd, POLLIN, 0};
      // The remaining time is checked before poll, because a negative timeout would make poll wait
      // forever.
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      uint8_t buf[256];
      // Never takes more than is still missing: with 10 of 16 bytes read, at most 6 are asked for.
      // Later replies stay queued for the next Read.
      ssize_t n = read(m_fd, buf, std::min(sizeof buf, count - got.size()));
      if (n <= 0) break;
      got.insert(got.end(), buf, buf + n);
    }
    return HexText(got);
  }

 private:
  int m_fd = -1;
};

// Starts a simulator with a pseudo-terminal and no UDP. ASSERT cannot be used in a function that
// returns a value, so the callers check the pointer themselves.
std::unique_ptr<CamsimProcess> StartLine(std::vector<int> cameras) {
  CamsimConfig config;
  config.udp = false;
  config.pty = true;
  config.cameras = std::move(cameras);
  std::string error;
  auto cam = CamsimProcess::Start(config, &error);
  EXPECT_TRUE(cam) << error;
  return cam;
}

}  // namespace

TEST(CamsimSerial, CamerasOneAndThreeAnswerOnOneLine) {
  auto line = StartLine({1, 3});
  ASSERT_TRUE(line);
  ASSERT_FALSE(line->SerialPath().empty());
  TerminalPeer port(line->SerialPath());
  ASSERT_TRUE(port.Ok());
  // Camera 2 is not on the line: had it answered, its reply would come first.
  port.Write("82 09 00 02 ff 81 09 00 02 ff 83 01 04 00 02 ff");
  // A reply starts with the camera's address plus 8 in the high digit: camera 1 gives 90, camera 3
  // gives b0. The 16 bytes are a version reply of 10, then an acknowledge and a completion of 3
  // each.
  EXPECT_EQ(port.Read(16), "90 50 00 01 06 01 01 00 02 ff b0 41 ff b0 51 ff");

  std::vector<CamsimLogRecord> log;
  // Six records are expected, three packets in and three replies out. The predicate copies the log
  // so that the checks below work on the same list that met the condition.
  ASSERT_TRUE(line->WaitForLog([&](const auto& l) { log = l; return l.size() >= 6; }, 10000));
  // Received and sent records are compared separately, because the order in which the two kinds
  // interleave is not fixed.
  std::vector<std::string> received, sent;
  for (const CamsimLogRecord& r : log) {
    EXPECT_EQ(r.via, "serial");
    (r.dir == "rx" ? received : sent).push_back(std::to_string(r.camera) + " " + r.kind);
  }
  EXPECT_EQ(received, (std::vector<std::string>{"2 ignored", "1 inquiry", "3 command"}));
  EXPECT_EQ(sent, (std::vector<std::string>{"1 answer", "3 ack", "3 completion"}));
}

TEST(CamsimSerial, EachCameraKeepsItsOwnState) {
  auto line = StartLine({1, 3});
  ASSERT_TRUE(line);
  TerminalPeer port(line->SerialPath());
  ASSERT_TRUE(port.Ok());
  port.Write("83 01 04 35 05 ff");
  EXPECT_EQ(port.Read(6), "b0 41 ff b0 51 ff");
  port.Write("81 09 04 35 ff 83 09 04 35 ff");
  // Camera 1 still reports mode 0 while camera 3 reports the 5 it was just given.
  EXPECT_EQ(port.Read(8), "90 50 00 ff b0 50 05 ff");
  EXPECT_EQ(line->MustControl("get wbMode camera=3"), "5");
  // Control hands back the error text, where the test wants to see the refusal.
  EXPECT_EQ(line->Control("get wbMode camera=2"), "error no camera 2");
}

TEST(CamsimSerial, FaultsHitOnlyTheCameraTheyName) {
  auto line = StartLine({1, 3});
  ASSERT_TRUE(line);
  TerminalPeer port(line->SerialPath());
  ASSERT_TRUE(port.Ok());
  // Without a count the fault stays active until clear-faults, so it has to be removed before the
  // next fault is tried.
  ASSERT_EQ(line->MustControl("fault not-executable camera=3"), "");
  port.Write("83 09 04 35 ff 81 09 04 35 ff");
  EXPECT_EQ(port.Read(8), "b0 61 41 ff 90 50 00 ff");
  ASSERT_EQ(line->MustControl("clear-faults"), "");
  ASSERT_EQ(line->MustControl("fault wrong-length=-1 count=1"), "");
  port.Write("83 09 04 35 ff 83 09 04 35 ff");
  // The first reply loses its one data byte and shrinks from b0 50 00 ff to b0 50 ff. That uses up
  // the count, so the second arrives whole: 3 + 4 = 7 bytes.
  EXPECT_EQ(port.Read(7), "b0 50 ff b0 50 00 ff");
}

TEST(CamsimSerial, NoiseWithoutTerminatorIsDroppedAndTheLineRecovers) {
  auto line = StartLine({1});
  ASSERT_TRUE(line);
  TerminalPeer port(line->SerialPath());
  ASSERT_TRUE(port.Ok());
  std::string noise;
  for (int i = 0; i < 70; ++i) noise += "01 ";
  port.Write(noise);
  // Waiting for the log entry makes sure the noise has been dropped before the inquiry is written;
  // otherwise the two could run together into one packet.
  ASSERT_TRUE(line->WaitForLog([](const auto& log) { return !log.empty(); }, 10000));
  EXPECT_EQ(line->Log()[0].kind, "ignored");
  port.Write("81 09 04 35 ff");
  EXPECT_EQ(port.Read(4), "90 50 00 ff");
}
