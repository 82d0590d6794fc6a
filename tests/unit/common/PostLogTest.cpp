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
    ASSERT_TRUE(log.WaitFor([](const std::vector<wxString>& l) { return l.size() >= 40; },
                            std::chrono::seconds(5)));
    SetLogTarget(nullptr);
    const size_t atClear = log.Lines().size();
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(log.Lines().size(), atClear);
    EXPECT_GT(atClear, 0u);
}
