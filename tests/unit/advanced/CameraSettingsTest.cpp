// Reading a column's camera into its live record and applying a record to it,
// against the camera simulator on loopback: the packets that arrive, their
// pauses and the progress shown, the values the live record takes, and what
// happens when the camera goes away or another operation runs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "Advanced/ApplyPacing.h"
#include "Advanced/CameraSettingsApply.h"
#include "Advanced/CameraSettingsRead.h"
#include "Advanced/OperationGuard.h"
#include "TableFixture.h"
#include "support/ConsoleLoop.h"

using namespace veldran::test;
using namespace std::chrono_literals;

namespace
{
// Names the camera both when it is added and when a test releases it, so both must use the same
// text.
const char kAddress[] = "127.0.0.1:1";

// Pauses and progress in order, each with the number of commands sent by then.
class RecordingPacing : public ApplyPacing
{
public:
    // Keeps a reference to the log, which must outlive this object. With sleep false the pauses
    // are recorded but take no time, which keeps the tests that don't measure timing quick.
    RecordingPacing(const RecordingLog& log, bool sleep)
        : m_log(log)
        , m_sleep(sleep)
    {
    }

    void Pause(int milliseconds) override
    {
        // Recorded before the sleep and the callback, so the count is not changed by anything that
        // happens during the pause.
        events.push_back("pause " + std::to_string(milliseconds) + " after " + Sent());
        if (m_sleep)
            wxMilliSleep(milliseconds);
        // Runs in the middle of an apply, between two commands; tests use it to set a fault or to
        // release the camera at that point.
        if (onPause)
            onPause();
    }

    void SetProgress(int percent) override
    {
        progress.push_back(percent);
        events.push_back("progress " + std::to_string(percent) + " after " + Sent());
    }

    std::vector<std::string> events;
    std::vector<int> progress;
    std::function<void()> onPause;

private:
    // Counts from the last clearing of the log, which ApplyTo does just before it starts the
    // apply.
    std::string Sent() const { return std::to_string(m_log.Matching("TX:").size()); }

    const RecordingLog& m_log;
    bool m_sleep;
};

// The steps an apply shows to its end, whichever rows it sends. They rise by 7 from 2 to 86 except
// for the missing 23, which appears when the gain limit is sent.
const std::vector<int> kProgress = {2, 9, 16, 30, 37, 44, 51, 58, 65, 72, 79, 86, 90, 92, 95, 100};

// Adds one simulated camera in slot 0 and offers short ways to set the simulator's values, read
// them into a record, apply a record and list the packets that arrived.
class ColumnCamera : public Table
{
protected:
    void SetUp() override
    {
        Start();
        ASSERT_TRUE(Add(kAddress));
        // Points into the control's slot instead of copying it, so a test sees what a read, an
        // apply or a release does to that slot.
        m_live = &m_control->Slot(0);
        ASSERT_TRUE(m_live->m_identified);
    }

    void Set(const std::string& field, int value)
    {
        // A fatal failure ends this helper but not the test that called it.
        ASSERT_EQ(m_camera->MustControl("set " + field + " " + std::to_string(value)), "");
    }

    int Get(const std::string& field)
    {
        // stoi reads decimal and throws when the answer does not start with a number, so a failed
        // query ends the test with an exception.
        return std::stoi(m_camera->MustControl("get " + field));
    }

    bool Read(CameraInfo& record)
    {
        // The hold lasts until this function returns. TryBegin gives null while another hold
        // exists, so Read must not be called from within a running operation.
        auto hold = m_guard.TryBegin();
        return ReadCameraSettings(*m_control, record, *hold);
    }

    ApplyResult Apply(const CameraInfo& record, RecordingPacing& pacing)
    {
        return ApplyTo(*m_live, record, pacing);
    }

    // The pacing counts the commands logged from here on.
    ApplyResult ApplyTo(CameraInfo& live, const CameraInfo& record, RecordingPacing& pacing)
    {
        // Without this the commands of an earlier read would be counted in the pacing's "after"
        // numbers.
        m_log.Clear();
        auto hold = m_guard.TryBegin();
        return ApplyCameraSettings(*m_control, live, record, pacing, *hold);
    }

    // The VISCA packets the camera received from the mark on, without their
    // VISCA-over-IP header.
    size_t Mark() const { return m_camera->ReceivedCount(); }
    std::vector<std::string> PacketsSince(size_t mark) const { return m_camera->PacketsSince(mark); }

    // The two commands an apply always ends with, for the camera as it stands.
    std::string ZoomPacket() const { return "81 01 04 47 " + Nibbles(m_live->m_zoomPos) + " ff"; }
    std::string PanTiltPacket() const
    {
        return "81 01 06 02 17 17 " + Nibbles(m_live->m_panPos) + " " + Nibbles(m_live->m_tiltPos) + " ff";
    }
    // Positions hold one nibble per byte, so 0x01020304 becomes "01 02 03 04", as it stands in the
    // packet. The text takes 11 characters and its closing zero.
    static std::string Nibbles(int v)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02x %02x %02x %02x", (v >> 24) & 0xFF, (v >> 16) & 0xFF,
                      (v >> 8) & 0xFF, v & 0xFF);
        return text;
    }

    OperationGuard m_guard;
    CameraInfo* m_live = nullptr;
};

TEST_F(ColumnCamera, ReadTakesPositionsPictureColoursAndPresetSpeed)
{
    // -300 in 16 bits is 0xFED4, whose nibbles F, E, D and 4 are stored one to a byte.
    Set("pan", -300);
    Set("tilt", 0x200);
    Set("zoom", 0x1234);
    Set("focus", 0xABC);
    Set("shutter", 0x11);
    Set("blc", 0x02);
    Set("icrThreshold", 0x13);
    Set("colorGain2", 0x45);
    Set("colorHue6", 0x3C);
    Set("presetSpeed", 0x7D);
    const size_t mark = Mark();
    EXPECT_TRUE(Read(*m_live));
    EXPECT_EQ(m_live->m_panPos, 0x0F0E0D04); // -300 as four nibbles of 16 bits
    EXPECT_EQ(m_live->m_tiltPos, 0x00020000);
    EXPECT_EQ(m_live->m_zoomPos, 0x01020304);
    EXPECT_EQ(m_live->m_focusPos, 0x000A0B0C);
    EXPECT_EQ(m_live->m_shutter, 0x11);
    EXPECT_TRUE(m_live->m_blc);
    EXPECT_EQ(m_live->m_icrThreshold, 0x13);
    EXPECT_EQ(m_live->m_colorGain[2], 0x45);
    EXPECT_EQ(m_live->m_colorHue[6], 0x3C);
    EXPECT_EQ(m_live->m_presetSpeed, 0x7D);
    // The order is part of the check: the three position queries come first, then the picture
    // blocks, with the query for the compensation switch between blocks 1 and 3, and the preset
    // speed last.
    EXPECT_EQ(PacketsSince(mark), (std::vector<std::string>{"81 09 06 12 ff", "81 09 04 47 ff", "81 09 04 48 ff",
                                                            "81 19 7e 7e 01 ff", "81 09 04 3e ff",
                                                            "81 19 7e 7e 03 ff", "81 19 7e 7e 04 ff",
                                                            "81 19 04 08 ff"}));
}

// Block 1 gives the level alone; the record must mean what block 0 would say.
TEST_F(ColumnCamera, ReadExposureCompensationMeansWhatTheCameraHolds)
{
    struct Case
    {
        int on;
        int expected;
    };
    // 0x03 is off and must read as -1 although the camera still holds level 7; 0x02 is on and must
    // give the level itself.
    for (const Case c : {Case{0x03, -1}, Case{0x02, 0x07}})
    {
        Set("expCompOn", c.on);
        Set("expComp", 0x07);
        // A value that neither case expects, so a read that leaves the field alone is noticed.
        m_live->m_expComp = 0x55;
        EXPECT_TRUE(Read(*m_live));
        EXPECT_EQ(m_live->m_expComp, c.expected) << c.on;
    }
}

TEST_F(ColumnCamera, UnansweredPictureBlockIsTriedElevenTimesAndKeepsThePositions)
{
    // No count is given, so the fault meets each repeat as well.
    ASSERT_EQ(m_camera->MustControl("fault syntax-error match=197E7E01"), "");
    Set("zoom", 0x1234);
    const size_t mark = Mark();
    EXPECT_FALSE(Read(*m_live));
    EXPECT_EQ(m_live->m_zoomPos, 0x01020304);
    const std::vector<std::string> packets = PacketsSince(mark);
    // Three position queries, then eleven tries of block 1. Nothing follows them, so the read
    // gives up there, but the zoom stored before the failure stays.
    ASSERT_EQ(packets.size(), 3u + 11u);
    for (size_t i = 3; i < packets.size(); ++i)
        EXPECT_EQ(packets[i], "81 19 7e 7e 01 ff");
}

TEST_F(ColumnCamera, ZoomReplyOfTheWrongShapeStoresMinusOne)
{
    // The malformed reply does not make the read fail. The -1 it leaves is a value that an apply
    // skips instead of sending.
    ASSERT_EQ(m_camera->MustControl("fault wrong-length=1 match=090447 count=1"), "");
    EXPECT_TRUE(Read(*m_live));
    EXPECT_EQ(m_live->m_zoomPos, -1);
}

TEST_F(ColumnCamera, ReadWithoutATransportOrIdentitySendsNothing)
{
    const size_t mark = Mark();
    // The changes are made to copies, so the slot keeps its transport and its identity for the
    // second half of the test.
    CameraInfo released = *m_live;
    released.m_transport = nullptr;
    EXPECT_FALSE(Read(released));
    CameraInfo unidentified = *m_live;
    unidentified.m_identified = false;
    EXPECT_FALSE(Read(unidentified));
    EXPECT_TRUE(PacketsSince(mark).empty());
}

// Another slot on the same simulated camera is the source, as COPY TO has it.
TEST_F(ColumnCamera, EqualRecordSendsOnlyZoomAndPanTiltEachFollowedBy150Ms)
{
    ASSERT_TRUE(Add("127.0.0.1:2"));
    CameraInfo& source = m_control->Slot(1);
    Set("pan", 0x123);
    ASSERT_TRUE(Read(*m_live));
    ASSERT_TRUE(Read(source));
    // The pan-tilt speed is no part of the packets expected below, yet the live record must take
    // it over from the source.
    const int sourceSpeed = source.m_ptSpeed;

    // Pauses are really slept here, since the gap between the two arrivals is measured.
    RecordingPacing pacing(m_log, true);
    const size_t mark = Mark();
    const ApplyResult result = Apply(source, pacing);
    const auto arrivalMs = [&] {
        std::vector<double> ms;
        const auto rx = Received(*m_camera);
        // Starts at the mark to leave out the packets of the two reads, and turns microseconds
        // into milliseconds.
        for (size_t i = mark; i < rx.size(); ++i)
            ms.push_back(rx[i].tUs / 1000.0);
        return ms;
    }();

    EXPECT_EQ(PacketsSince(mark), (std::vector<std::string>{ZoomPacket(), PanTiltPacket()}));
    // Spelled out once with its bytes, because PanTiltPacket itself is built from the live record:
    // pan 0x123 gives 00 01 02 03, and tilt 0 gives four zeros.
    EXPECT_EQ(PanTiltPacket(), "81 01 06 02 17 17 00 01 02 03 00 00 00 00 ff");
    EXPECT_EQ(result.commandsSent, 2);
    EXPECT_FALSE(result.cameraLost);
    EXPECT_EQ(pacing.progress, kProgress);
    // Fourteen progress steps, 2 to 92, fill events 0 to 13. Then come the zoom's pause at 14,
    // progress 95 at 15, the pan-tilt's pause at 16 and progress 100 at 17.
    EXPECT_EQ(pacing.events[14], "pause 150 after 1");
    EXPECT_EQ(pacing.events[16], "pause 150 after 2");
    ASSERT_EQ(arrivalMs.size(), 2u);
    // Checked from below alone, since a busy machine can make the gap longer.
    EXPECT_GE(arrivalMs[1] - arrivalMs[0], 150.0);
    EXPECT_EQ(source.m_ptSpeed, sourceSpeed);
    EXPECT_EQ(m_live->m_ptSpeed, sourceSpeed);
}

TEST_F(ColumnCamera, OneDifferingRowSendsThatRowAndThePositions)
{
    ASSERT_TRUE(Read(*m_live));
    CameraInfo record = *m_live;
    record.m_blc = !m_live->m_blc;
    RecordingPacing pacing(m_log, false);
    const size_t mark = Mark();
    Apply(record, pacing);
    // The differing row goes out before the positions, and the zoom before the pan-tilt.
    EXPECT_EQ(PacketsSince(mark), (std::vector<std::string>{"81 01 04 33 02 ff", ZoomPacket(), PanTiltPacket()}));
    EXPECT_TRUE(m_live->m_blc);
    EXPECT_EQ(Get("blc"), 0x02);
    EXPECT_EQ(pacing.progress, kProgress);
}

// Each command of an apply is acknowledged at once and completed later: the
// log tells every completion as its command's, with its sender, none as late.
TEST_F(ColumnCamera, ApplyLogsEachCompletionAsItsCommands)
{
    ASSERT_TRUE(Read(*m_live));
    CameraInfo record = *m_live;
    record.m_blc = !m_live->m_blc;
    RecordingPacing pacing(m_log, false);
    const ApplyResult result = Apply(record, pacing);
    ASSERT_EQ(result.commandsSent, 3);
    const wxString completion = "90 51 ff (the completion from 127.0.0.1)";
    // Completions can arrive after the apply has returned, so the event loop has to run before
    // they are logged. Three are due: BLC, zoom and pan-tilt.
    EXPECT_TRUE(PumpUntil([&] { return m_log.Matching(completion).size() == 3; }, 10s))
        << m_log.Matching("[2] RX: ").size();
    // As many lines as completions, so no completion was logged a second time in another form.
    EXPECT_EQ(m_log.Matching("[2] RX: ").size(), 3u);
    EXPECT_TRUE(m_log.Matching("late").empty());
}

TEST_F(ColumnCamera, GainLimitShowsItsProgressBetweenItsSendAndItsPause)
{
    ASSERT_TRUE(Read(*m_live));
    CameraInfo record = *m_live;
    record.m_gainLimit = 6;
    // A second changed row right after the gain limit shows that 23 belongs to the gain limit
    // alone: the shutter is sent and paused for with no progress step before 30.
    record.m_shutter = m_live->m_shutter + 1;
    RecordingPacing pacing(m_log, false);
    Apply(record, pacing);
    std::vector<int> expected = kProgress;
    // Index 3 lies between 16 and 30.
    expected.insert(expected.begin() + 3, 23);
    EXPECT_EQ(pacing.progress, expected);
    // Skips progress 2 and 9 and takes the next five events. 23 is shown "after 1", when the gain
    // limit is already sent but its pause has not begun.
    EXPECT_EQ(std::vector<std::string>(pacing.events.begin() + 2, pacing.events.begin() + 7),
              (std::vector<std::string>{"progress 16 after 0", "progress 23 after 1", "pause 150 after 1",
                                        "pause 150 after 2", "progress 30 after 2"}));
    EXPECT_EQ(m_live->m_gainLimit, 6);
    EXPECT_EQ(Get("gainLimit"), 6);
}

// One changed record, the packets it must cause and what the live record must hold afterwards. A
// value that can't be sent is expected to cause no packet and to leave the live field as it was.
struct ApplyCase
{
    const char* name;
    std::function<void(CameraInfo&)> change;
    // "ZOOM" and "PANTILT" stand for the position commands of the camera as read.
    std::vector<std::string> packets;
    // live is the record after the apply, before its copy from just after the read; skipped rows
    // compare the two.
    std::function<void(const CameraInfo& live, const CameraInfo& before)> check;
};

// GoogleTest prints a parameter with this operator when a test fails; without it the message would
// show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ApplyCase& c)
{
    return os << c.name;
}

class ColumnCameraApply : public ColumnCamera, public ::testing::WithParamInterface<ApplyCase>
{
};

// Reads the camera, changes a copy of the live record as the case says, applies it and compares
// the packets in order. The values set first give the position rows something other than the
// starting state to work on.
TEST_P(ColumnCameraApply, SendsWhatTheRowCanCarry)
{
    const ApplyCase& c = GetParam();
    // Compensation on, so that turning it off is a change.
    Set("expCompOn", 0x02);
    Set("focus", 0x0ABC);
    Set("zoom", 0x1234);
    ASSERT_TRUE(Read(*m_live));
    // A real copy, since the apply writes to the slot that m_live points to.
    const CameraInfo before = *m_live;
    CameraInfo record = before;
    c.change(record);
    std::vector<std::string> expected;
    // Filled in before the apply, so the position packets carry the values just read. That fits
    // the cases here, as those that change zoom or pan expect that packet to be left out.
    for (const std::string& p : c.packets)
        expected.push_back(p == "ZOOM" ? ZoomPacket() : p == "PANTILT" ? PanTiltPacket() : p);

    RecordingPacing pacing(m_log, false);
    const size_t mark = Mark();
    const ApplyResult result = Apply(record, pacing);
    EXPECT_EQ(PacketsSince(mark), expected);
    EXPECT_EQ(result.commandsSent, static_cast<int>(expected.size()));
    c.check(*m_live, before);
}

// Zoom and pan-tilt go out even when nothing else differs, so nearly each case lists both; the two
// with an unusable zoom or pan position leave that one out. Level 0x9C travels as 09 0c, while 300
// is 0x12C, needs three nibbles and is skipped.
const ApplyCase kApplyCases[] = {
    {"ExposureCompensationOffSendsOff", [](CameraInfo& r) { r.m_expComp = -1; },
     {"81 01 04 3e 03 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo&) { EXPECT_EQ(l.m_expComp, -1); }},
    {"ExposureCompensationValueSendsTwoNibbles", [](CameraInfo& r) { r.m_expComp = 0x9C; },
     {"81 01 04 4e 00 00 09 0c ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo&) { EXPECT_EQ(l.m_expComp, 0x9C); }},
    {"ExposureCompensationBeyondTwoNibblesIsSkipped", [](CameraInfo& r) { r.m_expComp = 300; },
     {"ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_expComp, b.m_expComp); }},
    {"FocusPositionNotFourNibblesIsSkipped",
     [](CameraInfo& r) {
         r.m_focusMode = 3;
         // The third byte is 0x1A, more than a nibble can hold, so the position is not sent. The
         // focus mode of the same record is still sent and stored.
         r.m_focusPos = 0x00001A00;
     },
     {"81 01 04 38 03 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) {
         EXPECT_EQ(l.m_focusMode, 3);
         EXPECT_EQ(l.m_focusPos, b.m_focusPos);
     }},
    {"ManualFocusPositionIsSent",
     [](CameraInfo& r) {
         r.m_focusMode = 3;
         // Each byte is at most 0x0F, so the position can be sent, and it follows the mode
         // command.
         r.m_focusPos = 0x00010203;
     },
     {"81 01 04 38 03 ff", "81 01 04 48 00 01 02 03 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo&) { EXPECT_EQ(l.m_focusPos, 0x00010203); }},
    {"ZoomPositionOfMinusOneIsSkipped", [](CameraInfo& r) { r.m_zoomPos = -1; }, {"PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_zoomPos, b.m_zoomPos); }},
    {"PanPositionNotFourNibblesIsSkipped", [](CameraInfo& r) { r.m_panPos = -1; }, {"ZOOM"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_panPos, b.m_panPos); }},
    {"RedGainOf256IsSkipped", [](CameraInfo& r) { r.m_redGain = 256; }, {"ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_redGain, b.m_redGain); }},
    {"NegativeIrisIsSkipped", [](CameraInfo& r) { r.m_iris = -3; }, {"ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_iris, b.m_iris); }},
    {"GainLimitBeyondANibbleIsSkipped", [](CameraInfo& r) { r.m_gainLimit = 16; }, {"ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_gainLimit, b.m_gainLimit); }},
    {"NoiseReductionBeyondANibbleIsSkipped", [](CameraInfo& r) { r.m_nr = 16; }, {"ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_nr, b.m_nr); }},
    {"PresetSpeedIsOneByte", [](CameraInfo& r) { r.m_presetSpeed = 20; },
     {"81 11 04 08 14 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo&) { EXPECT_EQ(l.m_presetSpeed, 20); }},
    {"PresetSpeedOfAnAddressByteIsSkipped", [](CameraInfo& r) { r.m_presetSpeed = 0xFF; }, {"ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_presetSpeed, b.m_presetSpeed); }},
    {"AutomaticDayNightSendsAutoIcr", [](CameraInfo& r) { r.m_dayNightAuto = true; },
     {"81 01 04 51 02 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) {
         EXPECT_TRUE(l.m_dayNightAuto);
         // Switching to automatic leaves the stored day or night choice alone.
         EXPECT_EQ(l.m_dayNight, b.m_dayNight);
     }},
    {"NightSendsIcrOn", [](CameraInfo& r) { r.m_dayNight = 2; }, {"81 01 04 01 02 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo&) { EXPECT_EQ(l.m_dayNight, 2); }},
    {"OldBlackAndWhiteCodeStoresFour", [](CameraInfo& r) { r.m_pictureEffect = 3; },
     {"81 01 04 63 04 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo&) { EXPECT_EQ(l.m_pictureEffect, 4); }},
    {"UnknownFocusModeSendsNothing", [](CameraInfo& r) { r.m_focusMode = 5; }, {"ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_focusMode, b.m_focusMode); }},
    {"SemiAutoFocusSendsAutoManual", [](CameraInfo& r) { r.m_focusMode = 34; },
     {"81 01 04 38 22 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo&) { EXPECT_EQ(l.m_focusMode, 34); }},
    {"NearLimitOfAnotherSeriesIsSkipped",
     [](CameraInfo& r) {
         r.m_nearLimit = 7;
         // The near limit is valid in itself, as the next case shows by sending the same 7; the
         // differing series name is what holds it back.
         r.m_seriesName = "ZQK-1713";
     },
     {"ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_nearLimit, b.m_nearLimit); }},
    {"NearLimitOfTheSameSeriesIsSent", [](CameraInfo& r) { r.m_nearLimit = 7; },
     {"81 01 04 28 07 00 00 00 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo&) { EXPECT_EQ(l.m_nearLimit, 7); }},
    {"DefogLevelTwo", [](CameraInfo& r) { r.m_defog = 2; }, {"81 01 04 37 02 02 ff", "ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo&) { EXPECT_EQ(l.m_defog, 2); }},
    {"ZoomSpeedStabilizerAndColoursAreNeverSent",
     [](CameraInfo& r) {
         // These fields differ from the live record, yet only the two position commands are
         // expected.
         r.m_zoomSpeed = 7;
         r.m_imageStabilizer = 0;
         r.m_colorGain[0] = 3;
         r.m_colorHue[6] = 4;
     },
     {"ZOOM", "PANTILT"},
     [](const CameraInfo& l, const CameraInfo& b) { EXPECT_EQ(l.m_zoomSpeed, b.m_zoomSpeed); }},
};

// The names become part of the test names, so each must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ColumnCameraApply, ::testing::ValuesIn(kApplyCases),
                         [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// A level for a camera whose compensation is off turns it on first, as the
// pages do; a refused switch sends no level, which the camera would hold
// while off.
TEST_F(ColumnCamera, ExposureCompensationLevelSwitchesAnOffCameraOnFirst)
{
    struct Case
    {
        const char* name;
        const char* fault; // or null
        std::vector<std::string> packets;
        int levelAfter; // the camera's
        int liveAfter;
    };
    // When taken, the switch 02 goes first and then level 10 as 00 00 00 0a. When the switch is
    // refused, the camera keeps level 7 and the live record stays at -1, which means off.
    const Case cases[] = {
        {"taken", nullptr, {"81 01 04 3e 02 ff", "81 01 04 4e 00 00 00 0a ff"}, 10, 10},
        {"switch refused", "fault syntax-error match=01043E02 count=1", {"81 01 04 3e 02 ff"}, 0x07, -1},
    };
    for (const Case& c : cases)
    {
        // The cases share one camera, so a fault left over from one would disturb the next.
        ASSERT_EQ(m_camera->MustControl("clear-faults"), "") << c.name;
        Set("expCompOn", 0x03);
        Set("expComp", 0x07);
        ASSERT_TRUE(Read(*m_live)) << c.name;
        // The level counts as a switch-on only if the record starts from off, so this is checked
        // before going on.
        ASSERT_EQ(m_live->m_expComp, -1) << c.name;
        if (c.fault)
        {
            ASSERT_EQ(m_camera->MustControl(c.fault), "") << c.name;
        }
        CameraInfo record = *m_live;
        record.m_expComp = 10;
        std::vector<std::string> expected = c.packets;
        expected.push_back(ZoomPacket());
        expected.push_back(PanTiltPacket());
        RecordingPacing pacing(m_log, false);
        const size_t mark = Mark();
        Apply(record, pacing);
        EXPECT_EQ(PacketsSince(mark), expected) << c.name;
        // Asks the camera itself: the packets show what was sent, this shows what was taken.
        EXPECT_EQ(Get("expComp"), c.levelAfter) << c.name;
        EXPECT_EQ(m_live->m_expComp, c.liveAfter) << c.name;
        if (!c.fault)
        {
            EXPECT_EQ(Get("expCompOn"), 0x02) << c.name;
        }
    }
}

TEST_F(ColumnCamera, RefusedCommandLeavesTheLiveRecordAndTheApplyGoesOn)
{
    ASSERT_TRUE(Read(*m_live));
    // Set after the read and limited to one hit, so the BLC command is refused and the rows after
    // it are answered.
    ASSERT_EQ(m_camera->MustControl("fault syntax-error match=010433 count=1"), "");
    CameraInfo record = *m_live;
    record.m_blc = true;
    record.m_wdr = true;
    RecordingPacing pacing(m_log, false);
    const size_t mark = Mark();
    Apply(record, pacing);
    EXPECT_EQ(PacketsSince(mark),
              (std::vector<std::string>{"81 01 04 33 02 ff", "81 01 04 3d 06 ff", ZoomPacket(), PanTiltPacket()}));
    EXPECT_FALSE(m_live->m_blc);
    EXPECT_TRUE(m_live->m_wdr);
    // The refusal does not cut the progress short.
    EXPECT_EQ(pacing.progress, kProgress);
}

// What the camera did not take is counted: a camera that falls silent part
// way through (from the second command on) is given up after two commands
// in a row went unanswered, and what was left is not sent; refusals are
// answers, and unanswered commands apart are no silence. The record shows
// only what was taken.
TEST_F(ColumnCamera, ApplyCountsTheCommandsTheCameraDidNotTake)
{
    // The expected result of one apply of four commands: BLC, WDR, zoom and pan-tilt. sent and
    // notSent add up to 4 in each case, and missed counts those among the sent ones that were
    // refused or unanswered.
    struct Case
    {
        const char* name;
        std::vector<const char*> faultsBefore;
        const char* faultAfterFirst; // set after its first command, or null
        int sent;
        int missed;
        int notSent;
        bool stoppedAnswering;
        bool blcTaken;
        bool wdrTaken;
    };
    // In "falls silent" BLC is taken, WDR and zoom go unanswered, and pan-tilt is left out: 3
    // sent, 2 missed, 1 not sent. With BLC and zoom unanswered, the answer to WDR comes between
    // them, so the two misses are not in a row and the apply goes on to its end.
    const Case cases[] = {
        {"falls silent", {}, "fault silence", 3, 2, 1, true, true, false},
        {"refuses BLC", {"fault syntax-error match=010433 count=1"}, nullptr, 4, 1, 0, false, false, true},
        {"refuses BLC and WDR",
         {"fault syntax-error match=010433 count=1", "fault not-executable match=01043D count=1"},
         nullptr, 4, 2, 0, false, false, false},
        {"leaves BLC and the zoom unanswered",
         {"fault silence match=010433 count=1", "fault silence match=010447 count=1"},
         nullptr, 4, 2, 0, false, false, true},
        {"takes everything", {}, nullptr, 4, 0, 0, false, true, true},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(m_camera->MustControl("clear-faults"), "") << c.name;
        ASSERT_TRUE(Read(*m_live)) << c.name;
        const CameraInfo before = *m_live;
        CameraInfo record = before;
        // Inverted instead of set to true, because an earlier case may have left the camera with
        // either value and an equal row would send nothing.
        record.m_blc = !before.m_blc;
        record.m_wdr = !before.m_wdr;
        for (const char* fault : c.faultsBefore)
        {
            ASSERT_EQ(m_camera->MustControl(fault), "") << c.name;
        }
        RecordingPacing pacing(m_log, false);
        bool first = true;
        // The first pause comes after BLC has been sent and answered, so a silence set here begins
        // with the second command.
        pacing.onPause = [&] {
            if (first && c.faultAfterFirst)
            {
                EXPECT_EQ(m_camera->MustControl(c.faultAfterFirst), "") << c.name;
            }
            first = false;
        };
        const size_t mark = Mark();
        const ApplyResult result = Apply(record, pacing);
        // Of BLC, WDR, zoom and pan-tilt.
        EXPECT_EQ(result.commandsSent, c.sent) << c.name;
        // The simulator counts a packet it does not answer as received, so this matches the
        // commands sent, not those taken.
        EXPECT_EQ(PacketsSince(mark).size(), size_t(c.sent)) << c.name;
        EXPECT_EQ(result.commandsMissed, c.missed) << c.name;
        EXPECT_EQ(result.commandsNotSent, c.notSent) << c.name;
        EXPECT_EQ(result.stoppedAnswering, c.stoppedAnswering) << c.name;
        // Holds for the camera that was given up too: the remaining steps are shown although their
        // commands are not sent.
        EXPECT_EQ(pacing.progress, kProgress) << c.name;
        EXPECT_FALSE(result.cameraLost) << c.name;
        EXPECT_EQ(m_live->m_blc, c.blcTaken ? record.m_blc : before.m_blc) << c.name;
        EXPECT_EQ(m_live->m_wdr, c.wdrTaken ? record.m_wdr : before.m_wdr) << c.name;
    }
}

// Only a full read marks the record read; a slot taken again starts unread.
TEST_F(ColumnCamera, RecordCountsAsReadOnlyAfterAFullReadOfItsCamera)
{
    // Adding a camera identifies it but does not read its settings.
    EXPECT_FALSE(m_live->m_settingsRead);
    // The preset speed, the last step, unanswered.
    ASSERT_EQ(m_camera->MustControl("fault silence match=190408"), "");
    EXPECT_FALSE(Read(*m_live));
    EXPECT_FALSE(m_live->m_settingsRead);
    ASSERT_EQ(m_camera->MustControl("clear-faults"), "");
    EXPECT_TRUE(Read(*m_live));
    EXPECT_TRUE(m_live->m_settingsRead);
    // Releasing and adding again uses the same slot, so m_live still points to the camera's
    // record, and the mark of the earlier read must be gone.
    m_control->ReleaseCamera(kAddress);
    ASSERT_TRUE(Add(kAddress));
    EXPECT_EQ(&m_control->Slot(0), m_live);
    EXPECT_TRUE(m_live->m_identified);
    EXPECT_FALSE(m_live->m_settingsRead);
}

TEST_F(ColumnCamera, ApplyWithoutATransportSendsNothing)
{
    CameraInfo record = *m_live;
    record.m_blc = !record.m_blc;
    // The transport is taken from a copy, which leaves the slot and its camera untouched.
    CameraInfo live = *m_live;
    live.m_transport = nullptr;
    RecordingPacing pacing(m_log, false);
    const size_t mark = Mark();
    const ApplyResult result = ApplyTo(live, record, pacing);
    EXPECT_EQ(result.commandsSent, 0);
    // Not even a progress step or a pause is expected, so the apply ends before its first row.
    EXPECT_TRUE(pacing.events.empty());
    EXPECT_TRUE(PacketsSince(mark).empty());
}

TEST_F(ColumnCamera, CameraReleasedDuringAnApplyEndsItCleanly)
{
    ASSERT_TRUE(Read(*m_live));
    CameraInfo record = *m_live;
    record.m_blc = !record.m_blc;
    record.m_wdr = !record.m_wdr;
    RecordingPacing pacing(m_log, false);
    bool released = false;
    pacing.onPause = [&] {
        // Releases within the first pause, when BLC has been sent and WDR, zoom and pan-tilt are
        // still to come.
        if (!released)
            m_control->ReleaseCamera(kAddress);
        released = true;
    };
    const size_t mark = Mark();
    const ApplyResult result = Apply(record, pacing);
    EXPECT_TRUE(result.cameraLost);
    // The apply must notice the loss after the pause and before WDR, since the transport it was
    // using is gone from the slot.
    EXPECT_EQ(result.commandsSent, 1);
    EXPECT_EQ(PacketsSince(mark).size(), 1u);
    EXPECT_EQ(m_live->m_transport, nullptr);
    EXPECT_EQ(m_live->m_address, "");
    // 44 is the last step shown before the loss; unlike with a silent camera, the progress does
    // not run on to 100.
    EXPECT_EQ(pacing.progress, (std::vector<int>{2, 9, 16, 30, 37, 44}));
}

TEST_F(ColumnCamera, ReleaseAskedDuringAnApplyWaitsUntilItHasEnded)
{
    ASSERT_TRUE(Read(*m_live));
    CameraInfo record = *m_live;
    record.m_blc = !record.m_blc;
    bool released = false;
    RecordingPacing pacing(m_log, false);
    bool asked = false;
    pacing.onPause = [&] {
        // The hold taken in ApplyTo spans the whole apply, its pauses included, so a second
        // operation is turned away.
        EXPECT_TRUE(m_guard.TryBegin() == nullptr);
        // There are three pauses, but the release must be queued once.
        if (!asked)
            IdleQueue::Program().Ask(IdleQueue::Kind::Operator, nullptr, [&] {
                m_control->ReleaseCamera(kAddress);
                released = true;
            });
        asked = true;
        // Whatever the window's progress dialog lets run meanwhile.
        PumpUntil([] { return false; }, 20ms);
    };
    const size_t mark = Mark();
    const ApplyResult result = Apply(record, pacing);
    EXPECT_FALSE(result.cameraLost);
    // Each pause ran the event loop for 20 ms with the release already queued, so it had chances
    // to run and was held back by the operation.
    EXPECT_FALSE(released);
    // BLC, zoom and pan-tilt all arrived, so the waiting release did not shorten the apply.
    EXPECT_EQ(PacketsSince(mark).size(), 3u);
    ASSERT_NE(m_live->m_transport, nullptr);
    // The hold ended when Apply returned; the release now needs the event loop to run before it
    // takes place.
    EXPECT_TRUE(PumpUntil([&] { return released; }, 10s));
    EXPECT_EQ(m_live->m_transport, nullptr);
    EXPECT_FALSE(m_guard.IsBusy());
}

TEST(OperationGuardAlone, OneOperationAtATimeEachAnExchangeOfTheQueue)
{
    // A queue of the test's own, given a function that does nothing, keeps this test apart from
    // the program's queue.
    IdleQueue queue([](std::function<void()>) {});
    OperationGuard guard(queue);
    auto hold = guard.TryBegin();
    ASSERT_NE(hold, nullptr);
    EXPECT_TRUE(guard.IsBusy());
    EXPECT_TRUE(queue.ExchangeRuns());
    EXPECT_EQ(guard.TryBegin(), nullptr);
    // Giving up the hold must free both the guard and the queue's exchange, after which a new
    // operation can begin.
    hold.reset();
    EXPECT_FALSE(guard.IsBusy());
    EXPECT_FALSE(queue.ExchangeRuns());
    EXPECT_NE(guard.TryBegin(), nullptr);
}
} // namespace
