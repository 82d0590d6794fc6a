/*
 * Checks the TFTP sender in two ways: real transfers into in.tftpd, compared byte for byte, and
 * exchanges with a fake server whose answers each test scripts. A Transfer brings the client's
 * clock and two logs, so a test sends a file and then examines what the server received, what was
 * logged and how long the client slept. The fake also notes whether a datagram came to its
 * listening port, which shows where the client addressed it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "TftpTransfer.h"
#include "support/update/TftpdServer.h"

class TftpIntoTftpd : public testing::TestWithParam<size_t>
{
};

TEST_P(TftpIntoTftpd, FileArrivesIdenticalUnderItsBaseName)
{
    // Skipped and not failed without root, so an ordinary user can still run the tests against the
    // fake.
    if (geteuid() != 0)
        GTEST_SKIP() << "in.tftpd needs root to change into its folder";
    TftpdServer server;
    ASSERT_TRUE(server.Ready());
    Transfer t;
    const auto bytes = PatternBytes(GetParam());
    const std::string path = t.MakeFile("fw.bin", bytes);

    EXPECT_TRUE(t.Send(path, server.Port()));
    EXPECT_EQ(ReadBytes(server.Stored("fw.bin")), bytes);
    ASSERT_FALSE(t.updateLog.lines.empty());
    EXPECT_EQ(t.updateLog.lines.back(), "The update succeeded.");
    // Rounds up to whole blocks: 700 bytes give (700 + 511) / 512 = 2. The log has one line for
    // each of them and the success line. The empty block that ends the transfer is not logged, so
    // 512 bytes give two lines.
    const size_t blocks = (GetParam() + 511) / 512;
    EXPECT_EQ(t.updateLog.lines.size(), blocks + 1);
    EXPECT_EQ(t.updateLog.lines[blocks - 1], wxString::Format("Send a packet: %zu", blocks));
}

// The sizes cover a single byte, exactly one block, a short second block, and 5 MiB, which is
// 10240 full blocks.
INSTANTIATE_TEST_SUITE_P(Sizes, TftpIntoTftpd, testing::Values(1, 512, 700, 5 * 1024 * 1024));

// The file is refused before the write request goes out, so the server sees no datagram.
TEST(Tftp, EmptyFileSendsNothing)
{
    Fake server(&Fake::AckEverything);
    Transfer t;
    const std::string path = t.MakeFile("empty.bin", {});
    EXPECT_FALSE(t.Send(path, server.Port()));
    EXPECT_EQ(t.colourLog.Lines(), std::vector<wxString>{"ERR: Zero file size. " + path});
    EXPECT_EQ(t.updateLog.lines, std::vector<wxString>{"ERR: Zero file size. " + path});
    EXPECT_TRUE(server.Received().empty());
}

TEST(Tftp, MissingFileSendsNothing)
{
    Fake server(&Fake::AckEverything);
    Transfer t;
    const std::string path = t.dir.File("absent.bin");
    EXPECT_FALSE(t.Send(path, server.Port()));
    EXPECT_EQ(t.colourLog.Lines(), std::vector<wxString>{"ERR: File open error. " + path});
    EXPECT_TRUE(server.Received().empty());
}

TEST(Tftp, WriteRequestNamesOnlyTheBaseName)
{
    Fake server(&Fake::AckEverything);
    Transfer t;
    ASSERT_TRUE(t.Send(t.MakeFile("fw.bin", PatternBytes(10)), server.Port()));
    const auto received = server.Received();
    ASSERT_FALSE(received.empty());
    // A write request: opcode 2 in two bytes, then the file name and the mode, each ended by a
    // zero byte. The folder of the temporary file must not appear in it.
    const std::vector<unsigned char> wrq{0, 2, 'f', 'w', '.', 'b', 'i', 'n', 0, 'o', 'c', 't', 'e', 't', 0};
    EXPECT_EQ(received[0].bytes, wrq);
    EXPECT_TRUE(received[0].toListenPort);
}

// After the write request the client has to use the port the first acknowledgement came from, as
// TFTP gives each transfer its own port. 1100 bytes make blocks of 512, 512 and 76.
TEST(Tftp, DataGoesToThePortTheServerAnsweredFrom)
{
    Fake server(&Fake::AckEverything);
    Transfer t;
    ASSERT_TRUE(t.Send(t.MakeFile("fw.bin", PatternBytes(1100)), server.Port()));
    const auto received = server.Received();
    ASSERT_EQ(received.size(), 5u); // WRQ, three blocks, the closing empty one
    for (size_t i = 1; i < received.size(); ++i)
        EXPECT_FALSE(received[i].toListenPort) << i;
    EXPECT_EQ(t.updateLog.lines,
              (std::vector<wxString>{"Send a packet: 1", "Send a packet: 2", "Send a packet: 3",
                                     "The update succeeded."}));
}

// Three blocks give two pauses, since nothing is left to pace after the last one. The 5000 ms come
// first, once for the whole transfer.
TEST(Tftp, PausesAfterEachAcknowledgedBlockButTheLast)
{
    Fake server(&Fake::AckEverything);
    Transfer t;
    ASSERT_TRUE(t.Send(t.MakeFile("fw.bin", PatternBytes(1100)), server.Port()));
    EXPECT_EQ(MyUpdateTFTP::kBlockPauseMs, 1);
    EXPECT_EQ(t.clock.Sleeps(), (std::vector<int>{5000, MyUpdateTFTP::kBlockPauseMs, MyUpdateTFTP::kBlockPauseMs}));
}

// The fake answers just the write request, with error 3, so the client asks three times and no
// data follows. Each try adds the same three lines to the update log, and the final verdict makes
// ten.
TEST(Tftp, ErrorPacketIsLoggedBoundedAndPrintableAndEveryRequestGoesToTheServerPort)
{
    std::vector<unsigned char> message{'D', 'i', 's', 'k', ' ', 'f', 'u', 'l', 'l', '\n', 0x01, 0xff};
    message.resize(600, 'x'); // more than one reception holds
    Fake server([&](const Fake::Datagram& d, size_t) {
        return d.Opcode() == 2 ? Answers{{Fake::Error(3, message)}} : Answers{};
    });
    Transfer t;
    EXPECT_FALSE(t.Send(t.MakeFile("fw.bin", PatternBytes(100)), server.Port()));

    const auto received = server.Received();
    ASSERT_EQ(received.size(), 3u);
    for (const auto& d : received)
    {
        EXPECT_TRUE(d.toListenPort);
        EXPECT_EQ(d.Opcode(), 2u);
    }
    const auto errors = t.colourLog.Matching("ERR: Error packet 3: ");
    ASSERT_EQ(errors.size(), 3u);
    // One reception holds 512 bytes: 4 of header leave 508 for the message. Its first 12 are "Disk
    // full" and the three bytes shown as escapes, which leaves 496 times x.
    const wxString expected = "ERR: Error packet 3: Disk full\\n\\x01\\xff" + wxString(512 - 4 - 12, 'x');
    EXPECT_EQ(errors[0], expected);
    EXPECT_EQ(t.ColourCount("ERR: no ACK packet."), 3u);
    EXPECT_EQ(t.ColourCount("No recived ACK."), 3u);
    std::vector<wxString> updateLines;
    for (int i = 0; i < 3; ++i)
        updateLines.insert(updateLines.end(), {expected, "ERR: no ACK packet.", "No recived ACK."});
    updateLines.push_back("The update failed. Try Update again.");
    EXPECT_EQ(t.updateLog.lines, updateLines);
}

// Three requests with five waits each give the 15 lines. One sleep of 1000 ms belongs to each
// request, also to the last.
TEST(Tftp, SilentServerGetsThreeRequestsAndNoData)
{
    Fake server([](const Fake::Datagram&, size_t) { return Answers{}; });
    Transfer t;
    EXPECT_FALSE(t.Send(t.MakeFile("fw.bin", PatternBytes(100)), server.Port(), 50));
    const auto received = server.Received();
    ASSERT_EQ(received.size(), 3u);
    for (const auto& d : received)
        EXPECT_EQ(d.Opcode(), 2u);
    EXPECT_EQ(t.ColourCount("Wait the ACK."), 15u);
    EXPECT_EQ(t.ColourCount("No recived ACK."), 3u);
    EXPECT_EQ(t.clock.Sleeps(), (std::vector<int>{5000, 1000, 1000, 1000}));
    EXPECT_EQ(t.updateLog.lines, (std::vector<wxString>{"No recived ACK.", "No recived ACK.", "No recived ACK.",
                                                        "The update failed. Try Update again."}));
}

// 1600 bytes make three full blocks, one of 64 bytes and the closing empty one. The second
// acknowledgement of block 1 can arrive while the client waits for that of block 2; it must be
// passed over, not taken for a mismatch or a reason to send block 1 again. The six datagrams
// waited for are the write request and these five.
TEST(Tftp, DuplicateAcknowledgementsNeitherFailNorRepeatABlock)
{
    Fake server([](const Fake::Datagram& d, size_t) {
        if (d.Opcode() == 2)
            return Answers{{Fake::Ack(0)}, {Fake::Ack(0)}};
        return Answers{{Fake::Ack(d.Block())}, {Fake::Ack(d.Block())}};
    });
    Transfer t;
    const auto bytes = PatternBytes(1600);
    EXPECT_TRUE(t.Send(t.MakeFile("fw.bin", bytes), server.Port()));
    // A late duplicate may stand in for the closing block's acknowledgement.
    ASSERT_TRUE(server.WaitForReceived(6, 10000));
    EXPECT_EQ(DataBlocks(server), (std::vector<unsigned>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(server.DataBytes() == bytes);
    EXPECT_EQ(t.ColourCount("Block number miss match."), 0u);
}

// 700 bytes make two data blocks and a closing one, so the three strangers send nine datagrams.
// Six bear the server's own address, from the stray port and from the listening port, which no
// longer counts once the transfer has its own; three bear the other address.
TEST(Tftp, DatagramsFromOtherPortsAndAddressesAreDroppedAndLogged)
{
    Fake server([](const Fake::Datagram& d, size_t) {
        if (d.Opcode() == 2)
            return Answers{{Fake::Ack(0)}};
        // Strangers acknowledge first, with a number that would fail the block.
        return Answers{{Fake::Ack(d.Block() + 7), Fake::From::StrayPort},
                       {Fake::Ack(d.Block() + 7), Fake::From::StrayAddress},
                       {Fake::Ack(d.Block() + 7), Fake::From::Listen},
                       {Fake::Ack(d.Block())}};
    });
    Transfer t;
    const auto bytes = PatternBytes(700);
    EXPECT_TRUE(t.Send(t.MakeFile("fw.bin", bytes), server.Port()));
    EXPECT_TRUE(server.DataBytes() == bytes);
    EXPECT_EQ(t.ColourCount("Block number miss match."), 0u);
    EXPECT_EQ(t.colourLog.Matching("ERR: Dropped a datagram from 127.0.0.1:").size(), 6u);
    EXPECT_EQ(t.colourLog.Matching("ERR: Dropped a datagram from 127.0.0.2:").size(), 3u);
}

struct LastAckCase
{
    const char* name;
    size_t size;
    // Answers to the DATA block of the given number.
    std::function<Answers(unsigned block)> answer;
    bool succeeds;
};

class TftpLastAck : public testing::TestWithParam<LastAckCase>
{
};

// The write request is answered normally, so the result depends on the case's own answers to the
// data blocks.
TEST_P(TftpLastAck, DecidesTheResult)
{
    const LastAckCase& c = GetParam();
    Fake server([&](const Fake::Datagram& d, size_t) {
        return d.Opcode() == 2 ? Answers{{Fake::Ack(0)}} : c.answer(d.Block());
    });
    Transfer t;
    EXPECT_EQ(t.Send(t.MakeFile("fw.bin", PatternBytes(c.size)), server.Port()), c.succeeds);
    ASSERT_FALSE(t.updateLog.lines.empty());
    EXPECT_EQ(t.updateLog.lines.back(),
              c.succeeds ? "The update succeeded." : "The update failed. Try Update again.");
}

void PrintTo(const LastAckCase& c, std::ostream* os)
{
    *os << c.name;
}

// 700 bytes end in block 2, which holds 188 bytes and so already tells the server that the file is
// complete; a missing answer to the empty block 3 does no harm. 512 bytes fill block 1, the server
// still waits for the empty block 2, and its missing answer fails the transfer.
INSTANTIATE_TEST_SUITE_P(
    Cases, TftpLastAck,
    testing::Values(
        LastAckCase{"last data block unanswered", 700,
                    [](unsigned b) { return b == 2 ? Answers{} : Answers{{Fake::Ack(b)}}; }, false},
        LastAckCase{"last data block acknowledged with a wrong number", 700,
                    [](unsigned b) { return Answers{{Fake::Ack(b == 2 ? 9 : b)}}; }, false},
        LastAckCase{"acknowledgement shorter than four bytes", 700,
                    [](unsigned b) {
                        // Opcode 4 and half of the block number: three bytes, one fewer than an
                        // acknowledgement needs.
                        return b == 2 ? Answers{{{0, 4, 0}}} : Answers{{Fake::Ack(b)}};
                    },
                    false},
        LastAckCase{"closing empty block after a full one unanswered", 512,
                    [](unsigned b) { return b == 2 ? Answers{} : Answers{{Fake::Ack(b)}}; }, false},
        LastAckCase{"closing empty block after a short one unanswered", 700,
                    [](unsigned b) { return b == 3 ? Answers{} : Answers{{Fake::Ack(b)}}; }, true},
        LastAckCase{"every block acknowledged", 512,
                    [](unsigned b) { return Answers{{Fake::Ack(b)}}; }, true}));
