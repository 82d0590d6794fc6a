// The colour log on screen while ticked cameras' exchanges fill it.
#include <wx/app.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "Camera/CameraControl.h"
#include "Camera/ViscaCommandId.h"
#include "Common/Events.h"
#include "Layout/Frame/MyColourLog.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/MyButton.h"
#include "Settings/BasicPage.h"
#include "support/gui/WidgetTestSupport.h"
#include "TickFixture.h"

using namespace veldran::test;

namespace {

// The log as the screen shows it is what a full redraw of it shows: no line
// of an old scroll position left beside the new ones.
void ExpectTheLogOnScreenAsRedrawn(MyColourLog* log, const wxString& name)
{
    const wxImage shown = gui::ScreenPixels(log);
    gui::RedrawWindow(log);
    const wxImage redrawn = gui::ScreenPixels(log);
    if (!gui::SameLeavingScrollBar(shown, redrawn))
    {
        gui::SaveImage(shown, name + "-as-shown");
        gui::SaveImage(redrawn, name + "-redrawn");
    }
    EXPECT_TRUE(gui::SameLeavingScrollBar(shown, redrawn)) << "the screen kept lines at the old scroll position";
}

// A serial camera ticked with the log at its end: its exchanges' lines arrive
// while the identification waits for replies, and the screen shows each of
// them once.
TEST_F(TickTest, TheLogShowsATicksTrafficOnceOnScreen)
{
    MyColourLog* log = TickASerialCameraWithTheLogAtItsEnd();
    ExpectTheLogOnScreenAsRedrawn(log, "tick-log");
    SetLogTarget(&m_log);
    wxString text = LogText(log);
    EXPECT_EQ(text.Replace("TX: 81 09 00 02 ff", ""), 1u) << "the inquiry stands in the text once";
}

// The operator's hand: pointer moves, clicks and wheel notches that xdotool
// gives the X server on its own clock, whatever the program is doing then.
class OperatorsHand
{
public:
    explicit OperatorsHand(const wxString& steps)
        : m_thread([this, command = "xdotool " + steps.ToStdString()] { m_status = std::system(command.c_str()); })
    {
    }
    // Runs the event loop until the hand is done.
    void Finish()
    {
        gui::PumpUntil([this] { return m_status != -1; });
        m_thread.join();
        EXPECT_EQ(m_status, 0);
    }

private:
    std::atomic<int> m_status{-1};
    std::thread m_thread;
};

wxString ScreenPoint(wxWindow* window)
{
    const wxPoint p = window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
    return wxString::Format("mousemove %d %d", p.x, p.y);
}

struct HandCase
{
    const char* name;
    // xdotool steps; {flip}, {tile} and {log} stand for moves to the IMAGE
    // FLIP ON button, the second camera's tile and the log.
    const char* steps;
};

class LogUnderTheHand : public TickTest, public testing::WithParamInterface<HandCase>
{
};

// Two serial cameras on one line, the first selected, the log at its end,
// the camera slowed to answer 0.5 s late: what the hand does while an
// exchange waits leaves the log on screen as a full redraw draws it.
TEST_P(LogUnderTheHand, TheScreenShowsTheLogAsAFullRedrawDoes)
{
    const auto select = [this](wxCommandEvent& event) {
        const int index = m_frame->Sources().Find(event.GetString());
        if (index >= 0)
            m_frame->CameraSelected(&m_frame->Sources().At(index));
    };
    wxTheApp->Bind(MYEVT_SELECT_CAMERA, select);
    CamsimConfig two;
    two.cameras = {1, 2};
    CamsimProcess& line = SerialCamera(3, two);
    Tick(0);
    Tick(1);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyButton* basic = m_frame->GetSimpleWindow()->GetProperties()->m_pBasicTab;
    widgettest::Click(basic, wxPoint(basic->GetSize().x / 2, basic->GetSize().y / 2));
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    MyColourLog* log = FillTheLogPastItsHeight();
    wxWindow* flip = m_frame->GetSimpleWindow()->GetProperties()->FindWindow(basic::ID_IMAGE_FLIP + 1);
    ASSERT_TRUE(flip && flip->IsShownOnScreen());
    ASSERT_TRUE(TileOf("COM3:82"));
    ASSERT_EQ(line.MustControl("set reply-delay 500"), "");

    wxString steps = GetParam().steps;
    steps.Replace("{flip}", ScreenPoint(flip));
    steps.Replace("{tile}", ScreenPoint(TileOf("COM3:82")));
    steps.Replace("{log}", ScreenPoint(log));
    OperatorsHand hand(steps);
    hand.Finish();
    // Until the exchanges the hand started have ended and their lines stand.
    for (wxString before; before != LogText(log);)
    {
        before = LogText(log);
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(1500));
    }
    EXPECT_EQ(Count(line.Log(), {0x81, 0x01, 0x04, 0x66, 0x02, 0xFF}), 1) << "IMAGE FLIP ON reached the camera";
    ExpectTheLogOnScreenAsRedrawn(log, wxString("hand-") + GetParam().name);
    gui::SaveScreenshot(log, wxString("colour-log-") + GetParam().name);
    // Further scrolls draw what is there, not what was left.
    widgettest::PointerTo(log, wxPoint(log->GetClientSize().x / 2, log->GetClientSize().y / 2));
    widgettest::Wheel(-2);
    widgettest::Wheel(2);
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    ExpectTheLogOnScreenAsRedrawn(log, wxString("hand-") + GetParam().name + "-scrolled");
    wxTheApp->Unbind(MYEVT_SELECT_CAMERA, select);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LogUnderTheHand,
    testing::Values(HandCase{"tile", "{flip} click 1 sleep 0.08 {tile} click 1"},
                    HandCase{"wheel", "{flip} click 1 {log} sleep 0.1 click --repeat 3 --delay 30 4 sleep 0.1 "
                                      "click --repeat 3 --delay 30 5"}),
    [](const testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

// A ticked camera's settings blocks read one after another in one handler
// under the hourglass, as a page's read does, the window updated after: each
// exchange's lines arrive while the next one waits, and the screen shows each
// of them once.
TEST_F(TickTest, TheLogShowsASerialReadsTrafficOnceOnScreen)
{
    MyColourLog* log = TickASerialCameraWithTheLogAtItsEnd();
    CameraControl* control = m_frame->GetSimpleWindow()->Control();
    {
        const wxBusyCursor hourglass;
        for (ViscaCommandId block : {VISCA_INQ_BLOCK_0, VISCA_INQ_BLOCK_1, VISCA_INQ_BLOCK_2, VISCA_INQ_BLOCK_3})
            EXPECT_GT(control->SendCommand(SlotOf("COM3:81")->m_transport, block, "COM3:81", VISCA_UDP_PORT), 0);
    }
    m_frame->Update();
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    ExpectTheLogOnScreenAsRedrawn(log, "serial-read-log");
    SetLogTarget(&m_log);
    wxString text = LogText(log);
    EXPECT_EQ(text.Replace("TX: 81 19 7e 7e 01 ff", ""), 1u) << "the second block's inquiry stands in the text once";
}

} // namespace
