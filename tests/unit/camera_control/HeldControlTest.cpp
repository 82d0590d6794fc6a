// Drives and stops of held controls against the camera simulator: a stop
// asked for while a drive still waits for a slow or silent camera goes out
// as soon as that exchange has ended, and drives meanwhile are dropped.
#include <gtest/gtest.h>
#include <wx/defs.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Camera/ViscaCommandId.h"
#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/Video/MyPtzKeys.h"
#include "Layout/Video/MyPtzTarget.h"
#include "SimCameraSource.h"
#include "TableFixture.h"
#include "support/ConsoleLoop.h"

using namespace veldran::test;
using namespace std::chrono_literals;

namespace
{
const std::string kAddress = "127.0.0.1:1";
const std::string kPanLeft = "81 01 06 01 09 09 01 03 ff";
const std::string kPanTiltStop = "81 01 06 01 01 01 03 03 ff";
const std::string kZoomStop = "81 01 04 07 00 ff";
const std::string kSecondAddress = "127.0.0.2:1";
const std::string kMenuInquiry = "81 09 06 06 ff";

class HeldControl : public Table
{
protected:
    void StartWith(const std::vector<std::string>& faults, int replyDelayMs)
    {
        Start();
        ASSERT_TRUE(Add(kAddress));
        ASSERT_EQ(m_camera->MustControl("set reply-delay " + std::to_string(replyDelayMs)), "");
        for (const std::string& fault : faults)
            ASSERT_EQ(m_camera->MustControl("fault " + fault), "");
        m_mark = m_camera->ReceivedCount();
    }

    // The VISCA packets (after the 8-byte header) the camera got since the mark,
    // with the time each arrived.
    std::vector<std::string> Packets(std::vector<int64_t>* times = nullptr) const
    {
        return m_camera->PacketsSince(m_mark, times);
    }

    // A second camera at another loopback host on the same port, added to the table.
    void AddSecondCamera()
    {
        CamsimConfig config;
        config.address = "127.0.0.2";
        config.port = m_camera->UdpPort();
        config.replyToSource = false;
        std::string error;
        m_second = CamsimProcess::Start(config, &error);
        ASSERT_TRUE(m_second) << error;
        ASSERT_EQ(ReplyToTable(*m_second, *m_control), "");
        ASSERT_TRUE(Add(kSecondAddress));
    }

    int Drive() { return m_control->SendDrive(kAddress, VISCA_PT_LEFT, 0, 9, 9); }
    int Stop() { return m_control->SendStop(kAddress, VISCA_PT_STOP, 0, 1, 1); }

    size_t m_mark = 0;
    std::unique_ptr<CamsimProcess> m_second;
};

TEST_F(HeldControl, StopDuringASlowDrivesWaitGoesOutWhenItEndsAndLaterDrivesAreDropped)
{
    StartWith({}, 400);
    int stop = 99;
    int lateDrive = 99;
    bool waitingMeanwhile = false;
    OneShot release(100, [&] {
        stop = Stop();
        waitingMeanwhile = m_control->HasPendingStop(kAddress);
        lateDrive = Drive(); // the auto-repeat of the released key
    });
    EXPECT_EQ(Drive(), 11);
    EXPECT_EQ(stop, 0) << "kept, not refused";
    EXPECT_TRUE(waitingMeanwhile);
    EXPECT_EQ(lateDrive, -1) << "dropped while the stop waits";
    const int64_t driveEndedUs = CamsimNowUs();
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 2; }, 10s));
    std::vector<int64_t> times;
    EXPECT_EQ(Packets(&times), (std::vector<std::string>{kPanLeft, kPanTiltStop}));
    EXPECT_LT(times[1] - driveEndedUs, 300000) << "the stop follows the end of the drive's exchange at once";
    EXPECT_FALSE(m_control->HasPendingStop(kAddress));
    EXPECT_EQ(Drive(), 11) << "drives go out again once the stop has";
}

TEST_F(HeldControl, StopDuringASilentDrivesWaitGoesOutAfterItsTimeOut)
{
    StartWith({"silence match=010601 count=1"}, 0);
    OneShot release(100, [&] { Stop(); });
    EXPECT_EQ(Drive(), -1);
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 2; }, 10s));
    EXPECT_EQ(Packets(), (std::vector<std::string>{kPanLeft, kPanTiltStop}));
}

TEST_F(HeldControl, StopWithNothingInFlightGoesOutAtOnceAndUnknownCamerasGetNothing)
{
    StartWith({}, 0);
    EXPECT_EQ(Stop(), 11);
    EXPECT_EQ(Packets(), std::vector<std::string>{kPanTiltStop});
    EXPECT_EQ(m_control->SendStop("127.0.0.1:2", VISCA_PT_STOP), -2);
    EXPECT_EQ(m_control->SendDrive("127.0.0.1:2", VISCA_PT_LEFT), -2);
}

TEST_F(HeldControl, CameraUntickedDuringTheDriveIsStoppedBeforeItIsReleased)
{
    StartWith({}, 300);
    OneShot release(100, [&] {
        Stop();
        m_control->ReleaseCamera(kAddress); // waits for the send's end
    });
    EXPECT_EQ(Drive(), 11);
    ASSERT_TRUE(PumpUntil([&] { return m_control->CameraCount() == 0; }, 10s));
    EXPECT_EQ(Packets(), (std::vector<std::string>{kPanLeft, kPanTiltStop}));
    EXPECT_FALSE(m_control->HasPendingStop(kAddress));
}
// An untick, or a rescan or close, that comes after the drive's exchange has
// ended but before the kept stop went out: the camera still gets its stop,
// which goes out as a step of its own: the release itself runs no exchange
// (its wait would let other input change the tables under it).
class ReleasedRightAfterTheWait : public HeldControl, public testing::WithParamInterface<bool>
{
};

TEST_P(ReleasedRightAfterTheWait, TheCameraIsStoppedFirst)
{
    StartWith({}, 300);
    m_log.Clear();
    OneShot release(100, [&] { Stop(); });
    EXPECT_EQ(Drive(), 11);
    ASSERT_TRUE(m_control->HasPendingStop(kAddress));
    if (GetParam())
        m_control->ReleaseAllCameras();
    else
        m_control->ReleaseCamera(kAddress);
    EXPECT_FALSE(m_control->ReleasesAtOnce());
    EXPECT_EQ(Packets(), std::vector<std::string>{kPanLeft}) << "no exchange inside the release";
    ASSERT_TRUE(PumpUntil([&] { return m_control->CameraCount() == 0; }, 5s));
    EXPECT_TRUE(m_control->ReleasesAtOnce());
    EXPECT_FALSE(m_control->HasPendingStop(kAddress));
    EXPECT_TRUE(m_log.Matching("was not sent").empty());
    EXPECT_EQ(Packets(), (std::vector<std::string>{kPanLeft, kPanTiltStop}));
}

INSTANTIATE_TEST_SUITE_P(Releases, ReleasedRightAfterTheWait, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "All" : "One");
                         });

// A tick that comes while a release waits for its camera's kept stop would
// find the slot still taken and lose it to the release right after.
TEST_F(HeldControl, ACameraAddedWhileItsReleaseWaitsIsRefusedNotWipedAfterwards)
{
    StartWith({}, 300);
    OneShot release(100, [&] { Stop(); });
    EXPECT_EQ(Drive(), 11);
    m_control->ReleaseAllCameras();
    MyCameraSource again;
    again.m_type = CAMERA_TYPE_IP;
    again.m_address = kAddress;
    EXPECT_FALSE(m_control->AddCamera(again));
    EXPECT_EQ(m_log.Matching("is still being released").size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return m_control->CameraCount() == 0; }, 5s));
    EXPECT_TRUE(m_control->AddCamera(again));
    EXPECT_NE(m_control->FindCamera(kAddress), nullptr);
}

// A camera released (an untick, a rescan) while its key is still held on the
// tile that closes: no stop will come from the key, so the release sends the
// stop of the drive, as a step of its own before the slot goes.
class ReleasedWhileDriven : public HeldControl, public testing::WithParamInterface<bool>
{
};

TEST_P(ReleasedWhileDriven, TheCameraIsStoppedBeforeItGoes)
{
    StartWith({}, 0);
    EXPECT_EQ(Drive(), 11);
    EXPECT_EQ(m_control->SendDrive(kAddress, VISCA_ZOOM_TELE, 2), 11);
    if (GetParam())
        m_control->ReleaseAllCameras();
    else
        m_control->ReleaseCamera(kAddress);
    EXPECT_EQ(Packets().size(), 2u) << "no exchange inside the release";
    ASSERT_TRUE(PumpUntil([&] { return m_control->CameraCount() == 0; }, 5s));
    EXPECT_TRUE(m_log.Matching("was not sent").empty());
    EXPECT_EQ(Packets(), (std::vector<std::string>{kPanLeft, "81 01 04 07 22 ff", "81 01 06 01 09 09 03 03 ff",
                                                   kZoomStop}));
}

INSTANTIATE_TEST_SUITE_P(Releases, ReleasedWhileDriven, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "All" : "One");
                         });

// An arrow key and an overlay's zoom knob let go during one wait: the camera
// gets both stops, not only the last.
TEST_F(HeldControl, APanTiltStopAndAZoomStopKeptDuringOneWaitBothReachTheCamera)
{
    StartWith({}, 400);
    OneShot release(100, [&] {
        EXPECT_EQ(Stop(), 0);
        EXPECT_EQ(m_control->SendStop(kAddress, VISCA_ZOOM_STOP), 0);
    });
    EXPECT_EQ(Drive(), 11);
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 3; }, 10s));
    EXPECT_EQ(Packets(), (std::vector<std::string>{kPanLeft, kPanTiltStop, kZoomStop}));
    EXPECT_FALSE(m_control->HasPendingStop(kAddress));
}

// A stop asked for while a handler chains exchanges that each wait out their
// time (the camera-menu button's inquiries to a camera that does not answer)
// goes out before the chain's next exchange, however long the chain runs.
struct ChainCase
{
    const char* name;
    bool chainToOtherCamera; // else the moving camera itself leaves the inquiries unanswered
};

class StopDuringAChain : public HeldControl, public testing::WithParamInterface<ChainCase>
{
};

TEST_P(StopDuringAChain, GoesOutBeforeTheNextExchangeOfTheChain)
{
    const bool other = GetParam().chainToOtherCamera;
    StartWith(other ? std::vector<std::string>{} : std::vector<std::string>{"silence match=090606"}, 0);
    if (other)
    {
        ASSERT_NO_FATAL_FAILURE(AddSecondCamera());
        ASSERT_EQ(m_second->MustControl("fault silence"), "");
    }
    const std::string chained = other ? kSecondAddress : kAddress;
    CameraInfo* target = m_control->FindCamera(chained);
    ASSERT_NE(target, nullptr);
    m_log.Clear();
    ASSERT_EQ(Drive(), 11);

    // Four unanswered inquiries of 1.5 s: longer than any stop used to be kept.
    constexpr int kChain = 4;
    OneShot release(100, [&] { EXPECT_EQ(Stop(), 0) << "kept behind the chain's first exchange"; });
    for (int i = 0; i < kChain; ++i)
        EXPECT_EQ(m_control->SendCommand(target->m_transport, VISCA_INQ_MENU_STATE, chained, VISCA_UDP_PORT), -1);
    PumpUntil([&] { return !m_control->HasPendingStop(kAddress); }, 3s);

    std::vector<int64_t> times;
    const std::vector<std::string> packets = Packets(&times);
    EXPECT_TRUE(m_log.Matching("was not sent").empty());
    EXPECT_FALSE(m_control->HasPendingStop(kAddress));
    std::vector<int64_t> inquiries;
    if (other)
    {
        EXPECT_EQ(packets, (std::vector<std::string>{kPanLeft, kPanTiltStop}));
        std::vector<int64_t> secondTimes;
        const std::vector<std::string> secondPackets = m_second->PacketsSince(0, &secondTimes);
        for (size_t i = 0; i < secondPackets.size(); ++i)
            if (secondPackets[i] == kMenuInquiry)
                inquiries.push_back(secondTimes[i]);
    }
    else
    {
        EXPECT_EQ(packets, (std::vector<std::string>{kPanLeft, kMenuInquiry, kPanTiltStop, kMenuInquiry,
                                                     kMenuInquiry, kMenuInquiry}));
        for (size_t i = 0; i < packets.size(); ++i)
            if (packets[i] == kMenuInquiry)
                inquiries.push_back(times[i]);
    }
    ASSERT_EQ(inquiries.size(), static_cast<size_t>(kChain));
    const auto stop = std::find(packets.begin(), packets.end(), kPanTiltStop);
    ASSERT_NE(stop, packets.end());
    const int64_t stopUs = times[static_cast<size_t>(stop - packets.begin())];
    EXPECT_GT(stopUs, inquiries[0]);
    EXPECT_LT(stopUs, inquiries[1]) << "the stop went out before the chain's second exchange";
}

INSTANTIATE_TEST_SUITE_P(Chains, StopDuringAChain,
                         testing::Values(ChainCase{"ToASilentOtherCamera", true},
                                         ChainCase{"ToTheMovingCameraItself", false}),
                         [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });
} // namespace

namespace
{
// A key pressed on camera A while camera B's exchange waits is turned away;
// still held when that exchange ends, its drive reaches A then, and its stop
// when it is let go.
TEST_F(HeldControl, ADrivePressedDuringAnotherCamerasExchangeGoesOutWhenItEndsThenItsStop)
{
    StartWith({}, 0);
    ASSERT_NO_FATAL_FAILURE(AddSecondCamera());
    ASSERT_EQ(m_second->MustControl("set reply-delay 400"), "");
    m_mark = m_camera->ReceivedCount();
    int pressed = 99;
    OneShot press(100, [&] { pressed = Drive(); });
    CameraInfo* other = m_control->FindCamera(kSecondAddress);
    ASSERT_NE(other, nullptr);
    EXPECT_GT(m_control->SendCommand(other->m_transport, VISCA_INQ_VERSION, kSecondAddress, VISCA_UDP_PORT), 0);
    EXPECT_EQ(pressed, 0) << "kept, not refused";
    EXPECT_TRUE(Packets().empty()) << "nothing reached A inside B's exchange";
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 1; }, 10s));
    EXPECT_EQ(Stop(), 11);
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 2; }, 10s));
    EXPECT_EQ(Packets(), (std::vector<std::string>{kPanLeft, kPanTiltStop}));
}
} // namespace

namespace
{
// A key of a tile pressed while another camera's exchange waits: its drive
// is kept, and the key's release still ends it with the stop of its own
// kind, whether the drive went out before the release or not.
struct KeyCase
{
    const char* name;
    int keyCode;
    bool control;
    const char* drivePrefix;
    const std::string* stop;
};

void PrintTo(const KeyCase& key, std::ostream* out)
{
    *out << key.name;
}

class KeyDuringAnotherCamerasExchange : public HeldControl, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyDuringAnotherCamerasExchange, EndsWithTheStopOfItsKind)
{
    const KeyCase& key = GetParam();
    StartWith({}, 0);
    ASSERT_NO_FATAL_FAILURE(AddSecondCamera());
    ASSERT_EQ(m_second->MustControl("set reply-delay 400"), "");
    m_mark = m_camera->ReceivedCount();
    MyPtzKeys keys;
    const MyPtzTarget target(m_control.get(), kAddress);
    OneShot press(100, [&] { keys.KeyDown(key.keyCode, key.control, target); });
    CameraInfo* other = m_control->FindCamera(kSecondAddress);
    ASSERT_NE(other, nullptr);
    EXPECT_GT(m_control->SendCommand(other->m_transport, VISCA_INQ_VERSION, kSecondAddress, VISCA_UDP_PORT), 0);
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 1; }, 10s));
    keys.KeyUp(target);
    ASSERT_TRUE(PumpUntil([&] { return Packets().size() >= 2; }, 10s));
    const std::vector<std::string> packets = Packets();
    EXPECT_EQ(packets[0].rfind(key.drivePrefix, 0), 0u) << packets[0];
    EXPECT_EQ(packets[1], *key.stop);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDuringAnotherCamerasExchange,
                         testing::Values(KeyCase{"Arrow", WXK_LEFT, false, "81 01 06 01", &kPanTiltStop},
                                         KeyCase{"Zoom", WXK_UP, true, "81 01 04 07 2", &kZoomStop}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });
} // namespace
