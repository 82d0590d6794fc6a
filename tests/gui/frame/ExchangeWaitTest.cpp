// An untick, a rescan, a close or a button while a camera's exchange waits:
// each waits for the exchange's end and then acts.
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/timer.h>

#include <chrono>
#include <string>
#include <vector>

#include "Camera/CameraInfo.h"
#include "Common/Events.h"
#include "DuringAnExchange.h"
#include "Layout/Advanced/MyAdvancedPanel.h"
#include "Layout/Advanced/MyAdvancedPresetPanel.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "TickFixture.h"

using namespace veldran::test;

namespace {

TEST_F(TickTest, UntickDuringIdentificationWaitsForItsEnd)
{
    // The delay keeps the first reply outstanding long enough for the queued untick to land inside
    // the exchange.
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    CamsimProcess& camera = SerialCamera(3, slow);
    // Runs in the event loop pass that the first exchange makes after its write.
    wxTheApp->CallAfter([this] {
        EXPECT_TRUE(m_frame->IsBusy());
        m_frame->GetCameraList()->CheckItem(0, false);
    });
    Tick(0);
    gui::PumpUntil([this] { return !m_frame->IsBusy() && !TileOf("COM3:81"); });
    EXPECT_FALSE(IsTicked(0));
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(SlotOf("COM3:81"));
    EXPECT_TRUE(PortIsFree(3));
    // A single inquiry shows that the untick neither stopped the identification before its first
    // packet nor started another.
    EXPECT_EQ(Count(camera.Log(), kVersionInquiry), 1);
}

TEST_F(TickTest, RescanDuringIdentificationWaitsForItsEnd)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    SerialCamera(3, slow);
    // Queued before the tick, because Tick itself pumps events until the identification has ended;
    // a press placed after it would come too late.
    wxTheApp->CallAfter([this] { Press(m_frame->GetToolbar()->m_pRescanButton); });
    Tick(0);
    gui::PumpUntil([this] { return m_frame->Sources().Count() == 0; });
    EXPECT_EQ(m_frame->GetCameraList()->GetItemCount(), 0);
    EXPECT_TRUE(PortIsFree(3));
    EXPECT_EQ(m_frame->GetSimpleWindow()->Control()->CameraCount(), 0);
    // The two detection requests are recorded only when their events reach the sink, so the queue
    // is emptied before their order is compared.
    gui::PumpPending();
    EXPECT_EQ(m_detectionRequests, (std::vector<wxEventType>{MYEVT_STOP_DETECTION, MYEVT_RESTART_DETECTION}));
}

TEST_F(TickTest, CloseDuringIdentificationWaitsForItsEnd)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    SerialCamera(3, slow);
    // Asks for the close in two ways within one exchange, by the queued title bar event and by a
    // direct Close. The frame has to outlive the wait and still go away afterwards.
    wxTheApp->CallAfter([this] {
        QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
        m_frame->Close();
    });
    Tick(0);
    EXPECT_TRUE(gui::PumpUntil([this] { return FrameIsGone(); }));
    EXPECT_TRUE(m_ownerTold);
}

TEST_F(TickTest, CloseDuringTheCameraMenuExchangeWaitsForItsEnd)
{
    CamsimProcess& camera = SerialCamera(3);
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    ASSERT_TRUE(m_frame->GetToolbar()->m_pOsdButton->IsEnabled());
    // Slowed only after the identification, so that the menu exchange is the one the close falls
    // into.
    ASSERT_EQ(camera.MustControl("set reply-delay 150"), "");
    wxTheApp->CallAfter([this] {
        EXPECT_TRUE(m_frame->IsBusy());
        QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
    });
    // The handler runs inside this call, and the event loop of its wait is what runs the close
    // queued above.
    Press(m_frame->GetToolbar()->m_pOsdButton);
    EXPECT_TRUE(gui::PumpUntil([this] { return FrameIsGone(); }));
    EXPECT_EQ(Count(camera.Log(), {0x81, 0x09, 0x06, 0x06, 0xFF}), 1);
}

// An untick and a close while an advanced-mode column applies a record: both
// wait for the apply's end, which uses the camera's slot to the last command.
TEST_F(TickTest, UntickAndCloseDuringAnAdvancedApplyWaitForItsEnd)
{
    AddNetworkSource("STUDIO (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(gui::PumpUntil([this] {
        const CameraInfo* slot = SlotOf("127.0.0.1:5961");
        return slot && slot->m_identified;
    }));
    Press(m_frame->GetToolbar()->m_pEnterAdvancedButton);
    MyAdvancedWindow* window = m_frame->GetAdvancedWindow();
    ASSERT_TRUE(window->IsShown());
    MyAdvancedPresetPanel* holder = window->Column(0)->Holder();
    ASSERT_NE(holder->LiveRecord(), nullptr);
    CameraInfo record = *holder->LiveRecord();
    // Gives a value that differs from the live one and stays within 0 to 15: 7 becomes 8, and 15
    // wraps to 0.
    record.m_bright = (record.m_bright + 1) % 16;
    record.m_blc = !record.m_blc;
    bool asked = false;
    // Fires while the apply waits for a reply.
    wxTimer operatorHand;
    operatorHand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The timer goes on ticking through the whole apply, so ticks before its first wait and
        // ticks after the one request are passed over.
        if (asked || !window->Operations().IsBusy())
            return;
        // Set first because Untick pumps events, in which this timer can fire again.
        asked = true;
        EXPECT_TRUE(m_frame->IsBusy());
        Untick(0);
        QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
    });
    operatorHand.Start(5);
    // Returns when the apply has ended, so the timer's requests can only have been made from
    // within this call.
    holder->ApplyToCamera(record);
    operatorHand.Stop();
    EXPECT_TRUE(asked);
    // Asks the simulator itself, which shows that the brightness command reached the camera
    // although its row was unticked midway.
    EXPECT_EQ(std::stoi(m_network->MustControl("get bright")), record.m_bright);
    EXPECT_TRUE(gui::PumpUntil([this] { return FrameIsGone(); }));
}

// The camera-menu and advanced-mode buttons pressed while the camera-menu
// exchange waits for the camera: nothing cuts into it, and both act, in the
// order pressed, once it has ended.
TEST_F(TickTest, ButtonsPressedDuringAnExchangeActOnceItHasEnded)
{
    CamsimProcess& camera = SerialCamera(3);
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyToolbar* bar = m_frame->GetToolbar();
    ASSERT_EQ(camera.MustControl("set reply-delay 150"), "");
    // Leaves the identification's packets out of the traffic examined below.
    const size_t mark = camera.ReceivedCount();
    bool pressedDuring = false;
    wxTheApp->CallAfter([&] {
        pressedDuring = m_frame->IsBusy();
        Press(bar->m_pOsdButton);
        Press(bar->m_pEnterAdvancedButton);
        EXPECT_FALSE(m_frame->GetAdvancedWindow()->IsShown()) << "entered during the exchange";
    });
    // The outer press starts the exchange; the two presses queued above arrive while it waits.
    Press(bar->m_pOsdButton);
    EXPECT_TRUE(pressedDuring);
    // The advanced mode button was pressed last, so its window showing means that the deferred
    // menu press has had its turn too.
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetAdvancedWindow()->IsShown(); }, std::chrono::seconds(10)));

    const std::string menuInquiry = "81 09 06 06 ff", menuOn = "81 01 06 06 02 ff", menuExit = "81 11 06 06 03 ff";
    std::vector<std::string> menuTraffic;
    for (const std::string& packet : camera.PacketsSince(mark))
        if (packet == menuInquiry || packet == menuOn || packet == menuExit)
            menuTraffic.push_back(packet);
    // The first press asks for the menu state, finds it off and switches it on. The deferred press
    // asks again, finds it on and sends the exit. Had it cut in, its inquiry would stand before
    // the first press's menu-on command.
    EXPECT_EQ(menuTraffic, (std::vector<std::string>{menuInquiry, menuOn, menuInquiry, menuExit}));
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_ADVANCED);
}

} // namespace
