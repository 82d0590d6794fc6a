// One command in flight, the serial exemptions, and what waits for the end of
// an exchange: it runs from the loop, in order, never inside a send.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Camera/ExchangeGuard.h"
#include "Camera/ViscaCommandId.h"

namespace
{
// The event loop of the test: what the guard posts runs when the test says.
class Loop
{
public:
    ExchangeGuard::Post Poster()
    {
        return [this](std::function<void()> fn) { m_posted.push_back(std::move(fn)); };
    }
    void Run()
    {
        while (!m_posted.empty())
        {
            std::function<void()> fn = std::move(m_posted.front());
            m_posted.erase(m_posted.begin());
            fn();
        }
    }
    size_t Posted() const { return m_posted.size(); }

private:
    std::vector<std::function<void()>> m_posted;
};

struct TurnAwayCase
{
    const char* name;
    bool inFlightSerial;
    int inFlightId;
    bool serial;
    int id;
    bool turnedAway;
};

const TurnAwayCase kTurnAwayCases[] = {
    {"NetworkBehindNetwork", false, VISCA_PT_LEFT, false, VISCA_PT_STOP, true},
    {"SerialBehindNetwork", false, VISCA_PT_LEFT, true, VISCA_ZOOM_TELE, true},
    {"SerialStopBehindSerial", true, VISCA_INQ_BLOCK_0, true, VISCA_PT_STOP, false},
    {"SerialRecallBehindSerial", true, VISCA_INQ_BLOCK_0, true, VISCA_PRESET_RCL, false},
    {"SerialZoomStopBehindSerial", true, VISCA_INQ_BLOCK_0, true, VISCA_ZOOM_STOP, true},
    {"NetworkStopBehindSerial", true, VISCA_INQ_BLOCK_0, false, VISCA_PT_STOP, true},
    // An exempt send keeps nobody out.
    {"NetworkBehindExemptSerial", true, VISCA_PT_STOP, false, VISCA_PT_LEFT, false},
};

class GuardTurnAway : public testing::TestWithParam<TurnAwayCase>
{
};

TEST_P(GuardTurnAway, ThatCommandIsTurnedAwayOnlyWhileTheOtherIsInFlight)
{
    const TurnAwayCase& c = GetParam();
    Loop loop;
    ExchangeGuard guard(loop.Poster());
    EXPECT_FALSE(guard.WouldTurnAway(c.serial, c.id));
    {
        ExchangeGuard::Send send(guard, c.inFlightSerial, c.inFlightId);
        EXPECT_TRUE(guard.IsBusy());
        EXPECT_EQ(guard.WouldTurnAway(c.serial, c.id), c.turnedAway);
    }
    EXPECT_FALSE(guard.IsBusy());
    EXPECT_FALSE(guard.WouldTurnAway(c.serial, c.id));
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardTurnAway, testing::ValuesIn(kTurnAwayCases),
                         [](const testing::TestParamInfo<TurnAwayCase>& info) { return info.param.name; });

TEST(ExchangeGuard, WorkForTheIdleGuardRunsFromTheLoopInOrderAndNeverInsideASend)
{
    Loop loop;
    ExchangeGuard guard(loop.Poster());
    std::vector<std::string> ran;
    guard.WhenIdle([&] { ran.push_back("first"); });
    // Not inside the caller, though nothing is under way.
    EXPECT_TRUE(ran.empty());
    {
        ExchangeGuard::Send outer(guard, false, VISCA_PT_LEFT);
        guard.WhenIdle([&] { ran.push_back("second"); });
        {
            ExchangeGuard::Send nested(guard, true, VISCA_PT_STOP);
        }
        loop.Run();
        // The loop ran inside the outer send's wait: nothing ran there.
        EXPECT_TRUE(ran.empty());
    }
    loop.Run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST(ExchangeGuard, WorkThatStartsASendLetsTheRestWaitForItsEnd)
{
    Loop loop;
    ExchangeGuard guard(loop.Poster());
    std::vector<std::string> ran;
    std::unique_ptr<ExchangeGuard::Send> running;
    guard.WhenIdle([&] {
        ran.push_back("starts a send");
        running = std::make_unique<ExchangeGuard::Send>(guard, false, VISCA_INQ_BLOCK_0);
    });
    guard.WhenIdle([&] { ran.push_back("after it"); });
    loop.Run();
    EXPECT_EQ(ran, (std::vector<std::string>{"starts a send"}));
    running.reset();
    loop.Run();
    EXPECT_EQ(ran, (std::vector<std::string>{"starts a send", "after it"}));
}
} // namespace
