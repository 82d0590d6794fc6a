/*
 * Checks the layout, child order and events of a MyToolbar, and the content of a MyInfoDialog, all
 * as real windows. The toolbar tests share a fixture that shows the bar in a new frame. One
 * compares the bar's sizer item by item with a table of expected slots, one compares its child
 * list with the fields, and one clicks buttons and counts the events. The dialog test needs no
 * bar, so it builds its own frame and has gui::ModalCatcher answer the modal call.
 */
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <vector>

#include "Layout/Frame/MyInfoDialog.h"
#include "Layout/Frame/MyToolbar.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

class MyToolbarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new TestFrame(wxPoint(100, 100), wxSize(900, 200));
        m_bar = new MyToolbar(m_frame, wxSize(-1, 24));
        ShowBarsAtTop(m_frame, {m_bar});
    }
    void TearDown() override { m_frame->Destroy(); }

    TestFrame* m_frame = nullptr;
    MyToolbar* m_bar = nullptr;
};

// One item of the bar's row, left to right: a button (its field) or a spacer.
struct Slot
{
    // Null marks a spacer; the checks for windows, images and positions are then skipped.
    wxWindow* button;
    int spacerWidth;    // spacers only
    // Checked for buttons and spacers alike. Only the spacer at index 4 has 1: it takes the spare
    // width and so pushes the items after it to the right.
    int proportion;
    int imageWidth;     // buttons only
    bool enabledAtStart;
};

TEST_F(MyToolbarTest, ButtonsStandInScreenOrderWithTheirSpacersAndStartStates)
{
    const MyToolbar& b = *m_bar;
    // Nineteen slots, twelve buttons and seven spacers, in the order the sizer lays them out. A
    // button added to the bar needs a row here and an entry in the field list of the next test.
    const std::vector<Slot> row = {
        {nullptr, 20, 0, 0, false},
        {b.m_pRescanButton, 0, 0, 18, true},
        {nullptr, 4, 0, 0, false},
        {b.m_pSerialButton, 0, 0, 33, true},
        {nullptr, 20, 1, 0, false},
        {b.m_pFirmwareButton, 0, 0, 23, true},
        {nullptr, 4, 0, 0, false},
        {b.m_pWebButton, 0, 0, 18, false},
        {b.m_pHighToggle, 0, 0, 43, true},
        {b.m_pOsdButton, 0, 0, 37, false},
        {nullptr, 10, 0, 0, false},
        {b.m_pSourcePaneButton, 0, 0, 18, true},
        {b.m_pLogPaneButton, 0, 0, 18, true},
        {b.m_pEnterAdvancedButton, 0, 0, 18, false},
        {b.m_pExitAdvancedButton, 0, 0, 18, false},
        {b.m_pFullViewButton, 0, 0, 18, false},
        {nullptr, 10, 0, 0, false},
        {b.m_pInfoButton, 0, 0, 18, true},
        {nullptr, 20, 0, 0, false},
    };
    const wxSizerItemList& items = m_bar->GetSizer()->GetChildren();
    // Fatal on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(items.size(), row.size());
    // Starts below zero so that a first button at x = 0 would still count as further right.
    int left = -1;
    for (size_t i = 0; i < row.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        const wxSizerItem* item = items[i];
        const Slot& slot = row[i];
        EXPECT_EQ(item->GetProportion(), slot.proportion);
        if (!slot.button)
        {
            ASSERT_TRUE(item->IsSpacer());
            EXPECT_EQ(item->GetMinSize().x, slot.spacerWidth);
            EXPECT_EQ(item->GetMinSize().y, 0);
            // A spacer has no window, so left keeps the edge of the last button before it.
            continue;
        }
        ASSERT_EQ(item->GetWindow(), slot.button);
        EXPECT_EQ(slot.button->IsEnabled(), slot.enabledAtStart);
        // The row mixes push buttons with a toggle; wxAnyButton is the base that gives both their
        // bitmap accessors.
        auto* any = dynamic_cast<wxAnyButton*>(slot.button);
        ASSERT_NE(any, nullptr);
        EXPECT_EQ(any->GetBitmap().GetSize(), wxSize(slot.imageWidth, 18));
        EXPECT_TRUE(any->GetBitmapCurrent().IsOk());
        EXPECT_TRUE(any->GetBitmapPressed().IsOk());
        EXPECT_EQ(slot.button->GetBackgroundColour(), wxColour(120, 120, 120));
        EXPECT_GT(slot.button->GetPosition().x, left);
        left = slot.button->GetRect().GetRight();
    }
    EXPECT_FALSE(m_bar->m_pHighToggle->GetValue());
}

// wx tabs through children in the order they were created, unless told otherwise. That differs
// from the row on screen: m_pOsdButton is created after the two pane buttons but stands to the
// left of them.
TEST_F(MyToolbarTest, CreationAndKeyboardOrderIsTheFieldOrder)
{
    const MyToolbar& b = *m_bar;
    const std::vector<wxWindow*> fields = {
        b.m_pRescanButton,     b.m_pSerialButton,        b.m_pFirmwareButton,     b.m_pWebButton,
        b.m_pHighToggle,       b.m_pSourcePaneButton,    b.m_pLogPaneButton,      b.m_pOsdButton,
        b.m_pEnterAdvancedButton, b.m_pExitAdvancedButton, b.m_pFullViewButton, b.m_pInfoButton};
    const wxWindowList& children = m_bar->GetChildren();
    ASSERT_EQ(children.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_EQ(children[i], fields[i]) << "child " << i;
        // The toggle is the one child with a name of its own; the other eleven share theirs.
        EXPECT_EQ(children[i]->GetName(), fields[i] == b.m_pHighToggle ? "check" : "button");
    }
    EXPECT_EQ(m_bar->GetName(), "MyToolbar");
    EXPECT_EQ(m_bar->GetBackgroundColour(), wxColour(120, 120, 120));
}

TEST_F(MyToolbarTest, ButtonsRaiseTheToolkitsEventsForTheFrameToBind)
{
    int clicks = 0, toggles = 0;
    m_bar->m_pInfoButton->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    m_bar->m_pHighToggle->Bind(wxEVT_TOGGLEBUTTON, [&](wxCommandEvent&) { ++toggles; });
    for (wxWindow* button : {static_cast<wxWindow*>(m_bar->m_pInfoButton), static_cast<wxWindow*>(m_bar->m_pHighToggle)})
        Click(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    // Exactly one of each is expected, as a click that raised two events would leave the condition
    // false until the time-out.
    EXPECT_TRUE(gui::PumpUntil([&] { return clicks == 1 && toggles == 1; }));
    // The click has to change the toggle's state as well as raise its event; it starts out
    // unpressed.
    EXPECT_TRUE(m_bar->m_pHighToggle->GetValue());

    // A disabled button raises nothing.
    int web = 0;
    // Bound like the others, so the count staying at zero comes from the button being disabled and
    // not from a missing handler.
    m_bar->m_pWebButton->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++web; });
    Click(m_bar->m_pWebButton, wxPoint(5, 5));
    EXPECT_EQ(web, 0);
}

TEST(MyInfoDialogTest, IsTheAboutBoxWithNameAndBuildDate)
{
    auto* frame = new TestFrame;
    ShowOnScreen(frame);
    {
        // The dialog lives on the stack as a child of the frame. The inner block ends it before
        // frame->Destroy(), which would otherwise delete it as one of the frame's children.
        MyInfoDialog dialog(frame, "Info", wxDefaultPosition, wxSize(300, 300));
        EXPECT_EQ(dialog.GetTitle(), "Info");
        EXPECT_EQ(dialog.GetName(), "MyInfoDialog");
        auto* text = dynamic_cast<wxTextCtrl*>(gui::FindWindow("text", &dialog));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->IsMultiLine());
        EXPECT_FALSE(text->IsEditable());
        EXPECT_TRUE(text->GetValue().StartsWith("VELDRAN Manager"));
        // Lines count from 0, so this is the second one, below the program's name.
        EXPECT_EQ(text->GetLineText(1), "[Build date: 2022-04-18 15:38:00]");
        // Shown modally, it is answered by the harness instead of waiting for a person.
        gui::ModalCatcher catcher(wxID_OK);
        // The catcher must already exist here: its answer becomes the result of ShowModal, and the
        // dialog never opens a loop of its own.
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        ASSERT_EQ(catcher.Seen().size(), 1u);
        EXPECT_EQ(catcher.Seen()[0].title, "Info");
    }
    frame->Destroy();
}

} // namespace
