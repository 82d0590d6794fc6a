// Into lrzsz's rb, a standard YMODEM receiver, over a pseudo-terminal pair
// with a line latency. rb takes the whole data phase but not the loader's
// ending (a second EOT instead of a closing block 0): it runs with -U to keep
// the file, and the test ends it once the sender is done.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "Update/MyUpdateYmodem.h"
#include "support/RecordingLog.h"
#include "support/update/ChildProcess.h"
#include "support/update/RecordingUpdateLog.h"
#include "support/update/PacedRelay.h"
#include "support/update/TestFiles.h"

namespace {
constexpr int kCom = 4;
}

class YmodemIntoRb : public testing::TestWithParam<size_t>
{
};

TEST_P(YmodemIntoRb, FileArrivesByteForByte)
{
    PacedRelay line(kCom, 0, std::chrono::milliseconds(1));
    TempDir received;
    const int endB = open(line.SideB().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(endB, 0);
    ChildProcess rb;
    ASSERT_TRUE(rb.Start({"rb", "--ymodem", "-U", "-q"}, received.Path(), endB, endB));
    close(endB);

    RecordingLog colourLog;
    RecordingUpdateLog updateLog;
    TempDir dir;
    const auto bytes = PatternBytes(GetParam());
    ASSERT_TRUE(WriteBytes(dir.File("local.bin"), bytes));
    MyUpdateYmodem sender(&updateLog);
    sender.Send(dir.File("local.bin"), kCom, "COM4:pty");

    // rb waits for a closing block 0 that never comes; ending it writes out what it holds.
    rb.Signal(SIGTERM);
    EXPECT_GE(rb.Wait(5000), 0);
    EXPECT_TRUE(ReadBytes(received.File("firmware.bin")) == bytes);
    ASSERT_FALSE(updateLog.lines.empty());
    EXPECT_EQ(updateLog.lines.back(), "The update succeeded.");
    EXPECT_TRUE(colourLog.Contains("Update started."));
}

INSTANTIATE_TEST_SUITE_P(Sizes, YmodemIntoRb, testing::Values(1, 128, 129, 1024, 1025, 100000, 300000));
