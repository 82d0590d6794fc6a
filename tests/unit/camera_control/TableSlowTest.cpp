// A camera that never answers its version inquiry: eleven inquiries, each
// after its full wait, with a pause before each of the last ten and none
// after the eleventh (about 17 s in all). Timed from the sender's own log.
#include <gtest/gtest.h>

#include <algorithm>

#include "TableFixture.h"

using namespace veldran::test;
using namespace std::chrono_literals;

TEST_F(Table, SilentCameraGetsElevenInquiriesPausedAfterEachWaitButTheLast)
{
    CamsimConfig config;
    config.faults = {"silence"};
    TimedLog timed;
    Inquiries inquiries;
    ASSERT_NO_FATAL_FAILURE(AddWithElevenInquiries(config, timed, inquiries));
    const auto& [sent, returned] = inquiries;
    auto longestGap = TimedLog::Clock::duration::zero();
    for (size_t i = 1; i < sent.size(); ++i)
    {
        EXPECT_GE(sent[i] - sent[i - 1], 1500ms + 50ms) << "before inquiry " << i + 1;
        longestGap = std::max(longestGap, sent[i] - sent[i - 1]);
    }
    // After the last inquiry only its wait. Each time is late by however long
    // the loop took to come to its timer, tens of milliseconds on a loaded
    // machine, so the tail is held to the gap that was late the most: a
    // pause after the last inquiry too would make it as long as the gaps.
    const auto tail = returned - sent.back();
    EXPECT_GE(tail, 1500ms);
    EXPECT_LT(tail, longestGap - 25ms);
    EXPECT_FALSE(m_control->Slot(0).m_identified);
    EXPECT_EQ(timed.TimesOf("The camera 127.0.0.1:1 did not answer the version inquiry.").size(), 1u);
    EXPECT_TRUE(m_control->Slot(0).m_model.empty());
    EXPECT_EQ(m_view.busy, 0);
}
