/*
 * Follows messages from PostLogMessage to the target registered with SetLogTarget. Without a
 * target a message is dropped, unless HoldLogUntilTarget was called before: then lines are held up
 * to a limit and handed to the next target. The registration is shared by the whole process, so
 * each test clears it or registers a log of its own first, and a target must be cleared before it
 * is destroyed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Common/Log.h"
#include "support/RecordingLog.h"

TEST(PostLog, DropsTextsWhileNoTargetIsRegistered)
{
    SetLogTarget(nullptr);
    PostLogMessage("lost");
    RecordingLog log;
    PostLogMessage("kept");
    EXPECT_EQ(log.Lines(), std::vector<wxString>{"kept"});
}

TEST(PostLog, NothingReachesATargetOnceItIsCleared)
{
    RecordingLog log;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                PostLogMessage("line");
        });
    // Waits for 40 of the 800 lines, so that the target is cleared after the writers have got
    // going and probably while they still post.
    ASSERT_TRUE(log.WaitFor([](const std::vector<wxString>& l) { return l.size() >= 40; },
                            std::chrono::seconds(5)));
    SetLogTarget(nullptr);
    // The count is taken right after the clear and compared once the writers have ended. A post
    // still inside the target when SetLogTarget returned could raise it, and could also touch a
    // target already destroyed.
    const size_t atClear = log.Lines().size();
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(log.Lines().size(), atClear);
    EXPECT_GT(atClear, 0u);
}

TEST(PostLog, AtStartUpLinesAreHeldForTheFirstTargetThenDroppedAgain)
{
    SetLogTarget(nullptr);
    HoldLogUntilTarget();
    std::thread worker([] { PostLogMessage("from the runtime's thread"); });
    // Joining before the next post fixes the order of the first two held lines.
    worker.join();
    PostLogMessage("NDI configuration /tmp/x line 3: unknown setting: colour");
    // The posts come to 2 + kHeldLogLines + 5, which is 7 over the limit. The earliest are kept
    // and the latest dropped, and the notice with the count comes on top of the limit.
    for (int i = 0; i < kHeldLogLines + 5; ++i)
        PostLogMessage("more");
    std::vector<wxString> expected{"from the runtime's thread", "NDI configuration /tmp/x line 3: unknown setting: colour"};
    expected.resize(kHeldLogLines, "more");
    expected.push_back("7 more lines from before the log existed were dropped.");
    {
        RecordingLog log;
        EXPECT_EQ(log.Lines(), expected);
        PostLogMessage("live");
        EXPECT_EQ(log.Lines().back(), "live");
    }
    // Only the start-up is held: after a target, lines without one are dropped as ever.
    PostLogMessage("lost");
    RecordingLog next;
    EXPECT_TRUE(next.Lines().empty());
}

namespace {
// Records each line with its kind.
class KindLog : public LogTarget
{
public:
    // Held lines can arrive during this call; m_lines is ready for them because members are
    // constructed before the constructor's body runs.
    KindLog() { SetLogTarget(this); }
    ~KindLog() override { SetLogTarget(nullptr); }
    void QueueLogText(const wxString& text) override { QueueLogLine(LogMessage(text)); }
    void QueueLogLine(const LogMessage& line) override { m_lines.emplace_back(line.Text(), line.Kind()); }
    std::vector<std::pair<wxString, LogKind>> m_lines;
};
} // namespace

// The kind goes with the line as the program gave it, held at start-up too;
// what the text says has no part in it.
TEST(PostLog, ALineKeepsTheKindThePostGaveIt)
{
    SetLogTarget(nullptr);
    HoldLogUntilTarget();
    PostLogMessage(LogMessage("[1] RX: 90 41 ff ", LogKind::Received));
    KindLog log;
    // Both marks stand in this text, yet the line is recorded as Plain because the post named no
    // kind.
    PostLogMessage("Found: RX: cam TX: IP address: 10.0.0.1:5961");
    PostLogMessage(LogMessage("TX: 81 01 04 00 02 ff ", LogKind::Sent));
    PostLogMessage(LogMessage(wxString::FromUTF8("odd\xef\xbb\xbf"), LogKind::Received));
    EXPECT_EQ(log.m_lines, (std::vector<std::pair<wxString, LogKind>>{
                               {"[1] RX: 90 41 ff ", LogKind::Received},
                               {"Found: RX: cam TX: IP address: 10.0.0.1:5961", LogKind::Plain},
                               {"TX: 81 01 04 00 02 ff ", LogKind::Sent},
                               {"odd\\u{feff}", LogKind::Received},
                           }));
}
