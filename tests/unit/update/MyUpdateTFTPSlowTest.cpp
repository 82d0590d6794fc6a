/*
 * Sends files of more than 65535 blocks to check that the 16-bit block number wraps to 0 and the
 * transfer goes on, once into a real TFTP server and once against a fake that records the packets.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "TftpTransfer.h"
#include "support/update/TftpdServer.h"

TEST(TftpIntoTftpd, BlockNumbersWrapPast65535)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "in.tftpd needs root to change into its folder";
    TftpdServer server;
    ASSERT_TRUE(server.Ready());
    Transfer t;
    const auto bytes = PatternBytes(65540u * 512 + 100);
    const std::string path = t.MakeFile("big.bin", bytes);
    EXPECT_TRUE(t.Send(path, server.Port(), 1000));
    EXPECT_TRUE(ReadBytes(server.Stored("big.bin")) == bytes);
    EXPECT_EQ(t.ColourCount("Block number miss match."), 0u);
}

// 65537 full blocks and the closing empty one make 65538. The entry at index i carries i + 1
// modulo 65536, while the log goes on counting.
TEST(Tftp, WrapsTheBlockNumberOnTheWire)
{
    Fake server(&Fake::AckEverything);
    Transfer t;
    const auto bytes = PatternBytes(65537u * 512);
    ASSERT_TRUE(t.Send(t.MakeFile("wrap.bin", bytes), server.Port()));
    const auto blocks = DataBlocks(server);
    ASSERT_EQ(blocks.size(), 65538u);
    EXPECT_EQ(blocks[65534], 65535u);
    EXPECT_EQ(blocks[65535], 0u);
    EXPECT_EQ(blocks[65536], 1u);
    EXPECT_EQ(blocks[65537], 2u); // the closing empty block
    EXPECT_TRUE(server.DataBytes() == bytes);
    EXPECT_EQ(t.updateLog.lines[65535], "Send a packet: 65536");
}
