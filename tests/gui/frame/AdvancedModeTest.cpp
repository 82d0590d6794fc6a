// Entering and leaving advanced mode with ticked cameras.
#include <wx/bmpbuttn.h>
#include <wx/splitter.h>
#include <wx/utils.h>

#include <vector>

#include "Camera/CameraInfo.h"
#include "Common/Events.h"
#include "DuringAnExchange.h"
#include "Layout/Advanced/MyAdvancedPanel.h"
#include "Layout/Advanced/MyAdvancedPresetPanel.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/Advanced/MyAdvPreset.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Pages/MyControlTabBase.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Layout/Widgets/MySlider.h"
#include "Settings/PicturePage.h"
#include "support/gui/WidgetTestSupport.h"
#include "TickFixture.h"

namespace {

// The page beside the video after advanced mode changed its camera: leaving
// the mode reads it afresh, so it shows what the camera now holds, its labels
// white and its saved values those, not what it showed before.
TEST_F(TickTest, LeavingAdvancedModeShowsTheCurrentPageAsTheCameraNowHoldsIt)
{
    // The camera gets known values before it is ticked, so MANUAL is what the page reads first,
    // unlike the ATW applied later. The simulator's digitalZoom 3 is the off state: it still reads
    // 3 after a record with m_digitalZoom false is applied.
    ASSERT_EQ(m_network->MustControl("set wbMode 5"), ""); // MANUAL
    ASSERT_EQ(m_network->MustControl("set digitalZoom 3"), "");
    AddNetworkSource("STUDIO (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    // Identification finishes some time after the tick, so events are pumped until the slot
    // reports it. SlotOf may still return null early on, which is why the pointer is tested before
    // the flag.
    ASSERT_TRUE(gui::PumpUntil([this] {
        const CameraInfo* slot = SlotOf("127.0.0.1:5961");
        return slot && slot->m_identified;
    }));
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyProperties* panel = m_frame->GetSimpleWindow()->GetProperties();
    MyControlTabBase* page = panel->Page(MyProperties::kPagePicture);
    // The click point is worked out from the window's size at the moment of the click, so the same
    // helper serves tabs, page buttons and tool bar buttons.
    const auto clickMiddle = [](wxWindow* window) {
        widgettest::Click(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
        gui::PumpPending();
    };
    clickMiddle(panel->m_pPictureTab);
    // Being the current page is not enough: the wait also needs m_pCamera set, because the
    // controls below are read as that camera's values.
    ASSERT_TRUE(gui::PumpUntil([&] { return panel->CurrentPage() == page && page->m_pCamera != nullptr; }));
    auto* wbMode = dynamic_cast<MyCombo*>(page->FindControl(picture::ID_WB_MODE));
    ASSERT_NE(wbMode, nullptr);
    ASSERT_EQ(wbMode->GetValue(), "MANUAL");
    // The controls of the digital zoom row are found by offsets from ID_D_ZOOM: -1 is the label,
    // +1 the ON button and +2 the OFF button.
    wxWindow* dZoomLabel = page->FindControl(picture::ID_D_ZOOM - 1);
    // The row into the page's small view, then pressed.
    wxWindow* on = page->FindControl(picture::ID_D_ZOOM + 1); // ON
    // Scroll counts in scroll steps, while positions are in pixels, so the step size is needed.
    // The assert on unitY also guards the division below.
    int unitX = 0, unitY = 0;
    page->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_GT(unitY, 0);
    // GetPosition is relative to the scrolled view, so it is first turned into a position on the
    // whole page. With a step of 10 pixels, a button 305 pixels down gives 305 / 10 = 30 steps and
    // lands 5 pixels below the top edge, where the click can reach it.
    page->Scroll(0, page->CalcUnscrolledPosition(on->GetPosition()).y / unitY);
    widgettest::Settle();
    clickMiddle(on);
    // The label has to be red before advanced mode is entered. Otherwise the white label expected
    // at the end would prove nothing about the page being read afresh.
    ASSERT_TRUE(gui::PumpUntil([&] { return dZoomLabel->GetForegroundColour() == wxColour(255, 0, 0); }));

    MyToolbar* bar = m_frame->GetToolbar();
    clickMiddle(bar->m_pEnterAdvancedButton);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetAdvancedWindow()->IsShown(); }));
    MyAdvancedPresetPanel* holder = m_frame->GetAdvancedWindow()->Column(0)->Holder();
    // This compares pointers: the holder's live record is the control's own slot for this camera,
    // not a copy of it.
    ASSERT_EQ(holder->LiveRecord(), SlotOf("127.0.0.1:5961"));
    // The changes go into a copy, so the slot itself is not altered by the test and ApplyToCamera
    // receives a record that differs from it.
    CameraInfo record = *holder->LiveRecord();
    record.m_wbMode = 4; // ATW
    record.m_digitalZoom = false;
    holder->ApplyToCamera(record);
    // These values are asked of the simulator rather than of the program's records, so they show
    // what the camera really holds after the apply.
    ASSERT_EQ(std::stoi(m_network->MustControl("get wbMode")), 4);
    ASSERT_EQ(std::stoi(m_network->MustControl("get digitalZoom")), 3);

    clickMiddle(bar->m_pExitAdvancedButton);
    // The mode change is waited for rather than read at once, since leaving can be put off until
    // work with the camera has ended.
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetLayoutMode() == MyLayout2::LAYOUT_MODE_GRID; }));
    // The page gets its values while events are pumped. This wait expects rather than asserts, so
    // the checks of the buttons, label and saved values still run and report when it times out.
    EXPECT_TRUE(gui::PumpUntil([&] { return wbMode->GetValue() == "ATW"; })) << wbMode->GetValue();
    EXPECT_EQ(panel->CurrentPage(), page);
    EXPECT_TRUE(dynamic_cast<MyButton*>(page->FindControl(picture::ID_D_ZOOM + 2))->IsPressed()); // OFF
    EXPECT_EQ(dZoomLabel->GetForegroundColour().GetAsString(), wxColour(*wxWHITE).GetAsString());
    // The saved values must follow the camera too. If they stayed at the old reading, the page
    // would show ATW while still holding MANUAL as its saved value.
    EXPECT_EQ(page->m_saved.m_wbMode, 4);
    EXPECT_FALSE(page->m_saved.m_digitalZoom);
}

// EXIT ADVANCED pressed during an apply waits until the apply has ended, and
// shows that it waits: the busy cursor at once, one line in the log once the
// wait lasts longer than a moment.
TEST_F(TickTest, LeavingAdvancedModeDuringAnApplyShowsItWaitsThenLeaves)
{
    AddNetworkSource("STUDIO (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(gui::PumpUntil([this] {
        const CameraInfo* slot = SlotOf("127.0.0.1:5961");
        return slot && slot->m_identified;
    }));
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyToolbar* bar = m_frame->GetToolbar();
    Press(bar->m_pEnterAdvancedButton);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetAdvancedWindow()->IsShown(); }));
    MyAdvancedPresetPanel* holder = m_frame->GetAdvancedWindow()->Column(0)->Holder();
    ASSERT_NE(holder->LiveRecord(), nullptr);
    CameraInfo record = *holder->LiveRecord();
    record.m_wbMode = 4;
    // The delay is switched on only after identification and entry, so those run at normal speed
    // and the apply alone is stretched enough for the wait to be logged.
    ASSERT_EQ(m_network->MustControl("set reply-delay 100"), "");
    // Emptied here so that the single line counted at the end can only come from this wait.
    m_log.Clear();
    bool busyWhileItWaits = false;
    // The callback runs from inside an exchange of the control, so the button is pressed while
    // ApplyToCamera is still on the call stack. The object must exist before the apply starts.
    DuringAnExchange hand(*m_frame->GetSimpleWindow()->Control(), [&] {
        Press(bar->m_pExitAdvancedButton);
        // The busy state is sampled inside the callback because it is over by the time the mode
        // has changed, as the last checks confirm.
        busyWhileItWaits = wxIsBusy();
    });
    holder->ApplyToCamera(record);
    // Without this, a callback that never ran would look like a missing busy cursor.
    ASSERT_TRUE(hand.Fired());
    EXPECT_TRUE(busyWhileItWaits);
    // ApplyToCamera has returned but no events have been pumped since, so the mode must be
    // unchanged. The pumping below is what lets the postponed exit happen.
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_ADVANCED) << "left inside the apply";
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetLayoutMode() == MyLayout2::LAYOUT_MODE_GRID; }));
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(m_log.Matching("Leaving the advanced mode").size(), 1u);
}

// One serial camera is taken into advanced mode and back out, with the title, the visible windows
// and the button states checked after each step. The full view button is off before, during and
// after, so leaving must not simply enable everything.
TEST_F(TickTest, AdvancedModeTitlesAndButtons)
{
    SerialCamera(3);
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyToolbar* bar = m_frame->GetToolbar();
    EXPECT_FALSE(bar->m_pFullViewButton->IsEnabled()); // a serial camera
    Press(bar->m_pEnterAdvancedButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_ADVANCED);
    EXPECT_EQ(m_frame->GetTitle(), "Orlisk - Advanced mode");
    EXPECT_FALSE(m_frame->GetMainSplitter()->IsShown());
    EXPECT_TRUE(m_frame->GetAdvancedWindow()->IsShown());
    EXPECT_TRUE(bar->m_pExitAdvancedButton->IsEnabled());
    for (wxWindow* off : std::initializer_list<wxWindow*>{bar->m_pEnterAdvancedButton, bar->m_pFullViewButton,
                                                          bar->m_pLogPaneButton, bar->m_pSourcePaneButton})
        EXPECT_FALSE(off->IsEnabled());
    // Selecting in advanced mode touches only the web-page button.
    bar->m_pWebButton->Disable();
    // The web button was switched off by hand just above, so finding it on again proves the
    // selection was handled. The enter button staying off proves that the selection did not
    // restore the grid mode's button states.
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    EXPECT_TRUE(bar->m_pWebButton->IsEnabled());
    EXPECT_FALSE(bar->m_pEnterAdvancedButton->IsEnabled());

    Press(bar->m_pExitAdvancedButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    EXPECT_EQ(m_frame->GetTitle(), "Orlisk");
    EXPECT_TRUE(m_frame->GetMainSplitter()->IsShown());
    EXPECT_FALSE(m_frame->GetAdvancedWindow()->IsShown());
    EXPECT_FALSE(bar->m_pExitAdvancedButton->IsEnabled());
    EXPECT_TRUE(bar->m_pEnterAdvancedButton->IsEnabled());
    EXPECT_TRUE(bar->m_pLogPaneButton->IsEnabled());
    EXPECT_TRUE(bar->m_pSourcePaneButton->IsEnabled());
    EXPECT_FALSE(bar->m_pFullViewButton->IsEnabled());
}

// The columns stand once advanced mode is first entered, however many of
// them were built ahead; a camera ticked before shows in its column, and the
// window reads the same as one built whole before it had a size.
TEST_F(TickTest, FirstEntryShowsFullColumnsWithTheCameraTickedBefore)
{
    SerialCamera(3);
    Tick(0);
    // A reference to the control's own slot, so its address can be compared below with the record
    // the column works on.
    CameraInfo& slot = m_frame->GetSimpleWindow()->Control()->Slot(0);
    ASSERT_TRUE(gui::PumpUntil([&] { return slot.m_identified; }));
    // Written straight into the slot and not sent to the camera. It gives the first column a value
    // to show that the empty slot behind the second column lacks.
    slot.m_bright = 11;
    MyAdvancedWindow* window = m_frame->GetAdvancedWindow();
    EXPECT_FALSE(window->ColumnsBuilt()) << "built with the frame";
    // Part of the columns built ahead, as the idle passes after start do.
    EXPECT_TRUE(window->BuildNextColumn());

    // By now one building step has been taken by hand, so the entry has to complete a half-built
    // window, which is the case being tested.
    wxWindow* enter = m_frame->GetToolbar()->m_pEnterAdvancedButton;
    widgettest::Click(enter, wxPoint(enter->GetSize().x / 2, enter->GetSize().y / 2));
    ASSERT_TRUE(gui::PumpUntil([&] { return window->IsShown(); }));
    widgettest::Settle();
    EXPECT_TRUE(window->ColumnsBuilt());

    MyAdvancedPanel* column = window->Column(0);
    EXPECT_TRUE(column->IsEnabled());
    // The tile in the column is the grid's own window, lent for the time of advanced mode, not a
    // second one for the same camera.
    EXPECT_EQ(window->BorrowedTile(0), m_frame->GetSimpleWindow()->m_pGrid->m_pTiles[0]);
    EXPECT_EQ(window->ColumnTile(0)->m_source.m_address, "COM3:81");
    EXPECT_EQ(column->Holder()->LiveRecord(), &slot);
    MyAdvPreset* editor = column->Holder()->Editor();
    EXPECT_EQ(editor->Camera(), &slot);
    // Each editor has its own id range, so the slider's id is the editor's base plus ID_BRIGHT. A
    // missing slider gives -1; if both columns lacked it, the values would be equal and the
    // comparison below would fail.
    const auto brightOf = [](MyAdvancedPanel* panel) {
        MyAdvPreset* shown = panel->Holder()->Editor();
        auto* slider = dynamic_cast<MySlider*>(shown->FindControl(shown->IdBase() + picture::ID_BRIGHT));
        return slider ? slider->GetValue() : -1;
    };
    // Its bright, not that of an empty slot.
    EXPECT_NE(brightOf(column), brightOf(window->Column(1)));
    // The loop starts at 1 because only the first column has a camera; columns without one must
    // stay disabled.
    for (int other = 1; other < MyAdvancedWindow::kColumnCount; ++other)
        EXPECT_FALSE(window->Column(other)->IsEnabled()) << other;

    // A window built whole at once, at the same place and size, with the same cameras.
    auto* whole = new MyAdvancedWindow(m_frame, wxDefaultPosition, wxDefaultSize, "scrolledWindow");
    // The result is not used. The call comes before SetSize so that the columns exist before the
    // window gets its size, the opposite order to the window under test.
    whole->Column(0);
    whole->SetSize(window->GetSize());
    whole->Move(window->GetPosition());
    // The real tile is still lent to the first window, and a window has only one parent, so this
    // one is given null tiles and takes just the cameras from the control.
    MyImagePanel* const noTiles[MyAdvancedWindow::kColumnCount] = {};
    whole->AttachCameras(noTiles, m_frame->GetSimpleWindow()->Control());
    widgettest::Settle();
    EXPECT_EQ(window->GetVirtualSize(), whole->GetVirtualSize());
    EXPECT_TRUE(widgettest::SameLook(window, whole));
    EXPECT_EQ(brightOf(column), brightOf(whole->Column(0)));
    // The cameras are released first, because the control they belong to goes on living in the
    // frame after this window is destroyed.
    whole->DetachCameras();
    whole->Destroy();
}

// A rescan empties the source table and closes the ports, so the mode has to be left and the
// borrowed tiles given back as part of it. The second half shows that nothing keeps hold of the
// port afterwards.
TEST_F(TickTest, RescanInAdvancedModeLeavesItFirst)
{
    SerialCamera(3);
    Tick(0);
    Press(m_frame->GetToolbar()->m_pEnterAdvancedButton);
    // The tile must really be on loan here, or the null checks after the rescan would pass without
    // anything having been returned.
    ASSERT_EQ(m_frame->GetAdvancedWindow()->BorrowedTile(0), m_frame->GetSimpleWindow()->m_pGrid->m_pTiles[0]);
    Press(m_frame->GetToolbar()->m_pRescanButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    EXPECT_EQ(m_frame->GetTitle(), "Orlisk");
    EXPECT_FALSE(m_frame->GetAdvancedWindow()->IsShown());
    for (int column = 0; column < MyGridPanel::kTileCount; ++column)
        EXPECT_EQ(m_frame->GetAdvancedWindow()->BorrowedTile(column), nullptr);
    EXPECT_TRUE(m_frame->GetMainSplitter()->IsShown());
    EXPECT_EQ(m_frame->Sources().Count(), 0);
    EXPECT_EQ(m_frame->GetCameraList()->GetItemCount(), 0);
    EXPECT_TRUE(PortIsFree(3));
    gui::PumpPending();
    // The pump above lets posted requests arrive. Comparing the whole vector fixes both the order,
    // stop before restart, and that each was sent once.
    EXPECT_EQ(m_detectionRequests, (std::vector<wxEventType>{MYEVT_STOP_DETECTION, MYEVT_RESTART_DETECTION}));

    // The camera can be added and ticked again on the same port.
    AddSerialSource("COM3", 3, 1);
    // The list was emptied, so the camera added again is row 0 once more.
    Tick(0);
    EXPECT_TRUE(IsTicked(0));
    EXPECT_FALSE(PortIsFree(3));
}

} // namespace
