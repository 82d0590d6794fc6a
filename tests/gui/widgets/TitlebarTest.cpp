/*
 * Drives a MyTitlebar in a real top-level frame with simulated pointer input and checks what comes
 * out. The results are the frame's position on screen, the window wx says holds the pointer, and
 * the command events that reach a separate handler. The fixture builds a new frame and bar for
 * each test, and Drag turns a list of relative steps into press, moves and release. Expected moves
 * and the button events are awaited through gui::PumpUntil, since they arrive by way of the event
 * loop.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <vector>

#include "Common/Events.h"
#include "Layout/Frame/MyTitlebar.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

// The frame's side of the bar: the events it is sent, in order.
class Sink : public wxEvtHandler
{
public:
    Sink()
    {
        // The handlers capture this, so a Sink has to stay at its address while events can reach
        // it; as a fixture member it does.
        for (const auto& type : {MYEVT_TITLEBAR_MINIMIZE, MYEVT_TITLEBAR_MAXIMIZE, MYEVT_TITLEBAR_CLOSE})
            Bind(type, [this](wxCommandEvent& e) { events.push_back(e.GetEventType()); });
    }
    std::vector<wxEventType> events;
};

class MyTitlebarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // wx owns its windows, so plain pointers are enough: Destroy in TearDown takes the frame
        // down together with its child bar.
        m_frame = new TestFrame(wxPoint(200, 150), wxSize(700, 300));
        m_bar = new MyTitlebar(m_frame, &m_sink, wxSize(-1, 30));
        ShowBarsAtTop(m_frame, {m_bar});
    }
    void TearDown() override { m_frame->Destroy(); }

    // A point on the bar's own surface, clear of the logo, title and buttons.
    wxPoint EmptySpot() const { return wxPoint(m_bar->GetClientSize().x / 2, m_bar->GetClientSize().y / 2); }

    // Steps add up: each one is relative to where the pointer was left by the one before, starting
    // from the press.
    void Drag(const wxPoint& from, const std::vector<wxSize>& steps)
    {
        PointerTo(m_bar, from);
        LeftDown();
        // Screen coordinates from here on: the bar travels with the frame, so a point relative to
        // the bar would shift during the drag.
        wxPoint at = wxGetMousePosition();
        for (const wxSize& step : steps)
        {
            at += step;
            PointerToScreen(at);
        }
        LeftUp();
    }

    // Gives null when the child at that index is of another class, so callers check the result
    // before using it. The index must lie within the child list.
    template <typename Window>
    Window* Child(int index) const
    {
        return dynamic_cast<Window*>(m_bar->GetChildren()[index]);
    }

    Sink m_sink;
    TestFrame* m_frame = nullptr;
    MyTitlebar* m_bar = nullptr;
};

TEST_F(MyTitlebarTest, DraggingMovesTheFrameByThePointersMovement)
{
    // Read back instead of taken from SetUp, because a window manager may place the frame
    // elsewhere than asked.
    const wxPoint start = ScreenOrigin(m_frame);
    // The third step leaves the bar far below: the bar holds the pointer by then.
    Drag(EmptySpot(), {wxSize(15, 4), wxSize(30, 9), wxSize(12, 180)});
    // The sum of the steps: 15 + 30 + 12 = 57 across and 4 + 9 + 180 = 193 down.
    const wxPoint moved = start + wxSize(57, 193);
    EXPECT_TRUE(gui::PumpUntil([&] { return ScreenOrigin(m_frame) == moved; }))
        << "frame at " << ScreenOrigin(m_frame).x << "," << ScreenOrigin(m_frame).y;
    // wx's own record of the position has to agree with the measured one as well.
    EXPECT_EQ(m_frame->GetPosition(), moved);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_TRUE(m_sink.events.empty());
}

TEST_F(MyTitlebarTest, AFrameMovedByOthersDoesNotJumpAtTheNextDrag)
{
    // As when the window manager places the frame after it was built.
    m_frame->Move(wxPoint(320, 240));
    // The drag is judged from this place: 320 - 20 = 300 and 240 + 10 = 250. A bar still counting
    // from the frame's first position, (200, 150), would put it at (180, 160) instead.
    ASSERT_TRUE(gui::PumpUntil([&] { return ScreenOrigin(m_frame) == wxPoint(320, 240); }));
    Drag(EmptySpot(), {wxSize(-20, 10)});
    EXPECT_TRUE(gui::PumpUntil([&] { return ScreenOrigin(m_frame) == wxPoint(300, 250); }))
        << "frame at " << ScreenOrigin(m_frame).x << "," << ScreenOrigin(m_frame).y;
}

TEST_F(MyTitlebarTest, AMaximisedFrameIsNotDragged)
{
    m_frame->maximized = true;
    const wxPoint start = ScreenOrigin(m_frame);
    Drag(EmptySpot(), {wxSize(40, 20), wxSize(10, 10)});
    // Compared directly: PumpUntil would return at once for a frame that has not moved and so add
    // nothing.
    EXPECT_EQ(ScreenOrigin(m_frame), start);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(MyTitlebarTest, AReleaseWithoutMovingLeavesNoCapture)
{
    PointerTo(m_bar, EmptySpot());
    LeftDown();
    LeftUp();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(MyTitlebarTest, ALostCaptureEndsTheDrag)
{
    PointerTo(m_bar, EmptySpot());
    LeftDown();
    PointerToScreen(wxGetMousePosition() + wxSize(10, 0));
    // Without a capture there would be nothing to lose, and the null check further down would pass
    // for the wrong reason.
    ASSERT_EQ(wxWindow::GetCapture(), m_bar);
    // Someone else grabs the pointer, as a menu or another program would.
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkWindow* frameWindow = gtk_widget_get_window(static_cast<GtkWidget*>(m_frame->GetHandle()));
    // With owner_events FALSE the pointer events are reported to the frame's window, not to the
    // bar under the pointer.
    ASSERT_EQ(gdk_seat_grab(seat, frameWindow, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr,
                            nullptr, nullptr),
              GDK_GRAB_SUCCESS);
    Settle();
    // Read after Settle, so the 10 pixels already dragged are included and only later movement, by
    // the 25 or the 10 pixel step, can change it.
    const wxPoint stopped = ScreenOrigin(m_frame);
    // The loss reaches the bar with the next pointer event.
    PointerToScreen(wxGetMousePosition() + wxSize(25, 0));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    gdk_seat_ungrab(seat);
    // The button is still held over the bar, but its drag is over.
    PointerToScreen(wxGetMousePosition() + wxSize(10, 0));
    LeftUp();
    EXPECT_EQ(ScreenOrigin(m_frame), stopped);
}

TEST_F(MyTitlebarTest, ADoubleClickOnTheEmptyBarAsksToMaximise)
{
    DoubleClick(m_bar, EmptySpot());
    // The whole list is compared, so a second maximise event or one of the other two kinds fails
    // the test too.
    EXPECT_EQ(m_sink.events, std::vector<wxEventType>{MYEVT_TITLEBAR_MAXIMIZE});
}

TEST_F(MyTitlebarTest, ADoubleClickOnTheTitleOrLogoDoesNot)
{
    // The casts give the two child types a common one for the list. A null from Child stays null
    // through them and is caught by the assertion.
    for (wxWindow* child : {static_cast<wxWindow*>(Child<wxStaticBitmap>(0)), static_cast<wxWindow*>(Child<wxStaticText>(1))})
    {
        ASSERT_NE(child, nullptr);
        DoubleClick(child, wxPoint(child->GetSize().x / 2, child->GetSize().y / 2));
    }
    EXPECT_TRUE(m_sink.events.empty());
}

TEST_F(MyTitlebarTest, TheButtonsQueueTheirEvents)
{
    for (wxBitmapButton* button : {m_bar->GetMinimizeButton(), m_bar->GetMaximizeButton(), m_bar->GetCloseButton()})
        Click(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    // Waits for the count only; the order is checked afterwards, on the complete list.
    EXPECT_TRUE(gui::PumpUntil([&] { return m_sink.events.size() == 3; }));
    EXPECT_EQ(m_sink.events, (std::vector<wxEventType>{MYEVT_TITLEBAR_MINIMIZE, MYEVT_TITLEBAR_MAXIMIZE,
                                                       MYEVT_TITLEBAR_CLOSE}));
}

TEST_F(MyTitlebarTest, ShowsLogoTitleAndButtonsInThatOrder)
{
    EXPECT_EQ(m_bar->GetName(), "MyToolbar");
    EXPECT_EQ(m_bar->GetBackgroundColour(), wxColour(15, 15, 15));
    auto* logo = Child<wxStaticBitmap>(0);
    auto* title = Child<wxStaticText>(1);
    ASSERT_TRUE(logo && title);
    EXPECT_EQ(logo->GetName(), "staticBitmap");
    EXPECT_EQ(logo->GetBitmap().GetSize(), wxSize(29, 29));
    EXPECT_EQ(title->GetName(), "staticText");
    EXPECT_EQ(title->GetLabel(), "VELDRAN Manager");
    EXPECT_EQ(title->GetForegroundColour(), wxColour(190, 190, 190));
    EXPECT_TRUE(title->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    EXPECT_EQ(title->GetFont().GetPointSize(), 12);

    const std::vector<std::pair<wxBitmapButton*, wxSize>> buttons = {
        {m_bar->GetMinimizeButton(), wxSize(13, 13)},
        {m_bar->GetMaximizeButton(), wxSize(17, 17)},
        {m_bar->GetCloseButton(), wxSize(16, 17)}};
    // Holds the last pixel column of the previous item. With a button at x = 100 that is 13 wide
    // it is 112, so the next must start at 113 or later: no overlap.
    int left = title->GetRect().GetRight();
    for (const auto& [button, size] : buttons)
    {
        EXPECT_EQ(button->GetName(), "button");
        EXPECT_EQ(button->GetBitmap().GetSize(), size);
        EXPECT_TRUE(button->GetBitmapCurrent().IsOk());
        EXPECT_TRUE(button->GetBitmapPressed().IsOk());
        EXPECT_GT(button->GetPosition().x, left);
        left = button->GetRect().GetRight();
    }
    EXPECT_LE(left, m_bar->GetClientSize().x);
}

} // namespace
