/*
 * Writes a test file, sends it over TFTP to a port on loopback and then lets the test compare both
 * ends. MakeFile gives the path that Send takes, and each Send builds a fresh sender on the same
 * log and clock, so their records span all sends of one Transfer. DataBlocks reads the server's
 * side.
 */
#pragma once
// One TFTP transfer under test: its logs, its clock and a folder for its file.
#include <sys/stat.h>

#include <algorithm>

#include "Update/MyUpdateTFTP.h"
#include "support/RecordingLog.h"
#include "support/update/FakeTftpServer.h"
#include "support/update/RecordingClock.h"
#include "support/update/RecordingUpdateLog.h"
#include "support/update/TestFiles.h"

using Fake = FakeTftpServer;
using Answers = std::vector<Fake::Answer>;
inline constexpr int kShortReplyMs = 150;

struct Transfer
{
    RecordingLog colourLog;
    RecordingUpdateLog updateLog;
    RecordingClock clock;
    TempDir dir;

    // The file lies two folders deep, so a leaked path would show.
    std::string MakeFile(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const std::string folder = dir.File("private");
        // The result is ignored because a second file finds the folder already there.
        mkdir(folder.c_str(), 0700);
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    bool Send(const std::string& path, unsigned short port, int replyMs = kShortReplyMs)
    {
        MyUpdateTFTP sender(&updateLog, clock);
        sender.SetReplyTimeout(replyMs);
        return sender.Send(path, "127.0.0.1", port);
    }
    size_t ColourCount(const wxString& line) const
    {
        const auto lines = colourLog.Lines();
        return std::count(lines.begin(), lines.end(), line);
    }
};

inline std::vector<unsigned> DataBlocks(const Fake& server)
{
    // Opcode 3 is DATA in TFTP; blocks sent twice stay in the list twice.
    std::vector<unsigned> blocks;
    for (const auto& d : server.Received())
        if (d.Opcode() == 3)
            blocks.push_back(d.Block());
    return blocks;
}
