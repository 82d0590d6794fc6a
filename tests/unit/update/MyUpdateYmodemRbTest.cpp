// Into lrzsz's rb, a standard YMODEM receiver, over a pseudo-terminal pair
// with a line latency. rb takes the whole data phase but not the loader's
// ending (a second EOT instead of a closing block 0): it runs with -U to keep
// the file, and the test ends it once the sender is done.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "Platform/Serial/SerialPort.h"
#include "Update/MyUpdateYmodem.h"
#include "support/RecordingLog.h"
#include "support/ChildProcess.h"
#include "support/update/RecordingUpdateLog.h"
#include "support/update/PacedRelay.h"
#include "support/update/RecordingClock.h"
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

// socat's bare pair delivers at once: rb's NAK to an EOT that another byte
// followed within a second would make it drop the file; the second EOT waits
// for rb's answer, and rb, still waiting for a next file, keeps this one.
// rb flushes its input right after each ACK, and the sender writes the next
// block as soon as it reads the ACK (as the loader expects): when rb is
// scheduled out between the two, as on a loaded machine, it loses the block
// and the run fails before its end. Such a run is made again, up to five
// times in all; the end of the transfer is what is tested here.
struct DirectRun
{
    bool reachedTheEnd = false;
    std::vector<wxString> updateLines;
    bool startedLogged = false;
    bool fileKept = false;
};

DirectRun RunIntoRbDirect(const std::vector<unsigned char>& bytes)
{
    DirectRun run;
    TempDir links;
    ChildProcess socat;
    EXPECT_TRUE(socat.Start({"socat", "pty,raw,echo=0,link=" + links.File("ttyA"),
                             "pty,raw,echo=0,link=" + links.File("ttyB")}));
    const auto upBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((access(links.File("ttyA").c_str(), F_OK) != 0 || access(links.File("ttyB").c_str(), F_OK) != 0) &&
           std::chrono::steady_clock::now() < upBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SerialPort::RegisterDevice(kCom, links.File("ttyA"));

    TempDir received;
    TempDir dir;
    EXPECT_TRUE(WriteBytes(dir.File("local.bin"), bytes));
    RecordingLog colourLog;
    RecordingUpdateLog updateLog;
    // Real waits, the longest a second; rb comes up as a loader would, once
    // the wake-up has gone out (it drops what waits on its line at start).
    RecordingClock clock(1000);
    ChildProcess rb;
    bool started = false;
    clock.onSleep = [&](int ms) {
        if (ms != 100 || started)
            return;
        started = true;
        const int end = open(links.File("ttyB").c_str(), O_RDWR | O_NOCTTY);
        EXPECT_TRUE(end >= 0 && rb.Start({"rb", "--ymodem", "-q"}, received.Path(), end, end));
        if (end >= 0)
            close(end);
    };
    MyUpdateYmodem sender(&updateLog, clock);
    sender.Send(dir.File("local.bin"), kCom, "COM4:pty");
    EXPECT_TRUE(started);
    run.updateLines = updateLog.lines;
    run.startedLogged = colourLog.Contains("Update started.");
    // The sender pauses 100 ms after its first EOT, which goes out once every
    // block was acknowledged; its wake-up took ten such pauses before.
    const std::vector<int> sleeps = clock.Sleeps();
    run.reachedTheEnd = std::count(sleeps.begin(), sleeps.end(), 100) > 10;

    // rb asks for the batch's next file; ended meanwhile, it keeps this one.
    rb.Signal(SIGTERM);
    EXPECT_GE(rb.Wait(10000), 0);
    run.fileKept = ReadBytes(received.File("firmware.bin")) == bytes;
    return run;
}

TEST(YmodemIntoRbDirect, FileIsKeptOverABarePseudoTerminalPair)
{
    const auto bytes = PatternBytes(5000);
    DirectRun run;
    std::string attempts;
    for (int attempt = 0; attempt < 5 && !run.reachedTheEnd; ++attempt)
    {
        run = RunIntoRbDirect(bytes);
        attempts += "attempt " + std::to_string(attempt + 1) + ":\n";
        for (const wxString& line : run.updateLines)
            attempts += "  " + line.ToStdString() + "\n";
    }
    SCOPED_TRACE(attempts);
    ASSERT_TRUE(run.reachedTheEnd);
    EXPECT_EQ(run.updateLines.back(), "The update succeeded.");
    EXPECT_EQ(run.updateLines.front(), "  1/5 [20.00]");
    EXPECT_TRUE(run.startedLogged);
    EXPECT_TRUE(run.fileKept);
}
