// Held controls against a sender of the test's: stops are kept per camera and
// per kind, a kept stop is dropped only when its camera takes it or leaves,
// and drives behind a waiting stop of their kind are dropped.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Camera/HeldControls.h"
#include "Camera/ViscaCommandId.h"
#include "Common/Log.h"

namespace
{
// Stands in for the line to the cameras. Tests steer it through the public members: busy turns
// every command away, linesGone makes single cameras fail, and sent records the attempts in order.
class TestSender : public HeldControls::Sender
{
public:
    bool Knows(const wxString& address) const override { return cameras.count(address.ToStdString()) != 0; }
    bool WouldTurnAway(const wxString&, int) const override { return busy; }
    int Send(const wxString& address, const HeldControls::Command& command) override
    {
        // Recorded before the result is known, so attempts on a line that is gone count in sent
        // too.
        sent.push_back(address.ToStdString() + " " + std::to_string(command.id));
        // Runs while the send has not yet returned, which lets a test let go of another control in
        // the middle of it.
        if (duringSend)
            duringSend();
        // 12 is just a value the tests can recognise as passed through from Send, distinct from 0
        // (kept), -1 (dropped) and -2 (failed).
        return linesGone.count(address.ToStdString()) ? -2 : 12;
    }
    bool LineGone(const wxString& address) const override { return linesGone.count(address.ToStdString()) != 0; }

    // "C" is left out on purpose of the tests: a drive for it must give -2 without reaching Send.
    std::set<std::string> cameras{"A", "B"};
    std::set<std::string> linesGone;
    bool busy = false;
    std::function<void()> duringSend;
    std::vector<std::string> sent;
};

// Catches log texts for the lifetime of the object. The target is global, so the destructor must
// clear it or later log calls would reach a dead object.
class LogLines : public LogTarget
{
public:
    LogLines() { SetLogTarget(this); }
    ~LogLines() override { SetLogTarget(nullptr); }
    void QueueLogText(const wxString& text) override { lines.push_back(text.ToStdString()); }
    std::vector<std::string> lines;
};

std::string Sent(const char* address, int id)
{
    return std::string(address) + " " + std::to_string(id);
}

// m_held takes the sender at construction, so m_sender has to be declared before it.
class Held : public testing::Test
{
protected:
    TestSender m_sender;
    HeldControls m_held{m_sender};
    LogLines m_log;
};

TEST_F(Held, APanTiltStopAndAZoomStopOfOneCameraAreBothKeptAndBothGoOut)
{
    m_sender.busy = true;
    // 0 means kept for later: the sender is busy, so nothing goes out yet.
    EXPECT_EQ(m_held.Stop("A", {VISCA_PT_STOP, 0, 1, 1}), 0);
    EXPECT_EQ(m_held.Stop("A", {VISCA_ZOOM_STOP}), 0);
    EXPECT_TRUE(m_sender.sent.empty());
    EXPECT_TRUE(m_held.HasStopsToSend());
    m_sender.busy = false;
    m_held.SendKept();
    EXPECT_EQ(m_sender.sent, (std::vector<std::string>{Sent("A", VISCA_PT_STOP), Sent("A", VISCA_ZOOM_STOP)}));
    EXPECT_FALSE(m_held.HasStop("A"));
}

TEST_F(Held, ANewerStopOfTheSameKindReplacesTheKeptOne)
{
    m_sender.busy = true;
    m_held.Stop("A", {VISCA_PT_STOP, 0, 1, 1});
    // The second pan/tilt stop has another id but the same kind, so it takes the place of the
    // first. The stop of B is kept separately, because camera and kind together decide what is
    // replaced.
    m_held.Stop("A", {VISCA_PT_STOP_2, 0, 1, 1});
    m_held.Stop("B", {VISCA_PT_STOP, 0, 1, 1});
    m_sender.busy = false;
    m_held.SendKept();
    EXPECT_EQ(m_sender.sent, (std::vector<std::string>{Sent("A", VISCA_PT_STOP_2), Sent("B", VISCA_PT_STOP)}));
}

TEST_F(Held, ADriveBehindAWaitingStopOfItsKindIsDroppedAnotherKindGoesOut)
{
    m_sender.busy = true;
    m_held.Stop("A", {VISCA_ZOOM_STOP});
    // The stop stays kept although the sender is free again, since nothing has called SendKept
    // yet. That is the state in which a zoom drive has to be dropped.
    m_sender.busy = false;
    // Letting this drive through would let the older stop, sent later, end the newer motion.
    EXPECT_EQ(m_held.Drive("A", {VISCA_ZOOM_TELE, 3}), -1);
    EXPECT_EQ(m_held.Drive("A", {VISCA_PT_LEFT, 0, 9, 9}), 12);
    EXPECT_EQ(m_held.Drive("B", {VISCA_ZOOM_TELE, 3}), 12);
    EXPECT_EQ(m_sender.sent, (std::vector<std::string>{Sent("A", VISCA_PT_LEFT), Sent("B", VISCA_ZOOM_TELE)}));
    EXPECT_EQ(m_held.Drive("C", {VISCA_ZOOM_TELE, 3}), -2);
}

TEST_F(Held, AStopOnALineThatIsGoneStaysKeptUntilTheLineTakesIt)
{
    m_sender.linesGone = {"A"};
    // Unlike a stop turned away, this one was tried and failed: the caller gets -2 and the stop is
    // kept all the same.
    EXPECT_EQ(m_held.Stop("A", {VISCA_PT_STOP, 0, 1, 1}), -2);
    EXPECT_TRUE(m_held.HasStop("A"));
    // It waits for the line, not for the end of an exchange.
    EXPECT_FALSE(m_held.HasStopsToSend());
    EXPECT_TRUE(m_held.HasStopsWaitingForLine());
    m_held.SendKept();
    EXPECT_TRUE(m_held.HasStop("A"));
    m_sender.linesGone.clear();
    m_held.SendKept();
    EXPECT_FALSE(m_held.HasStop("A"));
    // Three attempts: the failed one in Stop, the failed one in the first SendKept and the one
    // that got through.
    EXPECT_EQ(m_sender.sent.size(), 3u);
    EXPECT_TRUE(m_log.lines.empty());
}

TEST_F(Held, ADriveAfterTheLineCameBackSendsTheWaitingStopFirst)
{
    m_sender.linesGone = {"A"};
    m_held.Stop("A", {VISCA_PT_STOP, 0, 1, 1});
    EXPECT_EQ(m_held.Drive("A", {VISCA_PT_LEFT, 0, 9, 9}), -1) << "the line is still gone";
    m_sender.linesGone.clear();
    EXPECT_EQ(m_held.Drive("A", {VISCA_PT_LEFT, 0, 9, 9}), 12);
    // The first stop is the attempt in Stop, the second the failed retry by the first drive, which
    // then gives -1 and is not sent itself. The second drive gets the stop through and only then
    // goes out.
    EXPECT_EQ(m_sender.sent, (std::vector<std::string>{Sent("A", VISCA_PT_STOP), Sent("A", VISCA_PT_STOP),
                                                       Sent("A", VISCA_PT_STOP), Sent("A", VISCA_PT_LEFT)}));
    EXPECT_FALSE(m_held.HasStop("A"));
}

TEST_F(Held, ACameraThatLeavesTakesItsStopsWithItAndSaysSo)
{
    m_sender.busy = true;
    m_held.Stop("A", {VISCA_PT_STOP, 0, 1, 1});
    m_held.Stop("B", {VISCA_PT_STOP, 0, 1, 1});
    // Forget reports the loss at once, and only for the camera named; the stop for B stays kept.
    m_held.Forget("A");
    EXPECT_EQ(m_log.lines, (std::vector<std::string>{"The stop for A was not sent."}));
    // B disappears without a call to Forget, so SendKept has to notice it through Knows, drop the
    // stop unsent and log it.
    m_sender.cameras.erase("B");
    m_sender.busy = false;
    m_held.SendKept();
    EXPECT_TRUE(m_sender.sent.empty());
    EXPECT_EQ(m_log.lines.back(), "The stop for B was not sent.");
    EXPECT_FALSE(m_held.HasStop("B"));
}

TEST_F(Held, AStopKeptDuringAKeptStopsSendGoesOutAfterIt)
{
    m_sender.busy = true;
    m_held.Stop("A", {VISCA_PT_STOP, 0, 1, 1});
    m_sender.busy = false;
    // The loop runs during the send: another control of B is let go.
    m_sender.duringSend = [&] {
        m_sender.duringSend = nullptr;
        m_sender.busy = true;
        m_held.Stop("B", {VISCA_ZOOM_STOP});
        m_sender.busy = false;
    };
    // This pass sends the stop for A only. The one for B, kept during that send, has to wait for
    // the next call.
    m_held.SendKept();
    EXPECT_TRUE(m_held.HasStop("B"));
    m_held.SendKept();
    EXPECT_EQ(m_sender.sent, (std::vector<std::string>{Sent("A", VISCA_PT_STOP), Sent("B", VISCA_ZOOM_STOP)}));
}
} // namespace

namespace
{
// A drive turned away while another exchange is in flight: still held when it
// ends, the drive goes out then and its stop after it; let go before, only the
// stop goes; a camera that leaves starts no motion.
TEST_F(Held, ADriveTurnedAwayGoesOutWhenTheExchangeEndsIfItsControlIsStillHeld)
{
    struct Case
    {
        const char* name;
        bool letGoDuring;
        bool leaves;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"held past the end", false, false, {Sent("A", VISCA_PT_LEFT), Sent("A", VISCA_PT_STOP)}},
        {"let go during it", true, false, {Sent("A", VISCA_PT_STOP)}},
        {"camera leaves", false, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_sender.sent.clear();
        m_sender.busy = true;
        // A drive turned away also gives 0, as a kept stop does, and waits for SendKept.
        EXPECT_EQ(m_held.Drive("A", {VISCA_PT_LEFT, 0, 9, 9}), 0);
        // The repeat must not queue a second drive: the expected list holds VISCA_PT_LEFT once.
        EXPECT_EQ(m_held.Drive("A", {VISCA_PT_LEFT, 0, 9, 9}), 0) << "a key's repeat";
        EXPECT_TRUE(m_held.HasStopsToSend());
        // A waiting drive makes HasStopsToSend true, yet it does not count as a stop of the
        // camera.
        EXPECT_FALSE(m_held.HasStop("A"));
        if (c.letGoDuring)
            m_held.Stop("A", {VISCA_PT_STOP, 0, 9, 9});
        if (c.leaves)
        {
            // The drive has not gone out, so there is no motion to stop and no stop to keep; the
            // waiting drive is dropped as well.
            EXPECT_FALSE(m_held.KeepStopsOfDrives("A"));
        }
        m_sender.busy = false;
        m_held.SendKept();
        // In the first case the control is let go only after the drive has gone out, so its stop
        // must follow it directly.
        if (!c.letGoDuring && !c.leaves)
            m_held.Stop("A", {VISCA_PT_STOP, 0, 9, 9});
        EXPECT_EQ(m_sender.sent, c.sent);
        // All cases share one fixture, so anything still kept here would spill into the next case.
        EXPECT_FALSE(m_held.HasStopsToSend());
        EXPECT_TRUE(m_log.lines.empty());
    }
}
} // namespace
