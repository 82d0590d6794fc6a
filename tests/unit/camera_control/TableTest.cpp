// The camera control against the camera simulator: adding and identifying
// cameras, selecting one, the block reads, and releasing one camera or all.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Camera/BlockReads.h"
#include "Camera/CameraControl.h"
#include "Camera/CameraPage.h"
#include "Camera/CameraPanelView.h"
#include "Common/CameraTypes.h"
#include "support/ConsoleLoop.h"
#include "Discovery/MyCameraSource.h"
#include "Platform/Serial/SerialPort.h"
#include "SimCameraSource.h"
#include "TableFixture.h"

using namespace veldran::test;
using namespace std::chrono_literals;

namespace
{
// Two exchanges are expected of one Add: the version inquiry fills the model and ROM, then the
// basic block fills the settings. The record takes the first free slot, 0, while the current
// record stays null, because only SelectCamera moves that.
TEST_F(Table, AddedCameraIsIdentifiedWithItsBasicBlockAsTheBasicSnapshot)
{
    Start();
    // Set before Add, since the basic block is read while the camera is being identified. The 5
    // then has to turn up both in the record and in the page's saved snapshot.
    ASSERT_EQ(m_camera->MustControl("set shutter 5"), "");
    EXPECT_TRUE(Add("127.0.0.1:1"));
    CameraInfo& slot = m_control->Slot(0);
    EXPECT_EQ(m_control->CameraCount(), 1);
    EXPECT_TRUE(slot.m_identified);
    EXPECT_EQ(slot.m_type, CAMERA_TYPE_IP);
    EXPECT_EQ(slot.m_model, "VP-601");
    EXPECT_EQ(slot.m_romVersion, "0100");
    EXPECT_EQ(slot.m_shutter, 5);
    ASSERT_NE(slot.m_transport, nullptr);
    EXPECT_EQ(slot.m_transport->m_type, CAMERA_TYPE_IP);
    EXPECT_EQ(m_view.basicShown, 1);
    EXPECT_EQ(m_view.CurrentPage(), &m_view.basicPage);
    EXPECT_EQ(m_view.basicPage.saved.m_shutter, 5);
    // The page gets the snapshot but not the camera: nothing has been selected yet.
    EXPECT_EQ(m_view.basicPage.setCameraCalls, 0);
    // Identified in the background: no hourglass over a window that stays usable.
    EXPECT_EQ(m_view.busyCalls, 0);
    // Adding a camera does not make it current, nor its transport and address.
    EXPECT_EQ(m_control->Current().Record(), nullptr);
    EXPECT_EQ(m_control->Current().Transport(), nullptr);
    EXPECT_EQ(m_control->Current().Address(), "");
    const std::vector<std::string> sent = Sent(*m_camera);
    // Each datagram has eight bytes before the command. Bytes 2 and 3 hold the command's length, 5
    // for 81 09 00 02 ff and 6 for 81 19 7e 7e 00 ff, and the next four count the datagrams, 0 and
    // then 1.
    EXPECT_EQ(sent, (std::vector<std::string>{"01 10 00 05 00 00 00 00 81 09 00 02 ff",
                                               "01 10 00 06 00 00 00 01 81 19 7e 7e 00 ff"}));
}

// The three numbers configure the simulator's version reply. The remaining members after them are
// what the record must hold once that reply has been read.
struct IdentityCase
{
    const char* name;
    int family;
    int model;
    int rom;
    const char* modelName;
    const char* series;
    bool color;
    bool tally;
    const char* romText;
};

// GoogleTest prints a parameter with this operator, so a failing case shows its name and not the
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const IdentityCase& c)
{
    return os << c.name;
}

// The ROM number becomes four lower-case hex digits with leading zeros kept: 0x9A05 gives "9a05"
// and 0x0210 gives "0210". A family or model that is not listed still counts as identified, with
// the name NO MODEL, no series and both flags set.
const IdentityCase kIdentityCases[] = {
    {"UnlistedModelOfFamily07", 0x07, 0x99, 0x0100, "NO MODEL", "", true, true, "0100"},
    {"UnknownFamily20", 0x20, 0x01, 0x0100, "NO MODEL", "", true, true, "0100"},
    {"RomBytesAboveSeven", 0x06, 0x01, 0x9A05, "VP-601", "", true, true, "9a05"},
    {"SeriesRow", 0x11, 0x13, 0x0210, "VL-1113", "ZQK-1713", false, false, "0210"},
};

// Table is already a fixture, so the parameter comes in through WithParamInterface; TestWithParam
// would bring in a second ::testing::Test base.
class TableIdentity : public Table, public ::testing::WithParamInterface<IdentityCase>
{
};

TEST_P(TableIdentity, VersionReplyGivesModelSeriesFlagsAndRom)
{
    const IdentityCase& c = GetParam();
    CamsimConfig config;
    config.family = c.family;
    config.model = c.model;
    config.rom = c.rom;
    Start(config);
    EXPECT_TRUE(Add("127.0.0.1:1"));
    const CameraInfo& slot = m_control->Slot(0);
    EXPECT_TRUE(slot.m_identified);
    EXPECT_EQ(slot.m_model, c.modelName);
    EXPECT_EQ(slot.m_seriesName, c.series);
    EXPECT_EQ(slot.m_colorAdjustable, c.color);
    EXPECT_EQ(slot.m_tallyCapable, c.tally);
    EXPECT_EQ(slot.m_romVersion, c.romText);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableIdentity, ::testing::ValuesIn(kIdentityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An error reply ends an inquiry early, so the gaps here are held only to the 50 ms pause and not
// to the full reply wait. Eleven inquiries give ten gaps to check.
TEST_F(Table, RefusedVersionInquiryIsTriedElevenTimesWithPausesBetween)
{
    CamsimConfig config;
    // The match is the middle of the version inquiry 81 09 00 02 ff written as hex, so the fault
    // strikes that command.
    config.faults = {"syntax-error match=090002"};
    TimedLog timed;
    Inquiries inquiries;
    // An ASSERT inside a helper only leaves the helper. This wrapper stops the test as well, so
    // sent.back() below is not reached with an empty list.
    ASSERT_NO_FATAL_FAILURE(AddWithElevenInquiries(config, timed, inquiries));
    const auto& sent = inquiries.sent;
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_GE(sent[i] - sent[i - 1], 50ms) << "before inquiry " << i + 1;
    // Nothing waits after the last one: its error reply ends the identification.
    const auto ended = timed.TimesOf("did not answer the version inquiry.");
    ASSERT_EQ(ended.size(), 1u);
    // The bound lies under the 50 ms pause: one more pause after the eleventh inquiry would push
    // the closing message past 40 ms.
    EXPECT_LT(ended[0] - sent.back(), 40ms);
    const CameraInfo& slot = m_control->Slot(0);
    EXPECT_EQ(slot.m_address, "127.0.0.1:1");
    EXPECT_FALSE(slot.m_identified);
    // Failing to identify does not undo the adding. The record keeps its address and transport,
    // and only m_identified tells it from a camera that answered.
    EXPECT_NE(slot.m_transport, nullptr);
    EXPECT_EQ(m_view.basicShown, 0);
    EXPECT_EQ(m_view.busy, 0);
}

// Nothing stands before the colon, so there is no host to send to, and the log line ends right
// after "Invalid address: ". The camera still occupies a slot and Add still returns true; compare
// EmptyAddressIsRefused, where no slot is taken.
TEST_F(Table, UnusableAddressEndsTheAttemptsAtOnce)
{
    Start();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Add(":1"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms); // a single attempt waits 1.5 s
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{"Invalid address: "});
    EXPECT_EQ(m_control->CameraCount(), 1);
    EXPECT_FALSE(m_control->Slot(0).m_identified);
}

// Adding a known address succeeds without doing anything. The unchanged transport pointer shows
// that the record was not rebuilt, and the unchanged count of received commands that the camera
// was not asked again.
TEST_F(Table, KnownAddressIsNotAddedAgainAndNothingIsSent)
{
    Start();
    ASSERT_TRUE(Add("127.0.0.1:1"));
    const size_t before = Received(*m_camera).size();
    MyVISCA* transport = m_control->Slot(0).m_transport;
    m_log.Clear();
    EXPECT_TRUE(Add("127.0.0.1:1"));
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{"Properties info exits."});
    EXPECT_EQ(m_control->CameraCount(), 1);
    EXPECT_EQ(m_control->Slot(0).m_transport, transport);
    EXPECT_TRUE(m_control->Slot(1).m_address.empty());
    EXPECT_EQ(Received(*m_camera).size(), before);
}

TEST_F(Table, FullTableRefusesAndAReleasedSlotIsTakenAgain)
{
    Start();
    for (int i = 0; i < CameraControl::MAX_CAMERAS; ++i)
        ASSERT_TRUE(Add("127.0.0.1:" + std::to_string(1000 + i)));
    EXPECT_EQ(m_control->CameraCount(), 32);
    m_log.Clear();
    EXPECT_FALSE(Add("127.0.0.1:2000"));
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{"No more camera"});

    m_control->ReleaseCamera("127.0.0.1:1005");
    m_control->ReleaseCamera("127.0.0.1:1009");
    EXPECT_EQ(m_control->CameraCount(), 30);
    // Slots 5 and 9 are both free, and the lower one must be taken. The count goes from 32 to 30
    // by the two releases and to 31 by this addition.
    EXPECT_TRUE(Add("127.0.0.1:2000"));
    EXPECT_EQ(m_control->Slot(5).m_address, "127.0.0.1:2000");
    EXPECT_TRUE(m_control->Slot(5).m_identified);
    EXPECT_TRUE(m_control->Slot(9).m_address.empty());
    EXPECT_EQ(m_control->CameraCount(), 31);
}

TEST_F(Table, ReleasingTheWholeTableEmptiesEverySlot)
{
    Start();
    ASSERT_TRUE(Add("127.0.0.1:1"));
    ASSERT_TRUE(Add("127.0.0.1:2"));
    ASSERT_TRUE(m_control->SelectCamera("127.0.0.1:2"));
    // A value other than the default 9, so that the loop below can tell a reset record from one
    // that merely lost its address.
    m_control->Slot(1).m_ptSpeed = 17;
    // Raised by hand, so that the false expected after the release must have come from
    // ReleaseAllCameras.
    m_view.enabled = true;

    m_control->ReleaseAllCameras();

    EXPECT_EQ(m_control->CameraCount(), 0);
    EXPECT_EQ(m_control->Current().Transport(), nullptr);
    EXPECT_FALSE(m_view.enabled);
    // Goes over the whole table and not just the two slots used: a free slot has no address, no
    // transport and the default speeds 9, 4 and 4.
    for (int i = 0; i < CameraControl::MAX_CAMERAS; ++i)
    {
        const CameraInfo& slot = m_control->Slot(i);
        EXPECT_TRUE(slot.m_address.empty());
        EXPECT_EQ(slot.m_transport, nullptr);
        EXPECT_EQ(slot.m_ptSpeed, 9);
        EXPECT_EQ(slot.m_zoomSpeed, 4);
        EXPECT_EQ(slot.m_focusSpeed, 4);
    }
    // The freed slot is no current camera: the next one added is not selected.
    EXPECT_EQ(m_control->Current().Record(), nullptr);
    EXPECT_TRUE(m_control->Current().Address().empty());
    ASSERT_TRUE(Add("127.0.0.1:3"));
    EXPECT_EQ(m_control->Current().Record(), nullptr);
}

// Releasing any camera disables the controls, even when the current one is untouched. Record,
// transport and address are cleared only when the current camera itself goes.
TEST_F(Table, ReleasingAnotherCameraKeepsTheCurrentOneButDisablesTheControls)
{
    Start();
    ASSERT_TRUE(Add("127.0.0.1:1"));
    ASSERT_TRUE(Add("127.0.0.1:2"));
    ASSERT_TRUE(m_control->SelectCamera("127.0.0.1:1"));
    EXPECT_TRUE(m_view.enabled);
    m_control->ReleaseCamera("127.0.0.1:2");
    EXPECT_FALSE(m_view.enabled);
    EXPECT_EQ(m_control->Current().Record(), &m_control->Slot(0));
    EXPECT_EQ(m_control->Current().Transport(), m_control->Slot(0).m_transport);
    EXPECT_EQ(m_control->CameraCount(), 1);

    m_control->ReleaseCamera("127.0.0.1:1");
    EXPECT_EQ(m_control->Current().Record(), nullptr);
    EXPECT_EQ(m_control->Current().Transport(), nullptr);
    EXPECT_TRUE(m_control->Current().Address().empty());
    EXPECT_EQ(m_control->CameraCount(), 0);
    // The new camera lands in the slot that was current before. A selection remembered by slot and
    // not cleared on release would make it current here.
    ASSERT_TRUE(Add("127.0.0.1:3"));
    EXPECT_EQ(m_control->Current().Record(), nullptr) << "a camera added into the freed slot is not selected";
}

TEST_F(Table, SelectingAnIdentifiedCameraHandsItToTheCurrentPage)
{
    Start();
    ASSERT_TRUE(Add("127.0.0.1:1"));
    ASSERT_TRUE(Add("127.0.0.1:2"));
    EXPECT_TRUE(m_control->SelectCamera("127.0.0.1:1"));
    CameraInfo& slot = m_control->Slot(0);
    EXPECT_EQ(m_view.info, "127.0.0.1:1\nModel: VP-601, ROM: 0100");
    EXPECT_TRUE(m_view.enabled);
    EXPECT_EQ(m_view.frozen, 0);
    // One freeze call with the frozen count back at 0 means that the selection froze the view once
    // and released it again.
    EXPECT_EQ(m_view.freezeCalls, 1);
    EXPECT_EQ(m_control->Current().Record(), &slot);
    EXPECT_EQ(m_control->Current().Transport(), slot.m_transport);
    EXPECT_EQ(m_control->Current().Address(), "127.0.0.1:1");
    EXPECT_EQ(m_view.basicPage.camera, &slot);
    EXPECT_FALSE(m_view.basicPage.lastReset);
    // An address that is not in the table is refused before anything moves, so the earlier
    // selection stays whole.
    EXPECT_FALSE(m_control->SelectCamera("127.0.0.1:3"));
    EXPECT_EQ(m_control->Current().Record(), &slot);
}

TEST_F(Table, BlocksAreReadIntoTheRecord)
{
    Start();
    ASSERT_TRUE(Add("127.0.0.1:1"));
    CameraInfo& slot = m_control->Slot(0);
    // The simulator is changed after Add, so the record still holds older values and each
    // expectation below depends on its own block read.
    ASSERT_EQ(m_camera->MustControl("set defogLevel 2"), "");
    ASSERT_EQ(m_camera->MustControl("set defog 2"), "");
    ASSERT_EQ(m_camera->MustControl("set micVolume 37"), "");
    ASSERT_EQ(m_camera->MustControl("set colorGain6 217"), "");
    ASSERT_EQ(m_camera->MustControl("set colorHue5 124"), "");
    EXPECT_TRUE(InquirePictureBlock(*m_control, &slot));
    EXPECT_EQ(slot.m_defog, 2);
    EXPECT_TRUE(InquireAdvancedBlock(*m_control, &slot));
    EXPECT_EQ(slot.m_micVolume, 37);
    // One call fetches two blocks, the gains and the hues, so a value from each array is checked.
    EXPECT_TRUE(InquireColorBlock(*m_control, &slot));
    EXPECT_EQ(slot.m_colorGain[6], 217);
    EXPECT_EQ(slot.m_colorHue[5], 124);
    // A null record is reported as a failed read.
    EXPECT_FALSE(InquireBasicBlock(*m_control, nullptr));
}

// The colour read is two exchanges and not all-or-nothing: gains that have arrived are stored
// before the hues are asked for. A caller that gets false may therefore hold a record that is
// partly new.
TEST_F(Table, HueBlockFailingLeavesTheNewGainsAndTheOldHues)
{
    CamsimConfig config;
    // The block number is the last byte of the match: 04 is the hue block, so the gain block
    // before it is answered as usual.
    config.faults = {"silence match=197e7e04"};
    Start(config);
    ASSERT_TRUE(Add("127.0.0.1:1"));
    CameraInfo& slot = m_control->Slot(0);
    for (int k = 0; k < CameraInfo::COLOR_COUNT; ++k)
    {
        // Marker values: a gain of 200 can then only have come from the camera, and a hue that is
        // still 2 was not written.
        slot.m_colorGain[k] = 1;
        slot.m_colorHue[k] = 2;
    }
    ASSERT_EQ(m_camera->MustControl("set colorGain0 200"), "");
    EXPECT_FALSE(InquireColorBlock(*m_control, &slot));
    EXPECT_EQ(slot.m_colorGain[0], 200);
    for (int k = 0; k < CameraInfo::COLOR_COUNT; ++k)
    {
        EXPECT_EQ(slot.m_colorHue[k], 2);
    }
}

TEST_F(Table, BlockOfAnotherLengthChangesNothing)
{
    // One byte too few and one too many, applied to block 00, the basic one.
    for (const char* fault : {"wrong-length=-1 match=197e7e00", "wrong-length=1 match=197e7e00"})
    {
        SCOPED_TRACE(fault);
        CamsimConfig config;
        Start(config);
        ASSERT_TRUE(Add("127.0.0.1:1"));
        CameraInfo& slot = m_control->Slot(0);
        // The fault is set only after Add, because identifying the camera reads this same block.
        // Searching backwards from position 0 makes rfind a test for the prefix: the simulator's
        // answer must not begin with FAILED.
        ASSERT_EQ(m_camera->MustControl(std::string("fault ") + fault).rfind("FAILED", 0), std::string::npos);
        // Gives the camera a shutter value to send in the misshapen block, so that a decode which
        // ignored the length could show in the record.
        ASSERT_EQ(m_camera->MustControl("set shutter 3"), "");
        const int shutter = slot.m_shutter;
        EXPECT_FALSE(InquireBasicBlock(*m_control, &slot));
        EXPECT_EQ(slot.m_shutter, shutter);
        // Drops this round's control and its transports before Start runs again for the other
        // fault.
        m_control.reset();
    }
}

// The same two commands as over the network, but without the eight bytes in front. The 81 in
// COM8:81 is the byte each command starts with.
TEST_F(Table, SerialCameraIsIdentifiedOverItsLine)
{
    // Run for the control that it sets up; the exchanges checked below go to the separate serial
    // simulator.
    Start();
    CamsimConfig config;
    config.udp = false;
    config.pty = true;
    config.family = 0x07;
    config.model = 0x12;
    std::string error;
    auto serialCamera = CamsimProcess::Start(config, &error);
    ASSERT_TRUE(serialCamera) << error;
    ASSERT_EQ(serialCamera->MustControl("set shutter 9"), "");
    SerialPort::RegisterDevice(8, serialCamera->SerialPath());
    std::unique_ptr<SerialPort> port = SerialPort::Open(8);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->SetLine(9600));

    MyCameraSource source;
    source.m_type = CAMERA_TYPE_SERIAL;
    source.m_address = "COM8:81";
    // The source gets a plain pointer while the port stays owned by this function. m_control
    // belongs to the fixture and would outlive the port, which is why it is reset at the end.
    source.m_comHandle = port.get();
    EXPECT_TRUE(AddAndIdentify(*m_control, source));
    const CameraInfo& slot = m_control->Slot(0);
    EXPECT_TRUE(slot.m_identified);
    EXPECT_EQ(slot.m_type, CAMERA_TYPE_SERIAL);
    EXPECT_EQ(slot.m_model, "VP-712");
    EXPECT_EQ(slot.m_shutter, 9);
    ASSERT_NE(slot.m_transport, nullptr);
    EXPECT_EQ(slot.m_transport->m_type, CAMERA_TYPE_SERIAL);
    EXPECT_EQ(slot.m_transport->m_address, "COM8:81");
    EXPECT_EQ(Sent(*serialCamera), (std::vector<std::string>{"81 09 00 02 ff", "81 19 7e 7e 00 ff"}));
    // The transports go before the port they write to.
    m_control.reset();
}

// ---- faults mended ----

TEST_F(Table, AddingACameraHandsTheExchangesBackToTheSelectedOne)
{
    Start();
    ASSERT_TRUE(Add("127.0.0.1:1"));
    ASSERT_TRUE(m_control->SelectCamera("127.0.0.1:1"));
    CameraInfo& first = m_control->Slot(0);
    ASSERT_TRUE(Add("127.0.0.1:2"));
    EXPECT_TRUE(m_control->Slot(1).m_identified);
    EXPECT_EQ(m_control->Current().Record(), &first);
    EXPECT_EQ(m_control->Current().Transport(), first.m_transport);
    EXPECT_EQ(m_control->Current().Address(), "127.0.0.1:1");
}

TEST_F(Table, BlockReadsGoToTheRecordsOwnCamera)
{
    Start();
    // A second camera with an address of its own and the same port.
    CamsimConfig config;
    config.replyToSource = false;
    config.address = "127.0.0.2";
    // With the port shared, only the IP address tells the two cameras apart.
    config.port = m_camera->UdpPort();
    std::string error;
    auto second = CamsimProcess::Start(config, &error);
    ASSERT_TRUE(second) << error;
    ASSERT_EQ(ReplyToTable(*second, *m_control), "");

    ASSERT_TRUE(Add("127.0.0.1:52381"));
    ASSERT_TRUE(Add("127.0.0.2:52381"));
    ASSERT_TRUE(m_control->SelectCamera("127.0.0.1:52381"));
    // Both cameras are changed after they were identified, to different values: 6 in the record
    // shows that the second one answered, 2 would show the selected one.
    ASSERT_EQ(second->MustControl("set shutter 6"), "");
    ASSERT_EQ(m_camera->MustControl("set shutter 2"), "");
    const size_t firstBefore = Received(*m_camera).size();

    CameraInfo& other = m_control->Slot(1);
    EXPECT_TRUE(InquireBasicBlock(*m_control, &other));
    EXPECT_EQ(other.m_shutter, 6);
    EXPECT_EQ(Received(*m_camera).size(), firstBefore);
    // Still the value read when the camera was added: neither the 2 set since then nor the other
    // camera's 6 has reached this record.
    EXPECT_EQ(m_control->Slot(0).m_shutter, 0x0A);
}

TEST_F(Table, EmptyAddressIsRefused)
{
    Start();
    EXPECT_FALSE(Add(""));
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{"Camera address is empty."});
    EXPECT_EQ(m_control->CameraCount(), 0);
    EXPECT_EQ(m_control->Slot(0).m_transport, nullptr);
    EXPECT_TRUE(Received(*m_camera).empty());
}

// False here means that the camera is not usable, not that the selection stayed behind. The three
// parts of the current camera move together even then, so no command can pair one camera's record
// with another's transport.
TEST_F(Table, SelectingAnUnansweredCameraMovesRecordTransportAndAddressTogether)
{
    Start();
    ASSERT_TRUE(Add("127.0.0.1:1"));
    ASSERT_TRUE(m_control->SelectCamera("127.0.0.1:1"));
    ASSERT_TRUE(Add(":2")); // never answers
    CameraInfo& mute = m_control->Slot(1);
    EXPECT_FALSE(m_control->SelectCamera(":2"));
    EXPECT_EQ(m_control->Current().Record(), &mute);
    EXPECT_EQ(m_control->Current().Transport(), mute.m_transport);
    EXPECT_EQ(m_control->Current().Address(), ":2");
    EXPECT_FALSE(m_view.enabled);
    EXPECT_TRUE(m_view.info.empty());
}

TEST_F(Table, ReusedSlotShowsNothingOfThePreviousCamera)
{
    CamsimConfig config;
    // This model has a series name, which the simulator's default model lacks, so a leftover from
    // the first camera would be visible in the reused slot.
    config.family = 0x08;
    config.model = 0x12;
    Start(config);
    ASSERT_TRUE(Add("127.0.0.1:1"));
    ASSERT_EQ(m_control->Slot(0).m_seriesName, "ZQK-812");
    m_control->ReleaseCamera("127.0.0.1:1");
    ASSERT_TRUE(Add(":2")); // never answers
    const CameraInfo& slot = m_control->Slot(0);
    EXPECT_EQ(slot.m_address, ":2");
    EXPECT_TRUE(slot.m_model.empty());
    EXPECT_TRUE(slot.m_romVersion.empty());
    EXPECT_TRUE(slot.m_seriesName.empty());
    EXPECT_FALSE(slot.m_colorAdjustable);
    EXPECT_FALSE(slot.m_tallyCapable);
    m_control->SelectCamera(":2");
    EXPECT_TRUE(m_view.infoWritten.back() == ":2\nModel: , ROM: ");
}

// The block read keeps the event loop running while it waits, so a release can arrive in the
// middle of it. Deleting the transport at that moment would pull it from under the waiting call;
// the release is held back and carried out by the loop later.
TEST_F(Table, UntickDuringAnExchangeWaitsUntilItHasEnded)
{
    CamsimConfig config;
    Start(config);
    ASSERT_TRUE(Add("127.0.0.1:1"));
    ASSERT_TRUE(m_control->SelectCamera("127.0.0.1:1"));
    CameraInfo& slot = m_control->Slot(0);
    // The timer fires at 50 ms and the reply comes after 300 ms, which puts the release well
    // inside the wait. The delay is set after Add so that identification is not slowed.
    ASSERT_EQ(m_camera->MustControl("set reply-delay 300"), "");
    bool deferred = false;
    OneShot untick(50, [&] {
        m_control->ReleaseCamera("127.0.0.1:1");
        // Looked at directly after ReleaseCamera returns, while the read is still waiting: the
        // transport must still exist.
        deferred = slot.m_transport != nullptr;
    });
    EXPECT_TRUE(InquireBasicBlock(*m_control, &slot));
    EXPECT_TRUE(deferred);
    EXPECT_NE(slot.m_transport, nullptr);
    // The read has returned, but the release needs the loop to turn once more, so the test pumps
    // it until the transport is gone.
    ASSERT_TRUE(PumpUntil([&] { return slot.m_transport == nullptr; }, 10s));
    EXPECT_EQ(m_control->CameraCount(), 0);
    EXPECT_EQ(m_control->Current().Record(), nullptr);
    EXPECT_EQ(m_control->Current().Transport(), nullptr);
}

TEST_F(Table, RescanDuringIdentificationDropsItAndSendsNothingMore)
{
    CamsimConfig config;
    config.replyDelayMs = 200;
    Start(config);
    MyCameraSource source;
    source.m_type = CAMERA_TYPE_IP;
    source.m_address = "127.0.0.1:1";
    // AddCamera only starts the identification and returns, which lets the test step in before the
    // reply. AddAndIdentify, used elsewhere, would be too late for that.
    ASSERT_TRUE(m_control->AddCamera(source));
    EXPECT_TRUE(m_control->IsIdentifying("127.0.0.1:1"));
    // The version inquiry waits for its delayed reply.
    ASSERT_TRUE(PumpUntil([&] { return Received(*m_camera).size() == 1; }, 10s));
    m_control->ReleaseAllCameras();
    EXPECT_EQ(m_control->CameraCount(), 0);
    EXPECT_FALSE(m_control->IsIdentifying());
    // The late reply is only logged; no block read or further inquiry follows.
    ASSERT_TRUE(PumpUntil([&] { return !m_log.Matching("[2] RX: ").empty(); }, 10s));
    // The condition never holds, so this simply runs the loop for 300 ms, time in which a wrongly
    // continued identification could send its next command.
    PumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(Received(*m_camera).size(), 1u);
    EXPECT_FALSE(m_control->Slot(0).m_identified);
    EXPECT_EQ(m_control->Slot(0).m_transport, nullptr);
}
} // namespace
