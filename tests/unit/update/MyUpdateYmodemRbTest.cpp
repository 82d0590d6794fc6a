// Into lrzsz's rb, a standard YMODEM receiver, over a pseudo-terminal pair
// with a line latency. rb takes the whole data phase but not the loader's
// ending (a second EOT instead of a closing block 0): it runs with -U to keep
// the file, and the test ends it once the sender is done.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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
    // rb flushes its input right after each C and ACK it writes: what arrives
    // sooner than that is lost, so the line takes a few milliseconds each way.
    PacedRelay line(kCom, 0, std::chrono::milliseconds(10));
    TempDir received;
    RecordingLog colourLog;
    RecordingUpdateLog updateLog;
    TempDir dir;
    const auto bytes = PatternBytes(GetParam());
    ASSERT_TRUE(WriteBytes(dir.File("local.bin"), bytes));
    std::thread sending([&] {
        MyUpdateYmodem sender(&updateLog);
        sender.Send(dir.File("local.bin"), kCom, "COM4:pty");
    });
    // rb starts once the wake-up is through: it drops what waits on its line
    // at start, and a '1' it read as noise would time its next 'C' against block 0.
    const auto wokenBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (line.DeliveredToB().empty() && std::chrono::steady_clock::now() < wokenBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int endB = open(line.SideB().c_str(), O_RDWR | O_NOCTTY);
    ChildProcess rb;
    const bool started = endB >= 0 && rb.Start({"rb", "--ymodem", "-U", "-q"}, received.Path(), endB, endB);
    if (endB >= 0)
        close(endB);
    sending.join();
    ASSERT_TRUE(started);

    // rb waits for a closing block 0 that never comes. Dropping the line ends
    // its wait; it closes the file as it gives up.
    line.HangUpB();
    EXPECT_GE(rb.Wait(10000), 0);
    EXPECT_TRUE(ReadBytes(received.File("firmware.bin")) == bytes);
    ASSERT_FALSE(updateLog.lines.empty());
    EXPECT_EQ(updateLog.lines.back(), "The update succeeded.");
    EXPECT_TRUE(colourLog.Contains("Update started."));
}

INSTANTIATE_TEST_SUITE_P(Sizes, YmodemIntoRb, testing::Values(1, 128, 129, 1024, 1025, 100000, 300000));
