// One command in flight, the serial exemptions, and each send an exchange of
// the idle queue.
#include <gtest/gtest.h>

#include <functional>

#include "Camera/ExchangeGuard.h"
#include "Camera/ViscaCommandId.h"

namespace
{
// The inFlight pair describes the send that is held open, and the other pair the command asked
// about meanwhile. turnedAway is the answer expected only during that send.
struct TurnAwayCase
{
    const char* name;
    bool inFlightSerial;
    int inFlightId;
    bool serial;
    int id;
    bool turnedAway;
};

// Behind a serial send, only a serial pan/tilt stop and a serial preset recall get through here; a
// zoom stop does not, nor does a network stop.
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
    // This poster discards what it is given, so the queue never runs work here and only its
    // running state is tested.
    IdleQueue queue([](std::function<void()>) {});
    ExchangeGuard guard(queue);
    EXPECT_FALSE(guard.WouldTurnAway(c.serial, c.id));
    {
        // The send lasts as long as this object. Even an exempt send, which turns nobody away,
        // must count as under way and hold the queue.
        ExchangeGuard::Send send(guard, c.inFlightSerial, c.inFlightId);
        EXPECT_TRUE(guard.SendUnderWay());
        EXPECT_TRUE(queue.ExchangeRuns());
        EXPECT_EQ(guard.WouldTurnAway(c.serial, c.id), c.turnedAway);
    }
    EXPECT_FALSE(guard.SendUnderWay());
    EXPECT_FALSE(queue.ExchangeRuns());
    // The same question as before the send must get the same answer again, which shows that the
    // end of the scope cleared the state.
    EXPECT_FALSE(guard.WouldTurnAway(c.serial, c.id));
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardTurnAway, testing::ValuesIn(kTurnAwayCases),
                         [](const testing::TestParamInfo<TurnAwayCase>& info) { return info.param.name; });

} // namespace
