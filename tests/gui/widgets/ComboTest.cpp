#include <gtest/gtest.h>
#include <wx/combobox.h>

#include "Layout/Widgets/MyCombo.h"
#include "WidgetTestSupport.h"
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


} // namespace
