/*
 * These tests run whole transfers through MyUpdateYmodem against a scripted loader on the same
 * port number, then compare what reached the loader and what was logged. A test first builds the
 * loader with its answers to wake-ups, blocks and EOTs, then a Ymodem fixture, and calls Send,
 * which blocks until the sender has finished. The loader's events are stamped on its own thread,
 * so tests that need the last of them wait for a count before reading. Two logs are checked: the
 * colour log tells the whole course, while the update log holds progress, retries, errors and the
 * result. A few tests check YmodemBlock's arithmetic directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "Update/MyUpdateYmodem.h"
#include "Update/YmodemBlock.h"
#include "support/RecordingLog.h"
#include "support/update/RecordingClock.h"
#include "support/update/RecordingUpdateLog.h"
#include "support/update/ScriptedLoader.h"
#include "support/update/TestFiles.h"

namespace {
using Bytes = std::vector<unsigned char>;
constexpr int kCom = 7;
constexpr unsigned char kAck = 0x06, kNak = 0x15, kCan = 0x18, kEot = 0x04;

// Gives a test its logs, clock and scratch directory. Only updateLog and clock are passed to the
// sender; colourLog is filled without being handed over, so it has to exist before Send runs.
struct Ymodem
{
    RecordingLog colourLog;
    RecordingUpdateLog updateLog;
    RecordingClock clock;
    TempDir dir;

    // Waits pass for real up to 100 ms, so the loader's thread gets its turn
    // as on a real line; the seconds-long ones are cut short.
    Ymodem() : clock(100) {}
    // The local name differs on purpose from the "firmware.bin" expected in block 0, so a header
    // built from the local path would fail the tests. A second call in the same test overwrites
    // the first file.
    wxString MakeFile(const Bytes& bytes)
    {
        const std::string path = dir.File("local-name.bin");
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    // The sender lives only for this call, so the logs and sleeps read afterwards are final.
    void Send(const wxString& path, int com = kCom)
    {
        MyUpdateYmodem sender(&updateLog, clock);
        sender.Send(path, com, "COM7:Serial0");
    }
};

// Answers the n-th wake-up, counted from 0, with answers[n], and later ones with 'C'.
// Greeting({{kCan}}) thus cancels the first wake-up and requests the file at the second. The list
// is captured by copy because the returned function outlives this call.
ScriptedLoader::OnWakeUp Greeting(std::vector<Bytes> answers)
{
    return [answers](int n) { return n < static_cast<int>(answers.size()) ? answers[n] : Bytes{'C'}; };
}

// Acknowledges all blocks except the given one, where 0 is the header and 1 the first data block.
// An empty answer keeps the loader silent at that block, which stops the transfer there.
ScriptedLoader::OnBlock AnswerBlock(int number, Bytes answer)
{
    return [=](const Bytes&, int n) { return n == number ? answer : Bytes{kAck}; };
}

// Keeps the events that are not blocks, in order of arrival: wake-ups, the reply to a CAN, and
// EOTs. The first is the wake-up '1', which callers interested only in the ending skip with
// begin() + 1.
std::vector<Bytes> SingleBytes(const ScriptedLoader& loader)
{
    std::vector<Bytes> singles;
    for (const auto& e : loader.Events())
        if (!e.IsBlock())
            singles.push_back(e.bytes);
    return singles;
}

// A loader that wakes slower than the port's read time-out (a loaded machine)
// costs attempts before its request is read: the update log holds their
// retries in order, then the result.
void ExpectRetriesThenSuccess(const std::vector<wxString>& lines, size_t leastRetries)
{
    // The extra one is the result line. This check also keeps back() off an empty list, and the
    // loop below stops before the result: of three lines, only "Retry... 0" and "Retry... 1" are
    // compared.
    ASSERT_GE(lines.size(), leastRetries + 1);
    EXPECT_EQ(lines.back(), "The update succeeded.");
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i], wxString::Format("Retry... %d", static_cast<int>(i)));
}
}

TEST(YmodemBlock, CrcIsXmodemCrc16)
{
    const unsigned char check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0x31C3 is the published check value of CRC-16/XMODEM (polynomial 0x1021, initial value 0)
    // for these nine digits. The array has no terminating zero, so sizeof gives exactly 9.
    EXPECT_EQ(YmodemBlock::Crc16(check, sizeof check), 0x31C3);
}

TEST(Ymodem, OneByteFileOnTheWire)
{
    ScriptedLoader loader(kCom);
    Ymodem y;
    y.Send(y.MakeFile({0x5A}));

    // Five events make up the smallest transfer: wake-up, block 0, one data block and two EOTs.
    // The second EOT may be recorded only after Send has returned, hence the wait.
    ASSERT_TRUE(loader.WaitForEvents(5, 10000));
    const auto events = loader.Events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].bytes, Bytes{'1'});

    // 0x01 opens a 128-byte block, followed by its number and the number's complement (0x00,
    // 0xFF). The name ends with a zero byte and the size follows in decimal digits. Zeros fill up
    // to 131 bytes, 3 of framing and 128 of data, before the two CRC bytes.
    Bytes header{0x01, 0x00, 0xFF, 'f', 'i', 'r', 'm', 'w', 'a', 'r', 'e', '.', 'b', 'i', 'n', 0x00, '1'};
    header.resize(131, 0x00);
    header.insert(header.end(), {0x2B, 0x7C});
    EXPECT_EQ(events[1].bytes, header);

    // Block 1 carries the single file byte and 127 fill bytes of 0x1A, not zeros as in the header.
    // So small a remainder goes in a short block.
    Bytes data{0x01, 0x01, 0xFE, 0x5A};
    data.resize(131, 0x1A);
    data.insert(data.end(), {0x39, 0x16});
    EXPECT_EQ(events[2].bytes, data);

    EXPECT_EQ(events[3].bytes, Bytes{kEot});
    EXPECT_EQ(events[4].bytes, Bytes{kEot});
    EXPECT_EQ(y.updateLog.lines, std::vector<wxString>{"The update succeeded."});
    EXPECT_EQ(y.colourLog.Lines(),
              (std::vector<wxString>{"Connecting...", "Update started.", "The update succeeded."}));
}

TEST(Ymodem, WaitsOfTheHandshakeAndTheEnd)
{
    ScriptedLoader loader(kCom);
    Ymodem y;
    y.Send(y.MakeFile({0x5A}));
    // 1 s before the wake-up, ten runs of the event loop 100 ms apart, 100 ms
    // between the EOTs (a late answer adds waits of its own in between).
    const auto sleeps = y.clock.Sleeps();
    // One wait before the wake-up, ten after it and one between the EOTs make twelve, the least
    // possible. The clock lists the waits as asked for, so the first reads 1000 although it is cut
    // to 100 ms. The check also covers the begin() + 11 below.
    ASSERT_GE(sleeps.size(), 12u);
    EXPECT_EQ(std::vector<int>(sleeps.begin(), sleeps.begin() + 11),
              (std::vector<int>{1000, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(sleeps.back(), 100);
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 2000), 0);
}

TEST(Ymodem, EndIsEotGapEotWithoutAClosingBlock)
{
    ScriptedLoader loader(kCom);
    Ymodem y;
    y.Send(y.MakeFile(PatternBytes(2000)));
    // 2000 bytes take two data blocks, so the events are the wake-up, blocks 0 to 2 and the EOTs
    // at index 4 and 5.
    ASSERT_TRUE(loader.WaitForEvents(6, 10000));
    const auto events = loader.Events();
    // Nothing follows the second EOT, not even an empty block 0.
    EXPECT_FALSE(loader.WaitForEvents(7, 300));
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[4].bytes, Bytes{kEot});
    EXPECT_EQ(events[5].bytes, Bytes{kEot});
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(events[5].at - events[4].at);
    // Arrival times carry the scheduling of both threads, and the first EOT
    // may be read late; without the pause the gap would be near 0.
    EXPECT_GE(gap.count(), 50);
    EXPECT_LT(gap.count(), 400);
}

// One way for the loader to answer the end of a transfer. An ACK or a 'C' to the first EOT ends it
// at once; a NAK or silence brings the second EOT. Silence after that still counts as success, so
// only a NAK to the second EOT or a CAN to either makes the update fail.
struct EndCase
{
    const char* name;
    std::vector<Bytes> answers; // to the first and second EOT
    bool secondEot;
    const char* error; // the colour log's line before the result, or null
    const char* result;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name in
// place of its raw bytes.
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class YmodemEnd : public testing::TestWithParam<EndCase>
{
};

TEST_P(YmodemEnd, AnswersToTheEotsDecideTheResult)
{
    const EndCase& c = GetParam();
    const std::vector<Bytes> answers = c.answers;
    // An EOT past the end of the list gets an empty answer, so {} in a case means silence at both.
    ScriptedLoader loader(kCom, {}, {}, [answers](int n) { return n < int(answers.size()) ? answers[n] : Bytes{}; });
    Ymodem y;
    y.Send(y.MakeFile(PatternBytes(2000)));
    std::vector<Bytes> ends{{kEot}};
    if (c.secondEot)
        ends.push_back({kEot});
    const auto singles = SingleBytes(loader);
    EXPECT_EQ(std::vector<Bytes>(singles.begin() + 1, singles.end()), ends);
    EXPECT_EQ(y.updateLog.lines.back(), c.result);
    const auto lines = y.colourLog.Lines();
    ASSERT_GE(lines.size(), 2u);
    // The result is the last line in the colour log, so the one before it is the error, or "Update
    // started." when nothing went wrong in between.
    EXPECT_EQ(lines[lines.size() - 2], c.error ? c.error : "Update started.");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YmodemEnd,
    testing::Values(EndCase{"NAK then ACK", {{kNak}, {kAck}}, true, nullptr, "The update succeeded."},
                    EndCase{"ACK ends the file", {{kAck}}, false, nullptr, "The update succeeded."},
                    EndCase{"ACK then C for a next file", {{kAck, 'C'}}, false, nullptr, "The update succeeded."},
                    EndCase{"C for a next file", {{'C'}}, false, nullptr, "The update succeeded."},
                    EndCase{"silent", {}, true, nullptr, "The update succeeded."},
                    EndCase{"noise then NAK, then silent", {{'x', kNak}}, true, nullptr, "The update succeeded."},
                    EndCase{"both refused", {{kNak}, {kNak}}, true, "ERR: The end of the transfer was refused.",
                            "The update failed."},
                    EndCase{"cancelled at the first", {{kCan}}, false, "The commnuication aborted.",
                            "The update failed."},
                    EndCase{"cancelled at the second", {{kNak}, {kCan}}, true, "The commnuication aborted.",
                            "The update failed."}));

// Bytes that arrive together with the last block's ACK, before any EOT has been sent.
struct StaleCase
{
    const char* name;
    Bytes lastBlockAnswer; // its ACK and what stays waiting behind it
};

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class YmodemStaleBeforeTheEnd : public testing::TestWithParam<StaleCase>
{
};

// An ACK or 'C' taken as the answer to the first EOT would end the transfer without a second one.
// Seeing both EOTs therefore proves that the leftover bytes were discarded before the first went
// out. Block 2 is the last data block of 2000 bytes.
TEST_P(YmodemStaleBeforeTheEnd, IsNoAnswerToTheFirstEot)
{
    // The loader answers the EOTs as a standard receiver: NAK, then ACK.
    ScriptedLoader loader(kCom, {}, AnswerBlock(2, GetParam().lastBlockAnswer));
    Ymodem y;
    y.Send(y.MakeFile(PatternBytes(2000)));
    ASSERT_TRUE(loader.WaitForEvents(6, 2000));
    const auto singles = SingleBytes(loader);
    EXPECT_EQ(std::vector<Bytes>(singles.begin() + 1, singles.end()), (std::vector<Bytes>{{kEot}, {kEot}}));
    EXPECT_EQ(y.updateLog.lines.back(), "The update succeeded.");
}

INSTANTIATE_TEST_SUITE_P(Cases, YmodemStaleBeforeTheEnd,
                         testing::Values(StaleCase{"a second ACK", {kAck, kAck}},
                                         StaleCase{"a request for a next file", {kAck, 'C'}},
                                         StaleCase{"noise and an ACK", {kAck, 'x', 'y', kAck}}));

TEST(Ymodem, SecondEotWaitsForALateAnswerToTheFirst)
{
    // The first EOT is stamped before its answer is held back for 600 ms, so the gap cannot be
    // shorter than that if the sender waits. The upper bound of 1500 ms shows that it goes on once
    // the NAK is in, rather than sitting out the wait of about two seconds that a silent loader
    // gets.
    ScriptedLoader loader(kCom, {}, {}, [](int n) {
        if (n == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return Bytes{n == 0 ? kNak : kAck};
    });
    Ymodem y;
    y.Send(y.MakeFile({0x5A}));
    const auto events = loader.Events();
    ASSERT_EQ(events.size(), 5u);
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(events[4].at - events[3].at);
    EXPECT_GE(gap.count(), 600);
    EXPECT_LT(gap.count(), 1500);
    EXPECT_EQ(y.updateLog.lines.back(), "The update succeeded.");
}

TEST(Ymodem, LoaderSilentAtTheEndGetsTheSecondEotAfterTheWait)
{
    ScriptedLoader loader(kCom, {}, {}, ScriptedLoader::SilentAtTheEnd());
    Ymodem y;
    y.Send(y.MakeFile({0x5A}));
    const auto events = loader.Events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[4].bytes, Bytes{kEot});
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(events[4].at - events[3].at);
    // The wait passes in real time although the clock cuts long sleeps to 100 ms. The margins
    // around two seconds allow for thread scheduling.
    EXPECT_GE(gap.count(), 1900);
    EXPECT_LT(gap.count(), 2500);
    EXPECT_EQ(y.updateLog.lines, std::vector<wxString>{"The update succeeded."});
}

TEST(YmodemBlock, CountRoundsUpWithoutOverflow)
{
    EXPECT_EQ(YmodemBlock::Count(1), 1);
    EXPECT_EQ(YmodemBlock::Count(1024), 1);
    EXPECT_EQ(YmodemBlock::Count(1025), 2);
    // Adding 1023 to this size before dividing would overflow a 32-bit int. The right count is
    // 2^31 / 1024 = 2097152.
    EXPECT_EQ(YmodemBlock::Count(0x7FFFFFFF), 2097152);
}

TEST(Ymodem, ProgressOfTheLargestFileCountsItsBlocks)
{
    // Leaving the first data block unanswered ends the transfer there, so the test gets its
    // progress line without sending 2 GiB. One block of 2097152 is about 0.00005 percent, shown as
    // 0.00.
    ScriptedLoader loader(kCom, {}, AnswerBlock(1, {}));
    Ymodem y;
    const std::string path = y.dir.File("fw.bin");
    ASSERT_TRUE(WriteBytes(path, {}));
    ASSERT_EQ(truncate(path.c_str(), MyUpdateYmodem::kMaxFileSize), 0); // sparse
    y.Send(path);
    EXPECT_EQ(y.updateLog.lines, (std::vector<wxString>{"  1/2097152 [ 0.00]", "The update failed."}));
}

TEST(Ymodem, BlockSizesAndProgressLines)
{
    ScriptedLoader loader(kCom);
    Ymodem y;
    const Bytes bytes = PatternBytes(1200);
    y.Send(y.MakeFile(bytes));
    const auto blocks = loader.Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    // 1029 is 3 bytes of framing, 1024 of data and 2 of CRC. The file splits into 1024 + 176
    // bytes, and the remaining 848 bytes of the second block are fill.
    EXPECT_EQ(blocks[1].size(), 1029u);
    EXPECT_EQ(blocks[2].size(), 1029u); // the last 176 bytes still go in a long block
    const Bytes joined = loader.DataFields();
    EXPECT_TRUE(Bytes(joined.begin(), joined.begin() + 1200) == bytes);
    EXPECT_TRUE(std::all_of(joined.begin() + 1200, joined.end(), [](unsigned char c) { return c == 0x1A; }));
    EXPECT_EQ(y.updateLog.lines,
              (std::vector<wxString>{"  1/2 [50.00]", "  2/2 [100.00]", "The update succeeded."}));
}

TEST(Ymodem, BlockNumbersPast255AndEveryByteArrives)
{
    ScriptedLoader loader(kCom);
    Ymodem y;
    const Bytes bytes = PatternBytes(300000);
    y.Send(y.MakeFile(bytes));
    const auto blocks = loader.Blocks();
    // 300000 / 1024 is just under 293, rounded up. The block number is one byte, so block 256 goes
    // out as 0x00 with complement 0xFF yet still carries file data, and block 257 as 0x01. The
    // progress lines count on without wrapping.
    ASSERT_EQ(blocks.size(), 294u); // block 0 and 293 data blocks
    EXPECT_EQ(blocks[255][1], 0xFF);
    EXPECT_EQ(blocks[256][1], 0x00);
    EXPECT_EQ(blocks[256][2], 0xFF);
    EXPECT_EQ(blocks[257][1], 0x01);
    EXPECT_EQ(blocks[257][2], 0xFE);
    const Bytes joined = loader.DataFields();
    EXPECT_TRUE(Bytes(joined.begin(), joined.begin() + 300000) == bytes);
    ASSERT_EQ(y.updateLog.lines.size(), 294u);
    EXPECT_EQ(y.updateLog.lines[255], "256/293 [87.37]");
    EXPECT_EQ(y.updateLog.lines[256], "257/293 [87.71]");
    EXPECT_EQ(y.updateLog.lines.back(), "The update succeeded.");
}

TEST(Ymodem, RequestAfterTwoOtherBytesIsNotTakenAndKeptBytesAreLoggedEscaped)
{
    // The first 'C' comes after two other bytes and is passed over. The second follows a single
    // byte, 0x01, and is taken; that byte is what the colour log shows as \x01.
    ScriptedLoader loader(kCom, Greeting({{'x', 'y', 'C', 0x01, 'C'}}));
    Ymodem y;
    y.Send(y.MakeFile({0x5A}));
    EXPECT_EQ(y.colourLog.Lines(),
              (std::vector<wxString>{"Connecting...", "\\x01", "Update started.", "The update succeeded."}));
    EXPECT_EQ(SingleBytes(loader).front(), Bytes{'1'});
    EXPECT_EQ(loader.Blocks().size(), 2u);
}

TEST(Ymodem, NoiseBeyondTheHandshakeBufferIsDropped)
{
    // Three buffers' worth of noise cannot be held at once, so the sender has to discard some to
    // reach the request. The tail repeats the pattern of a kept byte before a 'C', here a newline
    // that is logged as \n.
    Bytes noise(3 * MyUpdateYmodem::kHandshakeBuffer, 'n');
    noise.insert(noise.end(), {'C', '\n', 'C'});
    ScriptedLoader loader(kCom, Greeting({noise}));
    Ymodem y;
    y.Send(y.MakeFile({0x5A}));
    EXPECT_TRUE(y.colourLog.Contains("\\n"));
    ExpectRetriesThenSuccess(y.updateLog.lines, 0);
    // The noise cost no attempt: the loader was woken once.
    ASSERT_TRUE(loader.WaitForEvents(5, 10000));
    EXPECT_EQ(SingleBytes(loader), (std::vector<Bytes>{{'1'}, {kEot}, {kEot}}));
}

// A CAN costs one attempt: the sender replies with 'a' and sends the wake-up '1' again, which
// Greeting then answers with 'C'. The seven events are these three, two blocks and two EOTs.
TEST(Ymodem, CanDuringTheHandshakeIsAnsweredAndTheLoaderWokenAgain)
{
    ScriptedLoader loader(kCom, Greeting({{kCan}}));
    Ymodem y;
    y.Send(y.MakeFile({0x5A}));
    ASSERT_TRUE(loader.WaitForEvents(7, 10000));
    EXPECT_EQ(SingleBytes(loader), (std::vector<Bytes>{{'1'}, {'a'}, {'1'}, {kEot}, {kEot}}));
    EXPECT_TRUE(y.colourLog.Contains("Retry... 0"));
    ExpectRetriesThenSuccess(y.updateLog.lines, 1);
}

// Unlike a CAN, silence does not bring another wake-up: ten retries are logged, yet the loader
// sees a single '1'. "Connecting..." goes to the colour log alone, so the update log is compared
// from the second expected line on.
TEST(Ymodem, SilentLoaderEndsAfterTenAttempts)
{
    ScriptedLoader loader(kCom, [](int) { return Bytes{}; });
    Ymodem y;
    y.Send(y.MakeFile({0x5A}));
    std::vector<wxString> expected{"Connecting..."};
    for (int i = 0; i < 10; ++i)
        expected.push_back(wxString::Format("Retry... %d", i));
    expected.push_back("ERR: Fail to read. ");
    EXPECT_EQ(y.colourLog.Lines(), expected);
    // Why it failed stands in the update log too; there is no result line.
    EXPECT_EQ(y.updateLog.lines, std::vector<wxString>(expected.begin() + 1, expected.end()));
    EXPECT_EQ(SingleBytes(loader), std::vector<Bytes>{{'1'}});
}

// A header without an ACK is not sent again, and the run stops before "Update started." with an
// error in both logs and no result line.
TEST(Ymodem, UnacknowledgedHeaderEndsWithoutResult)
{
    ScriptedLoader loader(kCom, {}, AnswerBlock(0, {}));
    Ymodem y;
    y.Send(y.MakeFile({0x5A}));
    EXPECT_EQ(y.colourLog.Lines(),
              (std::vector<wxString>{"Connecting...", "ERR: in waiting a packet request."}));
    EXPECT_EQ(y.updateLog.lines, std::vector<wxString>{"ERR: in waiting a packet request."});
    EXPECT_EQ(loader.Blocks().size(), 1u);
}

// An answer to data block 2 that is not an ACK, with the log lines it leads to. colourTail is
// compared with the end of the colour log only; why stays empty where the update log gives no
// reason before the result.
struct DataFaultCase
{
    const char* name;
    Bytes answer; // to data block 2
    std::vector<wxString> colourTail;
    std::vector<wxString> why; // in the update log before the result
};

void PrintTo(const DataFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class YmodemDataFault : public testing::TestWithParam<DataFaultCase>
{
};

TEST_P(YmodemDataFault, FailsWithoutResendingOrEnding)
{
    const DataFaultCase& c = GetParam();
    ScriptedLoader loader(kCom, {}, AnswerBlock(2, c.answer));
    Ymodem y;
    y.Send(y.MakeFile(PatternBytes(5000)));
    // 5000 bytes make five blocks. The line for block 2 is there although that block is never
    // acknowledged, so a progress line means sent, not accepted.
    std::vector<wxString> updateLines{"  1/5 [20.00]", "  2/5 [40.00]"};
    updateLines.insert(updateLines.end(), c.why.begin(), c.why.end());
    updateLines.push_back("The update failed.");
    EXPECT_EQ(y.updateLog.lines, updateLines);
    const auto lines = y.colourLog.Lines();
    ASSERT_GE(lines.size(), c.colourTail.size());
    EXPECT_EQ(std::vector<wxString>(lines.end() - c.colourTail.size(), lines.end()), c.colourTail);
    // No block is sent twice and no EOT follows.
    EXPECT_FALSE(loader.WaitForEvents(5, 200));
    EXPECT_EQ(loader.Blocks().size(), 3u);
    EXPECT_EQ(SingleBytes(loader), std::vector<Bytes>{{'1'}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YmodemDataFault,
    testing::Values(DataFaultCase{"silence", {}, {"Update started.", "The update failed."}, {}},
                    DataFaultCase{"NAK", {kNak}, {"Update started.", "The update failed."}, {}},
                    DataFaultCase{"C and NAK", {'C', kNak, kNak}, {"Update started.", "The update failed."}, {}},
                    DataFaultCase{"CAN", {kCan}, {"The commnuication aborted.", "The update failed."},
                                  {"The commnuication aborted."}}));

struct RefusedFileCase
{
    const char* name;
    long long size; // -1: no file
    const char* message;
};

void PrintTo(const RefusedFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class YmodemRefusedFile : public testing::TestWithParam<RefusedFileCase>
{
};

// The loader listens on the port, so an unwanted wake-up would show up as an event. Neither that
// nor a single clock step may occur, and both logs hold just the message with the path.
TEST_P(YmodemRefusedFile, BeforeThePortIsOpened)
{
    const RefusedFileCase& c = GetParam();
    ScriptedLoader loader(kCom);
    Ymodem y;
    const std::string path = y.dir.File("fw.bin");
    if (c.size >= 0)
    {
        ASSERT_TRUE(WriteBytes(path, {}));
        ASSERT_EQ(truncate(path.c_str(), c.size), 0); // sparse: no disk space used
    }
    y.Send(path);
    EXPECT_EQ(y.colourLog.Lines(), std::vector<wxString>{c.message + path});
    EXPECT_EQ(y.updateLog.lines, std::vector<wxString>{c.message + path});
    EXPECT_TRUE(y.clock.Steps().empty());
    EXPECT_FALSE(loader.WaitForEvents(1, 100));
}

// 1ll << 31 is 2147483648, one byte above the largest size accepted; the shift needs a 64-bit
// type.
INSTANTIATE_TEST_SUITE_P(Cases, YmodemRefusedFile,
                         testing::Values(RefusedFileCase{"missing", -1, "ERR: File open error. "},
                                         RefusedFileCase{"empty", 0, "ERR: Zero file size. "},
                                         RefusedFileCase{"2 GiB", 1ll << 31, "ERR: File too large. "}));

TEST(Ymodem, LargestSizeTheFieldCarriesIsTaken)
{
    ScriptedLoader loader(kCom, {}, AnswerBlock(0, {}));
    Ymodem y;
    const std::string path = y.dir.File("fw.bin");
    ASSERT_TRUE(WriteBytes(path, {}));
    ASSERT_EQ(truncate(path.c_str(), MyUpdateYmodem::kMaxFileSize), 0);
    y.Send(path);
    const auto blocks = loader.Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    // The field starts after the 3 framing bytes and is 23 long: 12 for the name, 1 for the zero
    // byte and 10 for the digits. The expected string appends '\0' separately because a literal
    // would be cut off at it.
    const std::string field(blocks[0].begin() + 3, blocks[0].begin() + 3 + 23);
    EXPECT_EQ(field, std::string("firmware.bin") + '\0' + "2147483647");
}

// No loader is set up on port 99. The failure is reported at the first write, after
// "Connecting...", and ends the run with neither a retry nor a result line.
TEST(Ymodem, PortThatCannotBeOpenedFailsTheFirstWrite)
{
    Ymodem y;
    y.Send(y.MakeFile({0x5A}), 99);
    EXPECT_EQ(y.colourLog.Lines(), (std::vector<wxString>{"Connecting...", "ERR: Fail to write."}));
    EXPECT_EQ(y.updateLog.lines, std::vector<wxString>{"ERR: Fail to write."});
}
