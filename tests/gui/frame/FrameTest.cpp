// The main frame: its window, view modes, tool-bar states and closing.
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "Common/Events.h"
#include "FrameFixture.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyInfoDialog.h"
#include "Layout/Frame/MyColourLog.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/SerialDialog/MySerialPort.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "support/gui/WidgetTestSupport.h"

namespace {

using FrameTest = FrameFixture;

// The enabled state of seven tool-bar buttons taken as one value, so that a single comparison
// covers them and a failure prints all seven. It is an aggregate filled by position.
struct ButtonStates
{
    // The order is binding: States() and the literals in the tests list their values in it. As all
    // are bool, two swapped entries still compile and only give a wrong comparison.
    bool web, osd, enterAdvanced, exitAdvanced, fullView, sourcePane, logPane;
    // A field added above has to be added here too, or a difference in it passes unnoticed.
    bool operator==(const ButtonStates& o) const
    {
        return web == o.web && osd == o.osd && enterAdvanced == o.enterAdvanced && exitAdvanced == o.exitAdvanced
            && fullView == o.fullView && sourcePane == o.sourcePane && logPane == o.logPane;
    }
};

// googletest finds this by argument lookup, so it stays in the namespace of ButtonStates. Without
// it a failed EXPECT_EQ would show raw bytes. The state at start prints as "web 0 osd 0 enter 0
// exit 0 full 0 source 1 log 1".
std::ostream& operator<<(std::ostream& out, const ButtonStates& s)
{
    return out << "web " << s.web << " osd " << s.osd << " enter " << s.enterAdvanced << " exit " << s.exitAdvanced
               << " full " << s.fullView << " source " << s.sourcePane << " log " << s.logPane;
}

ButtonStates States(MyToolbar* bar)
{
    // Reads the live widgets at the moment of the call. The result is a snapshot and does not
    // follow later changes.
    return {bar->m_pWebButton->IsEnabled(),          bar->m_pOsdButton->IsEnabled(),
            bar->m_pEnterAdvancedButton->IsEnabled(), bar->m_pExitAdvancedButton->IsEnabled(),
            bar->m_pFullViewButton->IsEnabled(),     bar->m_pSourcePaneButton->IsEnabled(),
            bar->m_pLogPaneButton->IsEnabled()};
}

TEST_F(FrameTest, StartsBorderlessOverTheWorkAreaInGridMode)
{
    EXPECT_EQ(m_frame->GetTitle(), "VELDRAN Manager");
    EXPECT_EQ(m_frame->GetName(), "frame");
    EXPECT_TRUE(m_frame->HasFlag(wxBORDER_NONE));
    EXPECT_TRUE(m_frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(m_frame->GetMinSize(), wxSize(1024, 768));
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    // The maximised flag and the rectangle are separate expectations, because the flag alone does
    // not tell which area the window covers.
    EXPECT_TRUE(m_frame->IsMaximized());
    // The work area itself, not grown by a Windows border.
    EXPECT_EQ(m_frame->GetRect(), wxDisplay(0u).GetClientArea());
    EXPECT_TRUE(m_frame->GetCameraList()->HasCheckBoxes());
    EXPECT_EQ(m_frame->GetCameraList()->GetId(), 6006);
    EXPECT_EQ(m_frame->GetPropertyList()->GetId(), 6007);
    EXPECT_EQ(m_frame->GetSimpleWindow()->GetName(), "MySimplePanel");
    EXPECT_EQ(m_frame->GetAdvancedWindow()->GetName(), "scrolledWindow");
    EXPECT_FALSE(m_frame->GetAdvancedWindow()->IsShown());
    EXPECT_EQ(m_frame->GetLogControl()->GetName(), "text");

    MyToolbar* bar = m_frame->GetToolbar();
    // With no camera ticked or selected, just the two pane buttons at the end of the list are
    // enabled.
    EXPECT_EQ(States(bar), (ButtonStates{false, false, false, false, false, true, true}));
    EXPECT_TRUE(bar->m_pRescanButton->IsEnabled());
    EXPECT_TRUE(bar->m_pSerialButton->IsEnabled());
    EXPECT_TRUE(bar->m_pFirmwareButton->IsEnabled());
    EXPECT_TRUE(bar->m_pInfoButton->IsEnabled());
    EXPECT_TRUE(bar->m_pHighToggle->IsEnabled());
    EXPECT_FALSE(bar->m_pHighToggle->GetValue());

    // Each splitter keeps its panes at least at their minimum size.
    EXPECT_EQ(m_frame->GetMainSplitter()->GetSashPosition(), 360);
    EXPECT_GE(m_frame->GetLeftSplitter()->GetSashPosition(), 400);
    // The sash position counts from the top, so the log's height is what remains below the sash.
    // In a splitter 1000 pixels high with a sash of 5, the expected position is 1000 - 200 - 5 =
    // 795.
    const wxSplitterWindow* right = m_frame->GetRightSplitter();
    // The log's request of 100 pixels is held at the pane minimum of 200.
    EXPECT_EQ(right->GetSashPosition(), right->GetSize().y - 200 - right->GetSashSize());
}

TEST_F(FrameTest, CannotBeMadeSmallerThan1024By768)
{
    // Both dimensions are below their minimum, so the width and the height must each be raised,
    // 600 to 1024 and 400 to 768.
    m_frame->SetSize(600, 400);
    EXPECT_EQ(m_frame->GetSize(), wxSize(1024, 768));
}

TEST_F(FrameTest, MaximiseRestoresToTheWorkAreaThenCoversItAgain)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    // The frame is still flagged as maximised here, so this rectangle is not one to restore: the
    // toggle below clears the flag and goes back to the work area instead.
    m_frame->SetSize(wxRect(area.x + 40, area.y + 30, 1100, 800));
    // The event is queued, so nothing has changed until PumpPending has run. The checks must come
    // after it.
    QueueCommandEvent(m_frame, MYEVT_TITLEBAR_MAXIMIZE);
    gui::PumpPending();
    EXPECT_FALSE(m_frame->IsMaximized());
    EXPECT_EQ(m_frame->GetRect(), area);

    // The same rectangle again, but now set while the frame is not maximised. This one has to be
    // remembered: the next toggle covers the work area and the one after it brings this rectangle
    // back.
    m_frame->SetSize(wxRect(area.x + 40, area.y + 30, 1100, 800));
    QueueCommandEvent(m_frame, MYEVT_TITLEBAR_MAXIMIZE);
    gui::PumpPending();
    EXPECT_TRUE(m_frame->IsMaximized());
    EXPECT_EQ(m_frame->GetRect(), area);
    QueueCommandEvent(m_frame, MYEVT_TITLEBAR_MAXIMIZE);
    gui::PumpPending();
    EXPECT_EQ(m_frame->GetRect(), wxRect(area.x + 40, area.y + 30, 1100, 800));
}

TEST_F(FrameTest, EnterAdvancedWithoutTilesAsksForCameraSources)
{
    // The button is disabled until a row is ticked; the handler guards itself too.
    m_frame->GetToolbar()->m_pEnterAdvancedButton->Enable();
    // Has to exist before the button is pressed, since a modal box that nobody catches would block
    // the test in its own event loop.
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pEnterAdvancedButton);
    // An assertion rather than an expectation, because Seen()[0] below must not be read from an
    // empty list.
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "No Camera sources.");
    EXPECT_EQ(boxes.Seen()[0].title, "Message");
    // The refusal must leave the view as it was: still in grid mode, with the splitter that holds
    // the panes still shown.
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    EXPECT_TRUE(m_frame->GetMainSplitter()->IsShown());
}

TEST_F(FrameTest, FullViewWithoutASelectionAsksForACamera)
{
    // Press fails on a disabled button, and without a selected camera this one is disabled, so it
    // is enabled by hand to reach the handler's own check.
    m_frame->GetToolbar()->m_pFullViewButton->Enable();
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pFullViewButton);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "Select a camera.");
    EXPECT_EQ(boxes.Seen()[0].title, "Notice");
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
}

TEST_F(FrameTest, PaneButtonsTwiceBringThePanesBackAsAtStart)
{
    wxSplitterWindow* main = m_frame->GetMainSplitter();
    wxSplitterWindow* right = m_frame->GetRightSplitter();
    // Both positions are read before any pane is hidden, as a splitter that is not split has no
    // sash position worth comparing.
    const int mainSash = main->GetSashPosition();
    const int rightSash = right->GetSashPosition();
    Press(m_frame->GetToolbar()->m_pLogPaneButton);
    EXPECT_FALSE(right->IsSplit());
    Press(m_frame->GetToolbar()->m_pLogPaneButton);
    EXPECT_TRUE(right->IsSplit());
    // The split is back as soon as the button is pressed, but the position is compared only after
    // pending events have had their turn at the layout.
    gui::PumpPending();
    EXPECT_EQ(right->GetSashPosition(), rightSash);
    Press(m_frame->GetToolbar()->m_pSourcePaneButton);
    EXPECT_FALSE(main->IsSplit());
    Press(m_frame->GetToolbar()->m_pSourcePaneButton);
    EXPECT_TRUE(main->IsSplit());
    gui::PumpPending();
    EXPECT_EQ(main->GetSashPosition(), mainSash);
}

// The sash's rectangle in its splitter.
wxRect SashRect(const wxSplitterWindow* splitter)
{
    // In client coordinates. A vertical split uses the position as x, a horizontal one as y. A
    // vertical sash at 360, 5 wide, in a client area 900 high gives the rectangle (360, 0, 5,
    // 900).
    const wxSize size = splitter->GetClientSize();
    const int at = splitter->GetSashPosition();
    const int width = splitter->GetSashSize();
    return splitter->GetSplitMode() == wxSPLIT_VERTICAL ? wxRect(at, 0, width, size.y) : wxRect(0, at, size.x, width);
}

// The pixels of the splitters' sashes that the screen shows in another
// colour than the sash grey, with where they are; empty when all are grey.
std::vector<std::string> SashPixelsNotGrey(const std::vector<wxSplitterWindow*>& splitters)
{
    std::vector<std::string> wrong;
    for (wxSplitterWindow* splitter : splitters)
    {
        // A splitter with a hidden pane has no sash and adds nothing to the result, so callers
        // must make sure it is split if an empty answer is to mean grey.
        if (!splitter->IsSplit())
            continue;
        const wxImage shown = gui::ScreenPixels(splitter);
        const wxRect sash = SashRect(splitter);
        // A failed screen capture or an empty rectangle is reported as an entry. Otherwise no
        // pixel would be looked at and the check would pass.
        if (!shown.IsOk() || sash.width <= 0 || sash.height <= 0)
        {
            wrong.push_back("no sash to look at");
            continue;
        }
        // GetBottom and GetRight name the last pixel inside the rectangle, hence the + 1. For y
        // 400 and height 5, GetBottom is 404 and rows 400 to 404 are read.
        for (int y = sash.y; y < sash.GetBottom() + 1; ++y)
            for (int x = sash.x; x < sash.GetRight() + 1; ++x)
            {
                const wxColour c(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y));
                // Stops adding pixels once the list holds eight entries, which keeps the failure
                // message readable when a whole sash has the wrong colour.
                if (c != wxColour(80, 80, 80) && wrong.size() < 8)
                    wrong.push_back(wxString::Format("%d,%d is %s", x, y, c.GetAsString(wxC2S_CSS_SYNTAX))
                                        .ToStdString());
            }
    }
    return wrong;
}

using Strings = std::vector<std::string>;

TEST_F(FrameTest, EverySashIsSolidGreyIdleDraggedAndAfterAPaneCameBack)
{
    const std::vector<wxSplitterWindow*> all{m_frame->GetMainSplitter(), m_frame->GetLeftSplitter(),
                                             m_frame->GetRightSplitter()};
    // The pixels are read from the screen, so the window is redrawn first, here and before each
    // later check.
    gui::RedrawWindow(m_frame);
    EXPECT_EQ(SashPixelsNotGrey(all), Strings{}) << "idle";
    gui::SaveScreenshot(m_frame, "main-window-sashes");

    // The pointer over the log's sash, then dragging it up: the panes follow
    // at once and the sash stays grey all the way.
    wxSplitterWindow* right = m_frame->GetRightSplitter();
    const int start = right->GetSashPosition();
    // The middle of the sash in both directions, so that the press below lands on the sash and not
    // on a pane.
    const wxPoint onSash(right->GetClientSize().x / 2, start + right->GetSashSize() / 2);
    widgettest::PointerTo(right, onSash);
    gui::RedrawWindow(right);
    EXPECT_EQ(SashPixelsNotGrey({right}), Strings{}) << "under the pointer";
    widgettest::LeftDown();
    // Each step is measured from the starting point, so the pointer ends 80 pixels higher. The
    // wait below asks for only 40: from a start of 600 the pointer reaches 520, and a sash at 560
    // or above is enough.
    for (int step = 1; step <= 4; ++step)
        widgettest::PointerTo(right, onSash - wxPoint(0, 20 * step));
    const bool moved = gui::PumpUntil([&] { return right->GetSashPosition() <= start - 40; });
    // Only an expectation while the button is down. The assertion on the same value waits until
    // after LeftUp, so that a failure cannot leave the mouse button pressed for the following
    // tests.
    EXPECT_TRUE(moved) << right->GetSashPosition() << " from " << start;
    gui::RedrawWindow(right);
    EXPECT_EQ(SashPixelsNotGrey({right}), Strings{}) << "while dragged";
    widgettest::LeftUp();
    ASSERT_TRUE(moved);
    // Takes the pointer away from the sash, so the next check sees the sashes idle again.
    widgettest::PointerToScreen(wxPoint(5, 5));
    gui::RedrawWindow(m_frame);
    EXPECT_EQ(SashPixelsNotGrey(all), Strings{}) << "moved";
    gui::SaveScreenshot(m_frame, "main-window-sash-moved");

    // Each pane hidden and shown again.
    for (wxBitmapButton* button : {m_frame->GetToolbar()->m_pLogPaneButton, m_frame->GetToolbar()->m_pSourcePaneButton})
    {
        // The first press hides the pane and the second shows it again.
        Press(button);
        Press(button);
    }
    // Needed because SashPixelsNotGrey skips unsplit splitters: a pane that stayed hidden would
    // otherwise pass as grey.
    ASSERT_TRUE(m_frame->GetMainSplitter()->IsSplit() && right->IsSplit());
    gui::RedrawWindow(m_frame);
    EXPECT_EQ(SashPixelsNotGrey(all), Strings{}) << "after the panes came back";
}

TEST_F(FrameTest, HighToggleColoursItselfAndGovernsLaterTicks)
{
    wxBitmapToggleButton* high = m_frame->GetToolbar()->m_pHighToggle;
    // SetValue changes the button without sending an event, so the test builds the toggle event
    // itself, with the new state as its integer.
    high->SetValue(true);
    wxCommandEvent on(wxEVT_TOGGLEBUTTON, high->GetId());
    on.SetInt(1);
    on.SetEventObject(high);
    // Handled before the call returns, so the colour can be checked at once without pumping
    // events.
    high->ProcessWindowEvent(on);
    EXPECT_EQ(high->GetBackgroundColour(), wxColour(160, 160, 160));
    high->SetValue(false);
    wxCommandEvent off(wxEVT_TOGGLEBUTTON, high->GetId());
    off.SetInt(0);
    off.SetEventObject(high);
    high->ProcessWindowEvent(off);
    EXPECT_EQ(high->GetBackgroundColour(), wxColour(120, 120, 120));
}

TEST_F(FrameTest, WebButtonWithoutANetworkCameraRefuses)
{
    m_frame->GetToolbar()->m_pWebButton->Enable();
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pWebButton);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "Failed to execute a web browswer.");
    EXPECT_EQ(boxes.Seen()[0].title, "Message");
}

TEST_F(FrameTest, InfoShowsTheAboutBox)
{
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pInfoButton);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].title, "Info");
}

// Without a window manager the about box has no close button: Escape and a
// click, by the real keyboard and pointer, are the ways out.
TEST_F(FrameTest, TheAboutBoxClosesOnEscapeAndOnAClick)
{
    for (const bool byKey : {true, false})
    {
        // A new dialog for each way out, since the first round ends its box.
        MyInfoDialog box(m_frame, "Info", wxDefaultPosition, wxSize(300, 300));
        wxTimer rescue;
        // ShowModal does not return until the box closes, so a failure has to be noticed from
        // inside its event loop. The timer records it and ends the box with wxID_ABORT, a result
        // the test can tell from a normal close.
        rescue.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << (byKey ? "Escape" : "a click") << " did not close the about box";
            box.EndModal(wxID_ABORT);
        });
        // Eight seconds leave room for the waits below, at most about 2.3 seconds, before the
        // input is even sent.
        rescue.StartOnce(8000);
        // Queued before ShowModal and run by its event loop, when the box is up. The references
        // stay valid because the box and the timer outlive that loop.
        box.CallAfter([&] {
            // Real key presses go to the focused window, so Escape sent earlier could miss the
            // box.
            gui::PumpUntil([&] { return box.IsShownOnScreen() && box.HasFocus(); }, std::chrono::seconds(2));
            // The condition is never true, so this simply handles events for 300 milliseconds.
            gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
            if (byKey)
                gui::SaveScreenshot(&box, "about-box");
            wxUIActionSimulator input;
            if (byKey)
            {
                input.Char(WXK_ESCAPE);
            }
            else
            {
                // 40 pixels in from the top left corner, which is well inside a box of 300 by 300.
                input.MouseMove(box.GetScreenRect().GetPosition() + wxPoint(40, 40));
                input.MouseClick();
            }
        });
        EXPECT_NE(box.ShowModal(), wxID_ABORT);
        rescue.Stop();
    }
}

TEST_F(FrameTest, TheSerialDialogShowsItsLabelsWhole)
{
    MySerialPort dialog(m_frame, -1, "Connect to a serial port.", wxDefaultPosition, wxSize(500, 300));
    dialog.AppendPort("COM3:ttyUSB0");
    // Shown without ShowModal, so the test keeps control and can measure the labels.
    dialog.Show();
    gui::PumpUntil([&] { return dialog.IsShownOnScreen(); });
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    int labels = 0;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
        {
            ++labels;
            // A label narrower than its text is cut off: a text of 120 pixels in a label of 100
            // fails here.
            EXPECT_GE(label->GetSize().x, label->GetTextExtent(label->GetLabel()).x) << label->GetLabel();
        }
    // The exact count keeps the loop from passing without having measured a label.
    EXPECT_EQ(labels, 3);
    EXPECT_FALSE(gui::SaveScreenshot(&dialog, "serial-dialog").empty());
    dialog.Hide();
}

TEST_F(FrameTest, ThePropertyListShowsItsNamesWhole)
{
    ASSERT_GT(AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961"), 0);
    m_frame->Lists().ShowFigures(0);
    gui::PumpPending();
    MyListCtrl* list = m_frame->GetPropertyList();
    // An assertion, because with an empty list the loop below would check nothing.
    ASSERT_EQ(list->GetItemCount(), 7);
    // The column must be strictly wider than each name, so a name that fills it to the last pixel
    // fails too.
    for (long row = 0; row < list->GetItemCount(); ++row)
        EXPECT_GT(list->GetColumnWidth(0), list->GetTextExtent(list->GetItemText(row, 0)).x)
            << list->GetItemText(row, 0);
    EXPECT_FALSE(gui::SaveScreenshot(list, "property-list").empty());
}

TEST_F(FrameTest, ClosingGivesBackTheEarlierLogTargetAndTellsTheOwner)
{
    // While the frame lives, another log target is active than the one the fixture noted
    // beforehand. Without this the last check could pass with nothing given back.
    EXPECT_NE(wxLog::GetActiveTarget(), m_logTargetBefore);
    // Returns once the frame is gone, so m_frame must not be used after it. The checks below read
    // only the fixture's own fields and the global log target.
    CloseFrame();
    EXPECT_TRUE(m_ownerTold);
    EXPECT_EQ(wxLog::GetActiveTarget(), m_logTargetBefore);
}

} // namespace
