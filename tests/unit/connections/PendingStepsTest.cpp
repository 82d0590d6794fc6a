// What is asked of the main window during an exchange waits for its end,
// then runs in the order it was asked; a close ends the steps.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Connections/PendingSteps.h"
#include "support/IdleLoop.h"

namespace {

using Step = PendingSteps::Step;
using Steps = std::vector<Step>;

class PendingStepsTest : public testing::Test, public PendingSteps::Host
{
protected:
    void StepWaits(Step) override {}
    void RunStep(Step step) override
    {
        m_ran.push_back(step);
        if (m_during && m_during->first == step)
            m_during->second();
    }

    TestLoop m_loop;
    IdleQueue m_queue{m_loop.Poster()};
    ExchangeSwitch m_exchange{m_queue};
    Steps m_ran;
    // What the step does while it runs.
    std::optional<std::pair<Step, std::function<void()>>> m_during;
    PendingSteps m_steps{*this, m_queue};
};

TEST_F(PendingStepsTest, WithNoExchangeAStepRunsAtOnce)
{
    m_steps.Ask(Step::Rescan);
    EXPECT_EQ(m_ran, Steps{Step::Rescan});
    EXPECT_FALSE(m_steps.IsAsked(Step::Rescan));
}

TEST_F(PendingStepsTest, StepsAskedDuringAnExchangeRunInTheOrderAskedOnceItHasEnded)
{
    m_exchange = true;
    for (Step step : {Step::EnterAdvanced, Step::CameraMenu, Step::Reconcile, Step::Rescan, Step::CameraMenu})
        m_steps.Ask(step);
    m_loop.Run();
    EXPECT_TRUE(m_ran.empty());
    m_exchange = false;
    m_loop.Run();
    // Asked twice before it ran, the camera menu keeps its first turn.
    EXPECT_EQ(m_ran, (Steps{Step::EnterAdvanced, Step::CameraMenu, Step::Reconcile, Step::Rescan}));
    for (Step step : m_ran)
        EXPECT_FALSE(m_steps.IsAsked(step));
}

TEST_F(PendingStepsTest, NothingRunsAfterAClose)
{
    m_exchange = true;
    m_steps.Ask(Step::Rescan);
    m_steps.Ask(Step::Close);
    m_steps.Ask(Step::CameraMenu);
    m_exchange = false;
    m_loop.Run();
    m_steps.Ask(Step::Reconcile);
    m_loop.Run();
    EXPECT_EQ(m_ran, (Steps{Step::Rescan, Step::Close}));
}

TEST_F(PendingStepsTest, ACloseThatAsksForItselfAgainRunsAgainBehindWhatWasAskedMeanwhile)
{
    // The stops of keys still held go out first, then the close comes back.
    bool stopsWait = true;
    m_during.emplace(Step::Close, [&] {
        if (std::exchange(stopsWait, false))
            m_steps.Ask(Step::Close);
    });
    m_exchange = true;
    m_steps.Ask(Step::Close);
    m_steps.Ask(Step::FullView);
    m_exchange = false;
    m_loop.Run();
    EXPECT_EQ(m_ran, (Steps{Step::Close, Step::FullView, Step::Close}));
}

TEST_F(PendingStepsTest, WhatIsAskedDuringAStepsOwnExchangeRunsWhenTheStepReturns)
{
    m_during.emplace(Step::CameraMenu, [this] {
        IdleQueue::Running exchange(m_queue);
        m_steps.Ask(Step::EnterAdvanced);
        m_steps.Ask(Step::Rescan);
        m_loop.Run();
        EXPECT_EQ(m_ran, Steps{Step::CameraMenu});
    });
    m_steps.Ask(Step::CameraMenu);
    m_loop.Run();
    EXPECT_EQ(m_ran, (Steps{Step::CameraMenu, Step::EnterAdvanced, Step::Rescan}));
}

} // namespace
