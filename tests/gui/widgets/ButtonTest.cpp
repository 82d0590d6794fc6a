/*
 * Drives real buttons with simulated pointer and key input and checks three things: the events
 * that reach their parent, the pressed states, and the pixels drawn. The buttons are children of a
 * recorder panel, which collects the ids of the button events that travel up to it. Tests that use
 * the pointer or the keys show the frame first, and those about focus also wait for the focus to
 * arrive.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Layout/Widgets/Artwork.h"
#include "Layout/Widgets/MyButton.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

const wxColour kFace(11, 11, 11);
const wxColour kText(120, 120, 120);
const wxColour kPressedFace(190, 190, 190);

// The limit lies between the pressed face at 190 and the light artwork at 232, so an icon is told
// apart from the face it is drawn on.
bool IsLight(const wxColour& c)
{
    return c.Red() > 210 && c.Green() > 210 && c.Blue() > 210;
}

class MyButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new TestFrame;
        m_recorder = new Recorder(m_frame);
    }
    // Destroying the frame takes the recorder and the buttons along, so no test deletes them.
    void TearDown() override { m_frame->Destroy(); }

    MyButton* AddButton(int id, const wxString& label, const wxPoint& pos, const wxSize& size = wxSize(74, 20))
    {
        return new MyButton(m_recorder, id, label, pos, size, 0, false, kFace, kText, kPressedFace);
    }

    // Buttons 1..n in a row, each in the group of all the others.
    std::vector<MyButton*> AddRadioGroup(int n)
    {
        std::vector<MyButton*> group;
        for (int i = 0; i < n; ++i)
            group.push_back(AddButton(i + 1, wxString::Format("B%d", i + 1), wxPoint(10 + 80 * i, 10)));
        for (MyButton* member : group)
        {
            // Membership works in one direction, so each button needs its own list of all the
            // others.
            std::vector<MyButton*> others;
            for (MyButton* other : group)
                if (other != member)
                    others.push_back(other);
            // Three at a call, as the keypads and pages do it.
            others.resize((others.size() + 2) / 3 * 3, nullptr);
            // The list was rounded up to a multiple of three with null pointers. For 4 buttons, 3
            // others stay 3 and make one call; for 9, 8 others become (8 + 2) / 3 * 3 = 9, which
            // makes three calls, the last with one null.
            for (size_t i = 0; i < others.size(); i += 3)
                member->AddToGroup(others[i], others[i + 1], others[i + 2]);
        }
        return group;
    }

    static std::vector<bool> PressedStates(const std::vector<MyButton*>& buttons)
    {
        std::vector<bool> states;
        for (MyButton* b : buttons)
            states.push_back(b->IsPressed());
        return states;
    }

    TestFrame* m_frame = nullptr;
    Recorder* m_recorder = nullptr;
};

TEST_F(MyButtonTest, AClickSelectsTheMemberBeforeItsEventArrives)
{
    const auto group = AddRadioGroup(4);
    // Gives the click a selected member to release; otherwise the test could not tell whether the
    // group works.
    group[0]->Select();
    std::vector<bool> pressedAtEvent;
    m_recorder->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        pressedAtEvent.push_back(static_cast<MyButton*>(e.GetEventObject())->IsPressed());
        // Passes the event on, so that the recorder still notes the id.
        e.Skip();
    });
    ShowOnScreen(m_frame);

    Click(group[2], wxPoint(30, 10));
    // Ids start at 1, so group[2] reports 3. The single entry also shows that the earlier Select
    // raised no event.
    EXPECT_EQ(m_recorder->buttons, std::vector<int>{3});
    EXPECT_EQ(pressedAtEvent, std::vector<bool>{true});
    EXPECT_EQ(PressedStates(group), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(group[2]->GetBackgroundColour(), kPressedFace);
    // A pressed button writes its label in the normal face colour.
    EXPECT_EQ(group[2]->GetForegroundColour(), kFace);
    EXPECT_EQ(group[0]->GetBackgroundColour(), kFace);
    EXPECT_EQ(group[0]->GetForegroundColour(), kText);

    // A click on the selected member keeps it selected and still raises the event.
    Click(group[2], wxPoint(30, 10));
    EXPECT_EQ(m_recorder->buttons, (std::vector<int>{3, 3}));
    EXPECT_EQ(PressedStates(group), (std::vector<bool>{false, false, true, false}));
}

TEST_F(MyButtonTest, GroupsGrowPastSixMembers)
{
    const auto group = AddRadioGroup(9);
    for (MyButton* b : group)
        b->Toggle();
    // The other eight were handed over in three calls, so this one Select has to reach the members
    // from each of them.
    group[4]->Select();
    EXPECT_EQ(PressedStates(group), (std::vector<bool>{false, false, false, false, true, false, false, false, false}));
}

TEST_F(MyButtonTest, MembershipIsOneWay)
{
    MyButton* a = AddButton(1, "A", wxPoint(10, 10));
    MyButton* b = AddButton(2, "B", wxPoint(90, 10));
    a->AddToGroup(b);
    a->Select();
    // a has b in its group, but b knows nothing of a, so selecting b leaves both pressed.
    // Selecting a again releases b, although a was pressed already.
    b->Select();
    EXPECT_TRUE(a->IsPressed());
    EXPECT_TRUE(b->IsPressed());
    a->Select();
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(MyButtonTest, AnUngroupedButtonIsNotPressedByAClickButToggledByItsOwner)
{
    MyButton* b = AddButton(7, "SET", wxPoint(10, 10));
    ShowOnScreen(m_frame);
    Click(b, wxPoint(20, 10));
    EXPECT_EQ(m_recorder->buttons, std::vector<int>{7});
    // Without a group the click raises the event and leaves the state alone. The owner decides and
    // calls Toggle, which also switches the colours.
    EXPECT_FALSE(b->IsPressed());
    b->Toggle();
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(b->GetBackgroundColour(), kPressedFace);
    b->Toggle();
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(b->GetBackgroundColour(), kFace);
}

TEST_F(MyButtonTest, AReleaseOutsideClicksNothing)
{
    MyButton* b = AddButton(7, "OK", wxPoint(10, 10));
    ShowOnScreen(m_frame);
    PointerTo(b, wxPoint(20, 10));
    LeftDown();
    // The button is 20 high, so y = 60 lies well below it. The release still has to reach the
    // button, or it would keep the mouse captured and swallow later input.
    PointerTo(b, wxPoint(20, 60));
    LeftUp();
    EXPECT_TRUE(m_recorder->buttons.empty());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    // The next click is a click again.
    Click(b, wxPoint(20, 10));
    EXPECT_EQ(m_recorder->buttons, std::vector<int>{7});
}

TEST_F(MyButtonTest, ADoubleClickIsTwoClicks)
{
    MyButton* b = AddButton(7, "OK", wxPoint(10, 10));
    ShowOnScreen(m_frame);
    // wxWidgets reports the second press of a double click as a double-click event, not as another
    // button-down. A button that handled only the latter would lose a click.
    DoubleClick(b, wxPoint(20, 10));
    EXPECT_EQ(m_recorder->buttons, (std::vector<int>{7, 7}));
}

TEST_F(MyButtonTest, SpaceAndEnterActivateTheFocusedButton)
{
    const auto group = AddRadioGroup(2);
    ShowOnScreen(m_frame);
    FocusFrame(m_frame);
    group[1]->SetFocus();
    // Focus may arrive later than the call, and keys sent before that would go elsewhere.
    ASSERT_TRUE(gui::PumpUntil([&] { return group[1]->HasFocus(); }));
    KeyDown(WXK_SPACE);
    KeyUp(WXK_SPACE);
    EXPECT_EQ(m_recorder->buttons, std::vector<int>{2});
    EXPECT_EQ(PressedStates(group), (std::vector<bool>{false, true}));
    // The button is already selected by the space key, and Enter must still raise a second event.
    KeyDown(WXK_RETURN);
    KeyUp(WXK_RETURN);
    EXPECT_EQ(m_recorder->buttons, (std::vector<int>{2, 2}));
}

TEST_F(MyButtonTest, APressTakesTheFocus)
{
    MyButton* a = AddButton(1, "A", wxPoint(10, 10));
    MyButton* b = AddButton(2, "B", wxPoint(90, 10));
    ShowOnScreen(m_frame);
    FocusFrame(m_frame);
    a->SetFocus();
    ASSERT_TRUE(gui::PumpUntil([&] { return a->HasFocus(); }));
    Click(b, wxPoint(20, 10));
    EXPECT_TRUE(gui::PumpUntil([&] { return b->HasFocus(); }));
}

TEST_F(MyButtonTest, HoverDrawsAWhiteOutlineOnlyWhileThePointerIsOver)
{
    MyButton* b = AddButton(1, "A", wxPoint(10, 10));
    ShowOnScreen(m_frame);
    // Moves the pointer away first, as it may happen to rest where the button appears.
    PointerTo(m_recorder, wxPoint(300, 300));
    EXPECT_EQ(Pixel(Render(b), 10, 0), kFace);
    PointerTo(b, wxPoint(20, 10));
    const wxImage hovered = Render(b);
    // All four edges (the corners are softened by the drawing).
    for (const wxPoint& p : {wxPoint(10, 0), wxPoint(0, 10), wxPoint(73, 10), wxPoint(10, 19)})
        EXPECT_EQ(Pixel(hovered, p.x, p.y), *wxWHITE) << p.x << "," << p.y;
    // A pixel inside the edge keeps the face colour, so hovering draws an outline and doesn't fill
    // the button.
    EXPECT_EQ(Pixel(hovered, 2, 2), kFace);
    PointerTo(m_recorder, wxPoint(300, 300));
    EXPECT_EQ(Pixel(Render(b), 10, 0), kFace);
}

TEST_F(MyButtonTest, ADisabledButtonShowsNoHoverAndRaisesNothing)
{
    MyButton* b = AddButton(1, "A", wxPoint(10, 10));
    ShowOnScreen(m_frame);
    PointerTo(b, wxPoint(20, 10));
    // The outline must be there before the button is disabled. It then has to vanish without any
    // pointer movement.
    ASSERT_EQ(Pixel(Render(b), 10, 0), *wxWHITE);
    b->Disable();
    EXPECT_EQ(Pixel(Render(b), 10, 0), kFace);
    Click(b, wxPoint(30, 10));
    EXPECT_TRUE(m_recorder->buttons.empty());
}

TEST_F(MyButtonTest, PaintsFaceLabelAndIconOrTheBitmapAlone)
{
    const wxBitmap chevron = artwork::Load("chevron-up.png");
    const wxBitmap arrow = artwork::Load("keypad-up.png");
    ASSERT_TRUE(chevron.IsOk() && arrow.IsOk());

    MyButton* labelled = AddButton(1, "POCKET SQUARE", wxPoint(10, 10), wxSize(200, 24));
    labelled->SetIcon(chevron);
    labelled->SetBitmap(arrow);
    // Selecting changes the face to 190, and both the face and the dark label stay under the limit
    // of IsLight. Light pixels can then come only from the artwork.
    labelled->Select();
    const wxImage face = Render(labelled);
    EXPECT_EQ(Pixel(face, 2, 2), kPressedFace);
    // The chevron's apex, light grey, sits near (w - 25, h / 2 - 5) + (9, 3).
    EXPECT_TRUE(IsLight(Pixel(face, 200 - 25 + 9, 24 / 2 - 5 + 3)));
    // The bitmap is not drawn while there is a label: nothing light left of the icon.
    int light = 0;
    // Stops at x = 175, the left edge of the icon, so the chevron itself isn't counted.
    for (int x = 0; x < 200 - 25; ++x)
        for (int y = 0; y < 24; ++y)
            light += IsLight(Pixel(face, x, y));
    EXPECT_EQ(light, 0);

    MyButton* bare = AddButton(2, "", wxPoint(10, 50), wxSize(80, 40));
    bare->SetBitmap(arrow);
    const wxImage bitmapOnly = Render(bare);
    // keypad-up is 35x21, centred: its tip column and base row are light grey.
    const int left = (80 - 35) / 2, top = (40 - 21) / 2;
    // Integer division gives left = 45 / 2 = 22 and top = 19 / 2 = 9, so the pixel looked at is
    // (39, 21).
    EXPECT_EQ(Pixel(bitmapOnly, left + 17, top + 12), wxColour(232, 232, 232));
    EXPECT_EQ(Pixel(bitmapOnly, 2, 2), kFace);
}

} // namespace
