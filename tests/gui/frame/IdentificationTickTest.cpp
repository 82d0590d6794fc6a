// Ticks beside cameras that are still being identified, in the whole main
// frame against simulators on one port at several loopback addresses: a
// silent camera (no answer to the version inquiry) holds back no other
// camera's tick, tile, identification or steering, and an untick, a rescan or
// a close during its identification drops it cleanly.
#include <wx/app.h>
#include <wx/bmpbuttn.h>

#include <memory>
#include <string>
#include <vector>

#include "Camera/CameraControl.h"
#include "CamsimProcess.h"
#include "Common/Events.h"
#include "FrameFixture.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "SimCameraSource.h"
#include "support/gui/WidgetTestSupport.h"

using namespace veldran::test;

namespace {

const std::vector<uint8_t> kVersionInquiry = {0x81, 0x09, 0x00, 0x02, 0xFF};
const std::vector<uint8_t> kPanLeft = {0x81, 0x01, 0x06, 0x01, 0x09, 0x09, 0x01, 0x03, 0xFF};
const std::vector<uint8_t> kPanTiltStop = {0x81, 0x01, 0x06, 0x01, 0x01, 0x01, 0x03, 0x03, 0xFF};
const wxString kSilent = "127.0.0.3:5961";
const wxString kFirst = "127.0.0.1:5961";
const wxString kSecond = "127.0.0.2:5961";

// The VISCA payloads a simulator received, with their arrival times.
std::vector<CamsimLogRecord> Payloads(const CamsimProcess& camera)
{
    std::vector<CamsimLogRecord> payloads;
    for (CamsimLogRecord record : camera.Log())
        if (record.dir == "rx" && record.bytes.size() > 8)
        {
            record.bytes.erase(record.bytes.begin(), record.bytes.begin() + 8);
            payloads.push_back(record);
        }
    return payloads;
}

size_t CountOf(const CamsimProcess& camera, const std::vector<uint8_t>& bytes)
{
    size_t n = 0;
    for (const CamsimLogRecord& record : Payloads(camera))
        n += record.bytes == bytes;
    return n;
}

class IdentificationTick : public FrameFixture
{
protected:
    void SetUp() override
    {
        std::string error;
        m_first = Simulator("127.0.0.1", false, 0);
        ASSERT_TRUE(m_first);
        m_cameraUdpPort = static_cast<unsigned short>(m_first->UdpPort());
        FrameFixture::SetUp();
        m_control = WaitForControl();
        ASSERT_TRUE(m_control);
        ASSERT_EQ(ReplyToTable(*m_first, *m_control), "");
        m_second = Simulator("127.0.0.2", false, m_cameraUdpPort);
        m_silent = Simulator("127.0.0.3", true, m_cameraUdpPort);
        ASSERT_TRUE(m_second && m_silent);
        for (CamsimProcess* camera : {m_second.get(), m_silent.get()})
            ASSERT_EQ(ReplyToTable(*camera, *m_control), "");
    }

    static std::unique_ptr<CamsimProcess> Simulator(const std::string& host, bool silent, int port)
    {
        CamsimConfig config;
        config.replyToSource = false;
        config.address = host;
        config.port = port;
        if (silent)
            config.faults = {"silence match=090002"};
        std::string error;
        auto camera = CamsimProcess::Start(config, &error);
        EXPECT_TRUE(camera) << error;
        return camera;
    }

    MyImagePanel* TileOf(const wxString& address) const
    {
        return m_frame->GetSimpleWindow()->m_pGrid->FindPanel(address);
    }
    const CameraInfo* SlotOf(const wxString& address) const { return m_control->FindCamera(address); }
    bool Identified(const wxString& address) const
    {
        const CameraInfo* slot = SlotOf(address);
        return slot && slot->m_identified;
    }
    bool SilentAsked(size_t times) const
    {
        return gui::PumpUntil([&] { return CountOf(*m_silent, kVersionInquiry) >= times; }, std::chrono::seconds(4));
    }

    CameraControl* m_control = nullptr;
    std::unique_ptr<CamsimProcess> m_first;
    std::unique_ptr<CamsimProcess> m_second;
    std::unique_ptr<CamsimProcess> m_silent;
};

// The operator's scenario: the silent camera ticked first, two answering
// ones 0.3 s after each other.
TEST_F(IdentificationTick, SilentCameraHoldsBackNoOtherTickTileOrIdentification)
{
    AddNetworkSource("SILENT (Cam 1)", kSilent);
    AddNetworkSource("SIM (Cam 1)", kFirst);
    AddNetworkSource("SIM (Cam 2)", kSecond);
    const wxString addresses[] = {kSilent, kFirst, kSecond};
    for (long row = 0; row < 3; ++row)
    {
        TickAndGoOn(row);
        EXPECT_TRUE(TileOf(addresses[row])) << row << ": the tile waited";
        EXPECT_TRUE(SlotOf(addresses[row])) << row;
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(gui::PumpUntil([&] { return Identified(kFirst) && Identified(kSecond); }, std::chrono::seconds(8)));
    EXPECT_EQ(SlotOf(kFirst)->m_model, "VP-601");
    // Each answering camera waited for at most one of the silent camera's
    // inquiries: the silent one is still being identified.
    EXPECT_TRUE(m_control->IsIdentifying(kSilent));
    EXPECT_FALSE(Identified(kSilent));
    EXPECT_LE(CountOf(*m_silent, kVersionInquiry), 4u);
    for (long row = 0; row < 3; ++row)
        EXPECT_TRUE(m_frame->GetCameraList()->IsItemChecked(row)) << row;
}

// A held arrow key on the selected camera's tile while the silent camera's
// inquiry waits for its reply: the drive and its stop reach their camera
// before that inquiry has waited out its time.
TEST_F(IdentificationTick, KeyHoldDuringAnotherCamerasUnansweredIdentificationReachesItsCamera)
{
    AddNetworkSource("SIM (Cam 1)", kFirst);
    AddNetworkSource("SILENT (Cam 1)", kSilent);
    Tick(0);
    ASSERT_TRUE(Identified(kFirst));
    MyImagePanel* tile = TileOf(kFirst);
    ASSERT_TRUE(tile);
    widgettest::Click(tile, {10, 10});
    ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
    TickAndGoOn(1);
    ASSERT_TRUE(SilentAsked(1));
    const size_t mark = Payloads(*m_first).size();

    widgettest::KeyDown(WXK_LEFT);
    widgettest::KeyUp(WXK_LEFT);
    ASSERT_TRUE(gui::PumpUntil([&] { return Payloads(*m_first).size() >= mark + 2; }, std::chrono::seconds(3)));
    const std::vector<CamsimLogRecord> first = Payloads(*m_first);
    EXPECT_EQ(first[mark].bytes, kPanLeft);
    EXPECT_EQ(first[mark + 1].bytes, kPanTiltStop);
    ASSERT_TRUE(SilentAsked(2));
    const std::vector<CamsimLogRecord> silent = Payloads(*m_silent);
    EXPECT_LT(first[mark + 1].tUs, silent[1].tUs) << "the stop waited for the silent camera's inquiry";
    EXPECT_TRUE(m_control->IsIdentifying(kSilent));
}

// An untick, a rescan and a close while the silent camera's inquiry waits
// and an answering camera's identification is queued behind it: both are
// dropped and nothing more is sent to either.
enum class Action
{
    Untick,
    Rescan,
    Close,
};

class IdentificationDropped : public IdentificationTick, public testing::WithParamInterface<Action>
{
};

TEST_P(IdentificationDropped, NothingMoreIsSentForTheDroppedCameras)
{
    AddNetworkSource("SILENT (Cam 1)", kSilent);
    AddNetworkSource("SIM (Cam 2)", kSecond);
    TickAndGoOn(0);
    TickAndGoOn(1);
    ASSERT_TRUE(SilentAsked(1));
    ASSERT_TRUE(m_control->IsIdentifying(kSecond));
    const size_t silentBefore = Payloads(*m_silent).size();
    switch (GetParam())
    {
    case Action::Untick:
        // The queued camera first: once the silent one is gone, the next
        // camera in the queue would rightly be asked.
        Untick(1);
        Untick(0);
        EXPECT_FALSE(TileOf(kSilent));
        EXPECT_FALSE(SlotOf(kSecond));
        EXPECT_FALSE(m_control->IsIdentifying());
        break;
    case Action::Rescan:
        Press(m_frame->GetToolbar()->m_pRescanButton);
        ASSERT_TRUE(gui::PumpUntil([this] { return m_frame->Sources().Count() == 0; }));
        EXPECT_EQ(m_control->CameraCount(), 0);
        EXPECT_FALSE(m_control->IsIdentifying());
        break;
    case Action::Close:
        QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
        ASSERT_TRUE(gui::PumpUntil([this] { return FrameIsGone(); }));
        break;
    }
    gui::PumpUntil([] { return false; }, std::chrono::seconds(2));
    EXPECT_EQ(Payloads(*m_silent).size(), silentBefore);
    EXPECT_TRUE(Payloads(*m_second).empty());
}

std::string ActionName(const testing::TestParamInfo<Action>& info)
{
    return info.param == Action::Untick ? "Untick" : info.param == Action::Rescan ? "Rescan" : "Close";
}

INSTANTIATE_TEST_SUITE_P(Actions, IdentificationDropped,
                         testing::Values(Action::Untick, Action::Rescan, Action::Close), ActionName);

} // namespace
