// The discovery thread over the in-process runtime, whose sources the test
// publishes as another process would.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "Common/Events.h"
#include "DetectThreadFixture.h"
#include "support/ndi/NdiTestSupport.h"
#include "Platform/Ndi/Fake/FakeNdiBackend.h"

using namespace std::chrono_literals;

namespace {

// Two backends share one in-process network: the selected one serves the thread under test, the
// other publishes sources to it. The usual course is Publish, Start, a wait for the announcements,
// then BackInItsWait before counting, since only then has the whole list been dealt with.
class DetectThread : public testing::Test
{
protected:
    void SetUp() override
    {
        m_network = std::make_shared<FakeNdiNetwork>();
        NdiSelectBackend(std::make_shared<FakeNdiBackend>(m_network));
        m_peer = std::make_unique<FakeNdiBackend>(m_network);
    }
    void TearDown() override
    {
        // The thread uses the selected backend, so it has to be gone before the library is shut
        // down and the backend dropped. A test that has already stopped it leaves nothing
        // registered.
        if (m_owner.Registered())
            m_owner.Stop();
        NDIlib_destroy();
        NdiSelectBackend(nullptr);
    }

    // Keeps the sender in m_senders, as the source lasts only while its sender does. Tests that
    // check an address give a port.
    void Publish(const std::string& name, uint16_t port = 0)
    {
        NdiSenderSettings settings;
        settings.name = name;
        settings.port = port;
        m_senders.push_back(m_peer->CreateSender(settings));
        ASSERT_TRUE(m_senders.back());
    }

    // True once the thread waits for sources again (it has dealt with the list).
    bool BackInItsWait(std::chrono::milliseconds timeout = 10s)
    {
        // The thread is the only one that waits on this directory, so a count of 1 means it.
        return ndi_test::WaitUntil([&] { return m_network->Directory()->WaitingCount() == 1; }, timeout);
    }

    std::shared_ptr<FakeNdiNetwork> m_network;
    std::unique_ptr<FakeNdiBackend> m_peer;
    std::vector<std::unique_ptr<NdiSender>> m_senders;
    TimedLog m_log;
    // Declared last and so destroyed first: its destructor may still stop a thread that logs to
    // m_log.
    DetectThreadOwner m_owner;
};

TEST_F(DetectThread, ARecordMadeByDiscoveryIsANetworkCameraAtTheSourceUrl)
{
    Publish("CAM 1", 5001);
    m_owner.Start();
    ASSERT_TRUE(m_owner.Sink().WaitForFound(1, 10s));
    EXPECT_EQ(m_owner.Sink().Found()[0].text, "CAM 1");
    const std::vector<MyCameraSource> records = m_owner.Records();
    ASSERT_EQ(records.size(), 1u);
    const MyCameraSource& r = records[0];
    EXPECT_EQ(r.m_name, "CAM 1");
    EXPECT_EQ(r.m_address, "127.0.0.1:5001");
    EXPECT_EQ(r.m_url, "127.0.0.1:5001");
    EXPECT_EQ(r.m_type, CAMERA_TYPE_IP);
    EXPECT_EQ(r.m_cameraId, 1);
    EXPECT_EQ(r.m_comPort, 0);
    EXPECT_EQ(r.m_baudRate, 0);
    EXPECT_TRUE(r.m_portText.empty());
    EXPECT_FALSE(r.m_highBandwidth);
    EXPECT_EQ(r.m_comHandle, nullptr);
    EXPECT_TRUE(m_log.Has("### NDI detection thread has been started."));
}

TEST_F(DetectThread, TheSameNameTwiceGivesOneRecordAndOneAnnouncement)
{
    Publish("TWIN", 6001);
    Publish("TWIN", 6002);
    m_owner.Start();
    ASSERT_TRUE(m_owner.Sink().WaitForFound(1, 10s));
    // The wait above is content with one announcement even if a second is still to come; back in
    // its wait, the thread has handled both sources.
    ASSERT_TRUE(BackInItsWait());
    EXPECT_EQ(m_owner.Sink().Found().size(), 1u);
    const std::vector<MyCameraSource> records = m_owner.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_address, "127.0.0.1:6001");
}

// A name written to read like another's escape is a source of its own, and
// is shown unlike it.
TEST_F(DetectThread, NamesThatDifferAreTwoSourcesHoweverAlikeTheyLook)
{
    // The first name is seven plain characters, the second is Cam and one control byte. When
    // shown, the first has its backslash doubled and the second has its byte written as \x01;
    // without the doubling both would read Cam\x01.
    Publish("Cam\\x01", 6101);
    Publish("Cam\x01", 6102);
    m_owner.Start();
    ASSERT_TRUE(m_owner.Sink().WaitForFound(1, 10s));
    ASSERT_TRUE(BackInItsWait());
    const std::vector<MyCameraSource> records = m_owner.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(m_owner.Sink().Found().size(), 2u);
    for (const MyCameraSource& record : records)
        EXPECT_EQ(record.m_name, record.m_address == "127.0.0.1:6101" ? "Cam\\\\x01" : "Cam\\x01") << record.m_address;
}

TEST_F(DetectThread, ASourceThatMovesUnderTheSameNameKeepsItsFirstAddress)
{
    Publish("MOVER", 7001);
    m_owner.Start();
    ASSERT_TRUE(m_owner.Sink().WaitForFound(1, 10s));
    ASSERT_TRUE(BackInItsWait());
    m_senders.clear();
    Publish("MOVER", 7002);
    // The move itself announces nothing, so a new name is needed to show that the thread has gone
    // over a later list.
    Publish("MARK", 7003);
    ASSERT_TRUE(m_owner.Sink().WaitForFound(2, 10s));
    ASSERT_TRUE(BackInItsWait());
    const std::vector<MyCameraSource> records = m_owner.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_address, "127.0.0.1:7001");
    EXPECT_EQ(records[1].m_name, "MARK");
    EXPECT_EQ(m_owner.Sink().Found().size(), 2u);
}

TEST_F(DetectThread, The33rdNameIsNeitherStoredNorAnnouncedAndTheLoopGoesOn)
{
    for (int i = 1; i <= 33; ++i)
        Publish("CAM " + std::to_string(i));
    m_owner.Start();
    ASSERT_TRUE(m_owner.Sink().WaitForFound(32, 15s));
    ASSERT_TRUE(BackInItsWait());
    EXPECT_EQ(m_owner.Sink().Found().size(), 32u);
    std::vector<MyCameraSource> records = m_owner.Records();
    ASSERT_EQ(records.size(), 32u);
    EXPECT_EQ(records[31].m_name, "CAM 32");

    // A change wakes it again: it still runs, and stays full.
    m_senders.erase(m_senders.begin());
    // The thread is already waiting, so it must first be seen to leave that wait, or the next
    // check would pass on the old one. CAM 1 is gone while CAM 33 is still published, and the
    // count of 32 shows that it gets no freed place.
    ASSERT_TRUE(ndi_test::WaitUntil([&] { return m_network->Directory()->WaitingCount() == 0; }, 6s));
    ASSERT_TRUE(BackInItsWait());
    EXPECT_EQ(m_owner.Sink().Found().size(), 32u);
    m_owner.Stop();
    EXPECT_TRUE(m_log.Has(">>>>>>>>>>>>>>>>>>>>> Exit the detect thread..."));
}

// A rescan or the program's end must not wait for the thread's pauses.
TEST_F(DetectThread, AStopTakesEffectAtOnceInEveryWaitAndPause)
{
    const struct
    {
        const char* where;
        std::function<void()> reach;
    } moments[] = {
        {"the first pause", [] { std::this_thread::sleep_for(100ms); }},
        {"the source wait", [&] { ASSERT_TRUE(BackInItsWait()); }},
    };
    for (const auto& moment : moments)
    {
        // Log and sink outlive a round, so leftovers from the first would satisfy the checks of
        // the second.
        m_log.Clear();
        m_owner.Sink().Clear();
        m_owner.Start();
        moment.reach();
        const Clock::time_point asked = Clock::now();
        m_owner.Stop();
        // Stop also waits for the worker's end, so this covers both. A stop that sat out the rest
        // of the pause would take about 400 ms and miss the limit.
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
        EXPECT_LT(took, 300) << moment.where; // the first pause has 400 ms left
        EXPECT_FALSE(m_owner.Registered());
        const std::vector<QueuedEvent> events = m_owner.Sink().Events();
        ASSERT_FALSE(events.empty()) << moment.where;
        EXPECT_EQ(events.back().type, MYEVT_DETECTION_ENDED) << moment.where;
        EXPECT_TRUE(m_log.Has(">>>>>>>>>>>>>>>>>>>>> Exit the detect thread...")) << moment.where;
    }
}

} // namespace
