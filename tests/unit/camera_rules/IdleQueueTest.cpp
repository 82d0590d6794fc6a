// The one queue of what must not run inside an exchange: from the loop, in
// the order asked, never while an exchange or an operation runs; the camera
// core's work also while an operator's box is open; nothing of an owner that
// has gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Camera/ExchangeGuard.h"
#include "Camera/IdleQueue.h"
#include "Camera/ViscaCommandId.h"
#include "support/IdleLoop.h"

namespace
{
using Kind = IdleQueue::Kind;
using Ran = std::vector<std::string>;

class IdleQueueTest : public testing::Test
{
protected:
    std::function<void()> Note(const char* what)
    {
        return [this, what] { m_ran.push_back(what); };
    }

    TestLoop m_loop;
    IdleQueue m_queue{m_loop.Poster()};
    ExchangeGuard m_guard{m_queue};
    Ran m_ran;
};

TEST_F(IdleQueueTest, WorkRunsFromTheLoopInTheOrderAskedAndNeverInsideAnExchange)
{
    m_queue.Ask(Kind::Camera, nullptr, Note("release"));
    // Not inside the caller, though no exchange runs.
    EXPECT_TRUE(m_ran.empty());
    m_queue.Ask(Kind::Operator, nullptr, Note("box"));
    EXPECT_TRUE(m_ran.empty()) << "behind the release";
    m_loop.Run();
    EXPECT_EQ(m_ran, (Ran{"release", "box"}));
    m_queue.Ask(Kind::Operator, nullptr, Note("button"));
    EXPECT_EQ(m_ran, (Ran{"release", "box", "button"})) << "nothing runs or waits: at once";
    m_ran.clear();
    {
        ExchangeGuard::Send outer(m_guard, false, VISCA_PT_LEFT);
        m_queue.Ask(Kind::Operator, nullptr, Note("box"));
        m_queue.Ask(Kind::Camera, nullptr, Note("kept stop"));
        m_queue.Ask(Kind::Operator, nullptr, Note("step"));
        m_queue.Ask(Kind::Operator, nullptr, Note("menu"));
        {
            // An exempt serial send inside the wait ends first.
            ExchangeGuard::Send nested(m_guard, true, VISCA_PT_STOP);
        }
        m_loop.Run();
        EXPECT_TRUE(m_ran.empty()) << "the loop ran inside the outer send's wait";
    }
    m_loop.Run();
    // The camera core's work first, then the operator's as it was asked.
    EXPECT_EQ(m_ran, (Ran{"kept stop", "box", "step", "menu"}));
    EXPECT_EQ(m_queue.Waiting(), 0u);
}

TEST_F(IdleQueueTest, AnOperationHoldsEverythingUntilItEnds)
{
    auto operation = std::make_unique<IdleQueue::Running>(m_queue);
    m_queue.Ask(Kind::Camera, nullptr, Note("release"));
    m_queue.Ask(Kind::Operator, nullptr, Note("leave"));
    {
        // One of its sends ends: the operation still runs.
        ExchangeGuard::Send send(m_guard, false, VISCA_INQ_BLOCK_0);
    }
    m_loop.Run();
    EXPECT_TRUE(m_ran.empty());
    EXPECT_TRUE(m_queue.ExchangeRuns());
    operation.reset();
    m_loop.Run();
    EXPECT_EQ(m_ran, (Ran{"release", "leave"}));
}

TEST_F(IdleQueueTest, WorkThatStartsAnExchangeLetsTheRestWaitForItsEnd)
{
    std::unique_ptr<ExchangeGuard::Send> running;
    m_queue.Ask(Kind::Operator, nullptr, [&] {
        m_ran.push_back("starts a send");
        running = std::make_unique<ExchangeGuard::Send>(m_guard, false, VISCA_INQ_BLOCK_0);
    });
    m_queue.Ask(Kind::Operator, nullptr, Note("after it"));
    m_loop.Run();
    EXPECT_EQ(m_ran, Ran{"starts a send"});
    running.reset();
    m_loop.Run();
    EXPECT_EQ(m_ran, (Ran{"starts a send", "after it"}));
}

TEST_F(IdleQueueTest, WhileABoxIsOpenOnlyTheCameraCoresWorkRuns)
{
    // The box's own loop: an exchange runs and ends in it, then the loop
    // runs what that end posted.
    m_queue.Ask(Kind::Operator, nullptr, [&] {
        m_ran.push_back("box opens");
        {
            ExchangeGuard::Send drive(m_guard, false, VISCA_PT_LEFT);
            m_queue.Ask(Kind::Camera, nullptr, Note("kept stop"));
            m_queue.Ask(Kind::Operator, nullptr, Note("second box"));
        }
        m_loop.Run();
        m_ran.push_back("box closes");
    });
    m_loop.Run();
    EXPECT_EQ(m_ran, (Ran{"box opens", "kept stop", "box closes", "second box"}));
}

TEST_F(IdleQueueTest, WhatIsAskedWhileAMenuIsOpenWaitsForItToClose)
{
    // A popup menu's loop is no event loop of its own: only the menu tells
    // the queue that a step asked in it (a close from a timer) is not the
    // work's own.
    m_queue.Ask(Kind::Operator, nullptr, [&] {
        m_ran.push_back("menu opens");
        {
            const IdleQueue::MenuOpen open(m_queue);
            m_queue.Ask(Kind::Operator, nullptr, Note("close"));
            m_queue.Ask(Kind::Camera, nullptr, Note("kept stop"));
            m_loop.Run();
            m_ran.push_back("menu closes");
        }
        m_ran.push_back("the chosen item runs");
    });
    m_loop.Run();
    EXPECT_EQ(m_ran, (Ran{"menu opens", "kept stop", "menu closes", "the chosen item runs", "close"}));
}

TEST_F(IdleQueueTest, TheWorkOfAnOwnerThatWentNeverRuns)
{
    int table = 0;
    int window = 0;
    {
        ExchangeGuard::Send send(m_guard, false, VISCA_PT_LEFT);
        m_queue.Ask(Kind::Camera, &table, Note("table's release"));
        m_queue.Ask(Kind::Operator, &window, Note("window's step"));
        m_queue.Ask(Kind::Operator, &table, Note("table's box"));
        m_queue.Forget(&table);
    }
    m_loop.Run();
    EXPECT_EQ(m_ran, Ran{"window's step"});
}
} // namespace

namespace
{
TEST_F(IdleQueueTest, WhatTheRunningStepAsksForItselfRunsInsideIt)
{
    m_queue.Ask(Kind::Operator, nullptr, [&] {
        m_ran.push_back("step");
        m_queue.Ask(Kind::Operator, nullptr, Note("its box"));
        m_ran.push_back("step goes on");
    });
    EXPECT_EQ(m_ran, (Ran{"step", "its box", "step goes on"}));
}
} // namespace

namespace
{
// A close asked during an exchange: the stop kept and the box asked before it
// still run, before the window goes; what the window asked after it does not.
TEST_F(IdleQueueTest, WhatWasAskedBeforeACloseRunsBeforeTheWindowGoes)
{
    int window = 0;
    {
        ExchangeGuard::Send send(m_guard, false, VISCA_PT_LEFT);
        m_queue.Ask(Kind::Operator, &window, Note("box"));
        m_queue.Ask(Kind::Operator, &window, [&] {
            m_ran.push_back("close");
            m_queue.Forget(&window);
        });
        m_queue.Ask(Kind::Camera, nullptr, Note("kept stop"));
        m_queue.Ask(Kind::Operator, &window, Note("asked after the close"));
    }
    m_loop.Run();
    EXPECT_EQ(m_ran, (Ran{"kept stop", "box", "close"}));
    EXPECT_EQ(m_queue.Waiting(), 0u);
}
} // namespace
