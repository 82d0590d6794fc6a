// What is asked during an exchange waits for its end, then runs in order.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Connections/PendingSteps.h"

namespace {

using Step = PendingSteps::Step;
using namespace std::chrono_literals;

class PendingStepsTest : public testing::Test, public PendingSteps::Host
{
protected:
    bool ExchangeRuns() const override { return m_exchange; }
    void LookAgainIn(std::chrono::milliseconds delay) override { m_lookAgain.push_back(delay); }
    void RunStep(Step step) override
    {
        m_ran.push_back(step);
        if (m_during && m_during->first == step)
            m_during->second();
    }

    bool m_exchange = false;
    std::vector<std::chrono::milliseconds> m_lookAgain;
    std::vector<Step> m_ran;
    // What the event loop does while that step runs.
    std::optional<std::pair<Step, std::function<void()>>> m_during;
    PendingSteps m_steps{*this};
};

TEST_F(PendingStepsTest, WithNoExchangeAStepRunsAtOnce)
{
    m_steps.Ask(Step::Rescan);
    EXPECT_EQ(m_ran, std::vector<Step>{Step::Rescan});
    EXPECT_FALSE(m_steps.IsAsked(Step::Rescan));
    EXPECT_TRUE(m_lookAgain.empty());
}

TEST_F(PendingStepsTest, StepsAskedDuringAnExchangeRunInTheirOrderOnceItHasEnded)
{
    m_exchange = true;
    for (Step step : {Step::EnterAdvanced, Step::CameraMenu, Step::Reconcile, Step::Rescan})
        m_steps.Ask(step);
    EXPECT_TRUE(m_ran.empty());
    EXPECT_TRUE(m_steps.IsBusy());
    EXPECT_EQ(m_lookAgain, std::vector<std::chrono::milliseconds>(4, 20ms));

    m_steps.Run(); // looked again: still running
    EXPECT_TRUE(m_ran.empty());
    m_exchange = false;
    m_steps.Run();
    EXPECT_EQ(m_ran, (std::vector<Step>{Step::Rescan, Step::Reconcile, Step::CameraMenu, Step::EnterAdvanced}));
    for (Step step : m_ran)
        EXPECT_FALSE(m_steps.IsAsked(step));
}

TEST_F(PendingStepsTest, ACloseRunsFirstAndNothingRunsAfterIt)
{
    m_exchange = true;
    m_steps.Ask(Step::Rescan);
    m_steps.Ask(Step::CameraMenu);
    m_steps.Ask(Step::Close);
    m_exchange = false;
    m_steps.Run();
    EXPECT_EQ(m_ran, std::vector<Step>{Step::Close});
    EXPECT_TRUE(m_steps.IsAsked(Step::Rescan));
    EXPECT_TRUE(m_steps.IsAsked(Step::CameraMenu));
}

TEST_F(PendingStepsTest, WhatIsAskedDuringAStepsOwnExchangeRunsWhenTheStepReturns)
{
    m_during.emplace(Step::CameraMenu, [this] {
        PendingSteps::OwnExchange exchange(m_steps);
        EXPECT_TRUE(m_steps.IsBusy());
        // Pressed while the step waits for its camera: the run it is in goes
        // on after it, so there is nothing to look again for.
        m_steps.Ask(Step::EnterAdvanced);
        m_steps.Ask(Step::Rescan);
        EXPECT_EQ(m_ran, std::vector<Step>{Step::CameraMenu});
    });
    m_steps.Ask(Step::CameraMenu);
    EXPECT_EQ(m_ran, (std::vector<Step>{Step::CameraMenu, Step::Rescan, Step::EnterAdvanced}));
    EXPECT_TRUE(m_lookAgain.empty());
    EXPECT_FALSE(m_steps.IsBusy());
}

} // namespace
