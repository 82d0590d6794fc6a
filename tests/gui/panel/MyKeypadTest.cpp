// The advanced-mode column keypad: the same behaviour on the column's record,
// sending through the properties panel's sender; without a record it only shows
// the no-function notice.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include "Camera/CameraInfo.h"
#include "Layout/Keypad/MyKeypad.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "PanelFixture.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

// Puts the column keypad above the properties panel in the same frame. The tests hand it the
// sender, the record and the address themselves, and they differ in which of the three are set.
class MyKeypadTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        // First, since it creates the frame and the sizer used below.
        PanelFixture::SetUp();
        m_keypad = new MyKeypad(m_frame, wxSize(412, 180));
        m_frame->GetSizer()->Insert(0, m_keypad, 0, wxALL, 4);
        // The keypad is built hidden, and a hidden window could not be clicked.
        m_keypad->Show();
        m_frame->Layout();
        Settle();
    }
    KeypadControls& Keys() { return m_keypad->Controls(); }
    void Press(MyButton* button) { ClickCentre(button); }

    // Owned by the frame, which deletes it as a child.
    MyKeypad* m_keypad = nullptr;
};

TEST_F(MyKeypadTest, HiddenAtFirstWithTheColumnLook)
{
    // A second one, because SetUp has already shown the fixture's own.
    auto* fresh = new MyKeypad(m_frame, wxSize(412, 180));
    EXPECT_FALSE(fresh->IsShown());
    EXPECT_EQ(fresh->GetName(), "panel");
    EXPECT_EQ(fresh->GetBackgroundColour(), wxColour(36, 36, 36));
    EXPECT_EQ(fresh->m_pCamera, nullptr);
    EXPECT_EQ(fresh->m_pColumn, m_frame);
    KeypadControls& k = fresh->Controls();
    EXPECT_EQ(k.Key(7)->GetSize(), wxSize(80, 20));
    EXPECT_EQ(k.Key(7)->GetBackgroundColour(), wxColour(120, 120, 120));
    EXPECT_EQ(k.Key(7)->GetForegroundColour(), wxColour(232, 232, 232));
    EXPECT_FALSE(k.m_pNumberText->IsShown());
    EXPECT_EQ(k.m_pBankCombo->GetSize().x, 120);
    // The bank's text is centred (in the part left of its arrow).
    GtkWidget* bankText = gtk_bin_get_child(GTK_BIN(k.m_pBankCombo->GetHandle()));
    ASSERT_TRUE(GTK_IS_ENTRY(bankText));
    EXPECT_FLOAT_EQ(gtk_entry_get_alignment(GTK_ENTRY(bankText)), 0.5f);
    EXPECT_EQ(k.Logic().Mode(), -1);
    fresh->Destroy();
}

TEST_F(MyKeypadTest, WithoutARecordOnlyTheNoticeShows)
{
    SelectSimulatedCamera();
    m_keypad->m_pControl = &m_panel->Control();
    WaitForReceived(0);
    const size_t before = Received().size();
    gui::ModalCatcher boxes;
    Press(Keys().Key(5));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].title, "Notice");

    // With SWING chosen the notice is no longer due, yet without a record SET does not stay
    // pressed, the digit leaves the number box alone and CLEAR logs nothing.
    for (MyButton* button : {Keys().m_pSwingButton, Keys().m_pSetButton, Keys().Key(3), Keys().m_pClearButton})
        Press(button);
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_FALSE(Keys().m_pSetButton->IsPressed());
    EXPECT_EQ(Keys().Logic().Mode(), 3);
    EXPECT_EQ(Keys().m_pNumberText->GetValue(), "NUMBER");
    EXPECT_FALSE(m_log.Contains("Not supported."));
    // One message more than may come, so the 300 ms run out in full.
    WaitForReceived(before + 1, 300);
    EXPECT_EQ(Received().size(), before);
}

TEST_F(MyKeypadTest, WithTheColumnsRecordItDrivesThatCamera)
{
    CameraInfo* record = SelectSimulatedCamera();
    ASSERT_TRUE(record);
    // All three are needed: the sender, the record it works on and the address to send to.
    m_keypad->m_pControl = &m_panel->Control();
    m_keypad->m_pCamera = record;
    m_keypad->m_address = record->m_address;
    WaitForReceived(0);
    size_t before = Received().size();

    Press(Keys().m_pPresetButton);
    Keys().m_pBankCombo->SetValue("20");
    Press(Keys().Key(5));
    ASSERT_TRUE(WaitForReceived(before + 1));
    // Bank 20 and digit 5 make preset 25, sent less one: 24 is 18 in hex.
    EXPECT_EQ(Hex(ReceivedSince(before).at(0)), "81 01 04 3F 02 18 FF");
    EXPECT_EQ(Keys().m_pNumberText->GetValue(), "25");

    m_log.Clear();
    Press(Keys().m_pClearButton);
    EXPECT_TRUE(m_log.Contains("Not supported."));

    // Into the camera menu and out with BACK.
    Keys().m_pBankCombo->SetValue("0");
    Press(Keys().m_pGroupButton);
    Press(Keys().m_pSetButton);
    // With the bank back at 0 this stores group 1, and a stored group opens the menu.
    Press(Keys().Key(1));
    ASSERT_EQ(Keys().Logic().Mode(), 5);
    EXPECT_EQ(Keys().Key(9)->GetName(), "BACK");
    WaitForReceived(0);
    before = Received().size();
    // BACK sends its command and then asks whether the menu is still open; the answer takes the
    // keypad back to GROUP, the mode before the menu.
    Press(Keys().Key(9));
    ASSERT_TRUE(WaitForReceived(before + 2));
    EXPECT_EQ(Hex(ReceivedSince(before).at(0)), "81 01 06 06 03 FF");
    EXPECT_EQ(Hex(ReceivedSince(before).at(1)), "81 09 06 06 FF");
    EXPECT_EQ(Keys().Logic().Mode(), 4);
    EXPECT_EQ(Keys().Key(9)->GetName(), "9");

    // Without the address nothing goes out.
    m_keypad->m_address.clear();
    WaitForReceived(0);
    before = Received().size();
    Press(Keys().Key(2));
    WaitForReceived(before + 1, 300);
    EXPECT_EQ(Received().size(), before);
    // The number box follows the key even though no message went out.
    EXPECT_EQ(Keys().m_pNumberText->GetValue(), "2");
}

} // namespace
