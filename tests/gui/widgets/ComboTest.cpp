#include <gtest/gtest.h>
#include <wx/combobox.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <utility>

#include "Layout/Widgets/MyCombo.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

wxArrayString Banks()
{
    wxArrayString banks;
    for (int b = 0; b < 255; b += 10)
        banks.Add(wxString::Format("%d", b));
    return banks;
}

class MyComboTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new TestFrame;
        m_recorder = new Recorder(m_frame);
        m_combo = new MyCombo(m_recorder, 3118, "0", wxPoint(20, 20), wxSize(120, -1), Banks(), wxCB_READONLY);
    }
    void TearDown() override { m_frame->Destroy(); }

    TestFrame* m_frame = nullptr;
    Recorder* m_recorder = nullptr;
    MyCombo* m_combo = nullptr;
};

TEST_F(MyComboTest, TheWheelChangesNothing)
{
    // The toolkit's own combo beside it shows that the wheel does reach a combo here.
    auto* plain = new wxComboBox(m_recorder, 3119, "0", wxPoint(20, 120), wxSize(120, -1), Banks(), wxCB_READONLY);
    m_combo->SetSelection(5);
    plain->SetSelection(5);
    ShowOnScreen(m_frame);

    // GTK turns the wheel into a new item over the drop-down button, not over the text.
    const auto overButton = [](wxWindow* combo) { return wxPoint(combo->GetSize().x - 10, combo->GetSize().y / 2); };
    PointerTo(plain, overButton(plain));
    Wheel(2);
    ASSERT_TRUE(gui::PumpUntil([&] { return plain->GetSelection() != 5; }));
    m_recorder->comboChoices.clear();

    for (const wxPoint& where : {overButton(m_combo), wxPoint(10, m_combo->GetSize().y / 2)})
    {
        PointerTo(m_combo, where);
        Wheel(2);
        Wheel(-3);
    }
    EXPECT_EQ(m_combo->GetSelection(), 5);
    EXPECT_EQ(m_combo->GetValue(), "50");
    EXPECT_TRUE(m_recorder->comboChoices.empty());
}

TEST_F(MyComboTest, SettingTheTextSelectsItsItemQuietly)
{
    ShowOnScreen(m_frame);
    m_combo->SetValue("120");
    gui::PumpPending();
    EXPECT_EQ(m_combo->GetSelection(), 12);
    EXPECT_EQ(m_combo->GetValue(), "120");
    EXPECT_TRUE(m_recorder->comboChoices.empty());
    EXPECT_EQ(m_recorder->textEvents, 0);
}

TEST_F(MyComboTest, ATextThatIsNoItemLeavesAReadOnlyComboAlone)
{
    m_combo->SetValue("120");
    for (const char* text : {"125", ""})
    {
        m_combo->SetValue(text);
        EXPECT_EQ(m_combo->GetSelection(), 12) << text;
        EXPECT_EQ(m_combo->GetValue(), "120") << text;
    }
    gui::PumpPending();
    EXPECT_EQ(m_recorder->textEvents, 0);
}

TEST_F(MyComboTest, AnEditableComboShowsAnyText)
{
    auto* editable = new MyCombo(m_recorder, 3120, "", wxPoint(20, 120), wxSize(120, -1), Banks(), 0);
    editable->SetValue("30");
    EXPECT_EQ(editable->GetSelection(), 3);
    editable->SetValue("31");
    EXPECT_EQ(editable->GetValue(), "31");
    gui::PumpPending();
    EXPECT_TRUE(m_recorder->comboChoices.empty());
    EXPECT_EQ(m_recorder->textEvents, 0);
}

// The pointer on the text of a read-only combo: a click opens the list as one
// on the arrow does, and the list closes again without choosing anything.
TEST_F(MyComboTest, AClickOnTheTextOfAReadOnlyComboOpensItsList)
{
    int opened = 0, closed = 0;
    m_combo->Bind(wxEVT_COMBOBOX_DROPDOWN, [&](wxCommandEvent&) { ++opened; });
    m_combo->Bind(wxEVT_COMBOBOX_CLOSEUP, [&](wxCommandEvent&) { ++closed; });
    m_combo->SetSelection(3);
    ShowOnScreen(m_frame);
    FocusFrame(m_frame);
    for (const wxPoint& where : {wxPoint(m_combo->GetSize().x - 10, m_combo->GetSize().y / 2),
                                 wxPoint(8, m_combo->GetSize().y / 2), wxPoint(m_combo->GetSize().x / 2, 4)})
    {
        const int before = opened;
        Click(m_combo, where);
        Settle();
        ASSERT_TRUE(gui::PumpUntil([&] { return opened == before + 1; })) << where.x << "," << where.y;
        // Closed by the key. GTK's list takes a release that reaches it more
        // than half a second after it opened (a loaded machine) for a choice of
        // the entry under the pointer, the current one: it may have closed.
        if (closed == before)
        {
            KeyDown(WXK_ESCAPE);
            KeyUp(WXK_ESCAPE);
        }
        ASSERT_TRUE(gui::PumpUntil([&] { return closed == before + 1; })) << where.x << "," << where.y;
        Settle();
    }
    EXPECT_EQ(m_combo->GetSelection(), 3);
    EXPECT_TRUE(m_recorder->comboChoices.empty());
}

// Where the text of a combo stands on screen: the first and last column of
// its entry (from the combo's left) that hold text pixels.
std::pair<int, int> TextColumns(MyCombo* combo, const wxString& shot)
{
    const wxString path = gui::SaveScreenshot(combo, shot);
    wxImage image;
    EXPECT_TRUE(!path.empty() && image.LoadFile(path));
    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(combo->GetHandle()));
    int entryX = 0, entryY = 0;
    gtk_widget_translate_coordinates(entry, combo->GetHandle(), 0, 0, &entryX, &entryY);
    const int entryWidth = gtk_widget_get_allocated_width(entry);
    int first = -1, last = -1;
    for (int x = entryX + 2; x < entryX + entryWidth - 2 && x < image.GetWidth(); ++x)
        for (int y = 3; y < image.GetHeight() - 3; ++y)
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200)
            {
                if (first < 0)
                    first = x - entryX;
                last = x - entryX;
                break;
            }
    return {first, entryWidth - 1 - last};
}

TEST_F(MyComboTest, CentredTextStandsInTheMiddleOfTheTextPart)
{
    auto* centred = new MyCombo(m_recorder, 3121, "250", wxPoint(20, 120), wxSize(120, 20), Banks(),
                                wxCB_READONLY);
    for (MyCombo* combo : {m_combo, centred})
    {
        combo->SetBackgroundColour(wxColour(120, 120, 120));
        combo->SetForegroundColour(wxColour(232, 232, 232));
        combo->SetValue("250");
    }
    centred->CentreText();
    ShowOnScreen(m_frame);
    Settle();
    const auto [leftGap, rightGap] = TextColumns(centred, "combo-centred");
    ASSERT_GE(leftGap, 0);
    EXPECT_LE(std::abs(leftGap - rightGap), 2) << leftGap << " left, " << rightGap << " right";
    const auto [plainLeft, plainRight] = TextColumns(m_combo, "combo-plain");
    ASSERT_GE(plainLeft, 0);
    EXPECT_GT(plainRight - plainLeft, 20) << "a combo not centred keeps its text at the left";
}

} // namespace
