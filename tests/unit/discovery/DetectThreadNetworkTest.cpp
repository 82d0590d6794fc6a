// The discovery thread over the network runtime with two simulated cameras
// running as processes of their own.
#include <gtest/gtest.h>

#include <set>

#include "Common/Events.h"
#include "DetectThreadFixture.h"
#include "support/ndi/NdiTestSupport.h"
#include "Platform/Ndi/NetNdiBackend.h"
#include "support/ndi/SimulatedCamera.h"

using namespace std::chrono_literals;

namespace {

TEST(DetectThreadNetwork, TwoSimulatedCamerasAreAnnouncedOnceEachWithinASecondOfTheFirstWait)
{
    NdiConfig config;
    // A group of its own keeps cameras from other runs on this machine out of the counts below.
    config.group = ndi_test::UniqueGroup("detect");
    const TestNdiConfigFile file(config);
    SimulatedCamera one(file, {"--name", "SIM ONE", "--size", "128x72", "--rate", "5"});
    SimulatedCamera two(file, {"--name", "SIM TWO", "--size", "128x72", "--rate", "5"});
    ASSERT_FALSE(one.Url().empty());
    ASSERT_FALSE(two.Url().empty());

    NdiSelectBackend(std::make_shared<NetNdiBackend>(config));
    TimedLog log;
    DetectThreadOwner owner;
    owner.Start();
    Clock::time_point started;
    // The time is when the line was logged, not when this wait returned, so the limit below
    // doesn't depend on how soon the test wakes.
    ASSERT_TRUE(log.WaitFor("### NDI detection thread has been started.", 3s, &started));
    ASSERT_TRUE(owner.Sink().WaitForFound(2, 10s));
    const std::vector<QueuedEvent> found = owner.Sink().Found();
    for (const QueuedEvent& e : found)
    {
        const double afterFirstWait = std::chrono::duration<double, std::milli>(e.when - started).count();
        EXPECT_LT(afterFirstWait, 1200) << e.text;
    }
    // The two cameras may be found in either order, so the names are compared as a set; the wait
    // above ensures that both entries exist.
    EXPECT_EQ((std::set<wxString>{found[0].text, found[1].text}), (std::set<wxString>{"SIM ONE", "SIM TWO"}));

    for (const MyCameraSource& r : owner.Records())
    {
        const std::string want = r.m_name == "SIM ONE" ? one.Url() : two.Url();
        EXPECT_EQ(r.m_address.ToStdString(), want);
        EXPECT_EQ(r.m_url.ToStdString(), want);
    }
    // A third camera makes the thread go over the list again: the first two
    // are not announced again.
    SimulatedCamera three(file, {"--name", "SIM THREE", "--size", "128x72", "--rate", "5"});
    ASSERT_TRUE(owner.Sink().WaitForFound(3, 5s));
    // Stopped before counting, so that no later announcement can slip in; it also makes the ended
    // event the last one.
    owner.Stop();
    ASSERT_EQ(owner.Sink().Found().size(), 3u) << "once each";
    EXPECT_EQ(owner.Sink().Found()[2].text, "SIM THREE");
    EXPECT_EQ(owner.Sink().Events().back().type, MYEVT_DETECTION_ENDED);
    // The library is shut down while its backend is still selected, and only then is the backend
    // let go.
    NDIlib_destroy();
    NdiSelectBackend(nullptr);
}

} // namespace
