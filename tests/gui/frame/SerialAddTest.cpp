// Adding serial cameras through the serial-connection dialog.
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <functional>

#include "FrameFixture.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/SerialDialog/MySerialPort.h"
#include "support/serial/PtyPair.h"

namespace {

// Drives the serial-connection dialog at two levels: through the running frame, and on its own.
// The first fixture presses the toolbar's serial button, answers the dialog from inside a modal
// catcher, and then checks the source table, the list columns and the log. The second shows the
// dialog modally with its input queued beforehand, and checks the numbers it holds after OK or
// Cancel. Both send the button a made-up click event, so no real pointer input is needed.
class SerialAddTest : public FrameFixture
{
protected:
    // Answers the dialog as the operator would: picks the entry that starts
    // with portPrefix (none when empty), the rate and the count, then presses
    // the button.
    void AddThroughDialog(const wxString& portPrefix, const wxString& baud, const wxString& count,
                          int button = wxID_OK)
    {
        // Must be in place before the toolbar button is pressed, since the callback answers the
        // dialog while that press is still being handled.
        gui::ModalCatcher catcher;
        catcher.onDialog = [&](wxDialog* dialog) {
            auto* serial = dynamic_cast<MySerialPort*>(dialog);
            // Another dialog is answered with Cancel. The cast gives both returns of the lambda
            // the type int, which its deduced return type needs.
            if (!serial)
                return static_cast<int>(wxID_CANCEL);
            // Title and entries are copied into the fixture here, so that a test can check them
            // after the dialog has closed.
            m_dialogTitle = serial->GetTitle();
            m_portEntries = serial->GetPortChoice()->GetStrings();
            // The colon in the comparison keeps "COM3" from also picking an entry such as
            // "COM31:...". An empty prefix picks nothing.
            for (unsigned i = 0; i < m_portEntries.size(); ++i)
                if (!portPrefix.empty() && m_portEntries[i].StartsWith(portPrefix + ":"))
                    serial->GetPortChoice()->SetSelection(static_cast<int>(i));
            serial->GetBaudChoice()->SetStringSelection(baud);
            serial->GetCountText()->ChangeValue(count);
            auto* pressed = wxDynamicCast(serial->FindWindow(button), wxButton);
            wxCommandEvent click(wxEVT_BUTTON, button);
            click.SetEventObject(pressed);
            // Runs the button's handler before returning, so the dialog has taken the fields by
            // the time the callback gives back the button's id.
            pressed->ProcessWindowEvent(click);
            return button;
        };
        Press(m_frame->GetToolbar()->m_pSerialButton);
        gui::PumpPending();
    }

    PtyPair m_pty{3};
    wxString m_dialogTitle;
    wxArrayString m_portEntries;
};

TEST_F(SerialAddTest, ThreeCamerasOnOnePortAreListedUnderItsComNumber)
{
    AddThroughDialog("COM3", "115200", "3");
    EXPECT_EQ(m_dialogTitle, "Connect to a serial port.");
    // The entry is the COM number and the device path without its first five characters, the
    // length of "/dev/": a path /dev/pts/4 would be listed as "COM3:pts/4".
    EXPECT_NE(m_portEntries.Index("COM3:" + wxString(m_pty.SlavePath().substr(5))), wxNOT_FOUND);
    EXPECT_EQ(ListColumn(0), (std::vector<wxString>{"COM3:81", "COM3:82", "COM3:83"}));
    EXPECT_EQ(ListColumn(1), (std::vector<wxString>{"COM3:81", "COM3:82", "COM3:83"}));
    EXPECT_EQ(ListColumn(2), (std::vector<wxString>{"81", "82", "83"}));
    for (int i = 0; i < 3; ++i)
    {
        const MyCameraSource& entry = m_frame->Sources().At(i);
        EXPECT_EQ(entry.m_type, CAMERA_TYPE_SERIAL);
        // IDs count from 1, and the address ends in 0x80 plus the ID in hex: ID 3 gives COM3:83.
        EXPECT_EQ(entry.m_cameraId, i + 1);
        EXPECT_EQ(entry.m_comPort, 3);
        EXPECT_EQ(entry.m_baudRate, 115200);
        EXPECT_EQ(entry.m_portText, "COM3:" + wxString(m_pty.SlavePath().substr(5)));
        EXPECT_EQ(entry.m_url, entry.m_address);
        // Adding a source leaves its handle null.
        EXPECT_EQ(entry.m_comHandle, nullptr);
    }
}

TEST_F(SerialAddTest, MoreThanFifteenAddsFifteen)
{
    AddThroughDialog("COM3", "9600", "20");
    // The count is cut to 15 with one message, not one for each of the five cameras left out. The
    // last address is 0x80 + 15 = 8F.
    EXPECT_EQ(m_log.Matching("Cannot add").size(), 1u);
    EXPECT_TRUE(m_log.Contains("Cannot add more than 15 cameras due to the ID of the camera."));
    const std::vector<wxString> addresses = ListColumn(0);
    ASSERT_EQ(addresses.size(), 15u);
    EXPECT_EQ(addresses.front(), "COM3:81");
    EXPECT_EQ(addresses.back(), "COM3:8F");
}

TEST_F(SerialAddTest, SecondAddOfTheSameLineAddsNothing)
{
    AddThroughDialog("COM3", "9600", "3");
    m_log.Clear();
    AddThroughDialog("COM3", "9600", "3");
    // Each of the three cameras is refused by itself, hence three messages.
    EXPECT_EQ(m_log.Matching("Same camera source exists: ").size(), 3u);
    EXPECT_EQ(m_frame->Sources().Count(), 3);
}

TEST_F(SerialAddTest, AddStopsWhenTheTableIsFull)
{
    // Thirty entries leave room for two of the five cameras: COM3:81 goes to index 30 and COM3:82
    // to index 31. The third is refused and ends the adding, so the message comes once, not three
    // times.
    for (int i = 0; i < 30; ++i)
        AddNetworkSource(wxString::Format("cam %d", i), wxString::Format("127.0.0.%d:5961", i + 1));
    AddThroughDialog("COM3", "9600", "5");
    EXPECT_EQ(m_frame->Sources().Count(), 32);
    EXPECT_EQ(m_log.Matching("Too many Camera sources.").size(), 1u);
    EXPECT_EQ(m_frame->Sources().At(31).m_address, "COM3:82");
}

TEST_F(SerialAddTest, NoCountNoCameras)
{
    for (const char* count : {"0", "abc", ""})
        AddThroughDialog("COM3", "9600", count);
    EXPECT_EQ(m_frame->Sources().Count(), 0);
}

TEST_F(SerialAddTest, ACountThatIsNoWholeNumberSaysWhatTheFieldTakes)
{
    for (const char* count : {" 2x", "-1", "", "1e3", "0", "abc", "2.5"})
    {
        // Cleared for each count, so that the single matches below belong to this input alone.
        m_log.Clear();
        AddThroughDialog("COM3", "9600", count);
        EXPECT_EQ(m_log.Matching("Num. Camera").size(), 1u) << '"' << count << '"';
        EXPECT_EQ(m_log.Matching("1 to 15").size(), 1u) << '"' << count << '"';
        EXPECT_EQ(m_frame->Sources().Count(), 0) << '"' << count << '"';
    }
    m_log.Clear();
    // Blanks around a whole number are accepted, unlike the " 2x" above.
    AddThroughDialog("COM3", "9600", " 2 ");
    EXPECT_TRUE(m_log.Matching("Num. Camera").empty());
    EXPECT_EQ(m_frame->Sources().Count(), 2);
}

TEST_F(SerialAddTest, OkWithoutAPortAddsNothing)
{
    AddThroughDialog("", "9600", "3");
    EXPECT_TRUE(m_log.Contains("Invalid port number."));
    EXPECT_EQ(m_frame->Sources().Count(), 0);
    EXPECT_EQ(m_frame->GetCameraList()->GetItemCount(), 0);
}

TEST_F(SerialAddTest, CancelAddsNothing)
{
    // The fields are the same as in an add that works; only the button differs.
    AddThroughDialog("COM3", "9600", "3", wxID_CANCEL);
    EXPECT_EQ(m_frame->Sources().Count(), 0);
}

// The dialog on its own, shown modally: its controls and the numbers it gives back.
class SerialDialogTest : public testing::Test
{
protected:
    MySerialPort* m_dialog = new MySerialPort(nullptr, -1, "Connect to a serial port.", wxDefaultPosition,
                                              wxSize(500, 300));
    // A wxWidgets top-level window is given up with Destroy(), not delete, as events may still be
    // pending for it.
    void TearDown() override { m_dialog->Destroy(); }

    // Shows the dialog; once it runs, set() fills it in and the button is pressed.
    int ShowAndPress(const std::function<void()>& set, int id)
    {
        // Queued before ShowModal(), which blocks: the modal loop then runs the call with the
        // dialog already up.
        wxTheApp->CallAfter([this, set, id] {
            set();
            auto* button = wxDynamicCast(m_dialog->FindWindow(id), wxButton);
            wxCommandEvent click(wxEVT_BUTTON, id);
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        });
        // Returns only when the pressed button ends the modal loop; a handler that left the dialog
        // open would hang the test here.
        return m_dialog->ShowModal();
    }
};

TEST_F(SerialDialogTest, BuildsItsControls)
{
    EXPECT_EQ(m_dialog->GetName(), "MyCommDlg");
    EXPECT_EQ(m_dialog->GetTitle(), "Connect to a serial port.");
    EXPECT_EQ(m_dialog->GetBackgroundColour(), wxColour(36, 36, 36));
    // The dialog starts without ports; they come in through AppendPort().
    EXPECT_EQ(m_dialog->GetPortChoice()->GetCount(), 0u);
    EXPECT_EQ(m_dialog->GetPortChoice()->GetSelection(), wxNOT_FOUND);
    ASSERT_EQ(m_dialog->GetBaudChoice()->GetCount(), 2u);
    EXPECT_EQ(m_dialog->GetBaudChoice()->GetString(0), "9600");
    EXPECT_EQ(m_dialog->GetBaudChoice()->GetString(1), "115200");
    EXPECT_EQ(m_dialog->GetBaudChoice()->GetStringSelection(), "9600");
    EXPECT_TRUE(m_dialog->GetCountText()->IsEmpty());
    // 5100 and 5101 are the values of wxID_OK and wxID_CANCEL.
    EXPECT_EQ(m_dialog->FindWindow(5100)->GetLabel(), "OK");
    EXPECT_EQ(m_dialog->FindWindow(5101)->GetLabel(), "Cancel");
    for (const char* label : {"Port", "Baud rate", "Num. Camera"})
        EXPECT_TRUE(m_dialog->FindWindowByLabel(label)) << label;
}

TEST_F(SerialDialogTest, OkReadsPortRateAndCount)
{
    RecordingLog log;
    m_dialog->AppendPort("COM3:Serial0");
    m_dialog->AppendPort("COM5:Serial2");
    const int result = ShowAndPress(
        [this] {
            m_dialog->GetPortChoice()->SetSelection(1);
            m_dialog->GetBaudChoice()->SetSelection(1);
            m_dialog->GetCountText()->ChangeValue("3");
        },
        wxID_OK);
    EXPECT_EQ(result, 5100);
    // The port comes from the entry's text, not its position: index 1 is "COM5:Serial2", so 5.
    EXPECT_EQ(m_dialog->m_port, 5);
    EXPECT_EQ(m_dialog->m_baud, 115200);
    EXPECT_EQ(m_dialog->m_cameraCount, 3);
    EXPECT_EQ(m_dialog->m_portText, "COM5:Serial2");
    EXPECT_TRUE(log.Lines().empty());

    // The count is a number as a whole, or none.
    for (const char* typed : {"three", " 2x", "2 3"})
    {
        // The same dialog is shown again. The first pass must replace the 3 left by the earlier OK
        // with 0.
        ShowAndPress([&] { m_dialog->GetCountText()->ChangeValue(typed); }, wxID_OK);
        EXPECT_EQ(m_dialog->m_cameraCount, 0) << typed;
    }
    ShowAndPress([this] { m_dialog->GetCountText()->ChangeValue(" 2 "); }, wxID_OK);
    EXPECT_EQ(m_dialog->m_cameraCount, 2);
}

TEST_F(SerialDialogTest, OkWithoutAPortGivesMinusOne)
{
    RecordingLog log;
    // OK closes the dialog with 5100 even without a port, so a caller has to check m_port as well
    // as the result. The count is still read.
    EXPECT_EQ(ShowAndPress([this] { m_dialog->GetCountText()->ChangeValue("2"); }, wxID_OK), 5100);
    EXPECT_EQ(m_dialog->m_port, -1);
    EXPECT_EQ(m_dialog->m_portText, "");
    EXPECT_EQ(m_dialog->m_cameraCount, 2);
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"Invalid port number."}));
}

TEST_F(SerialDialogTest, CancelClearsTheNumbers)
{
    m_dialog->AppendPort("COM3:Serial0");
    const auto fill = [this] {
        m_dialog->GetPortChoice()->SetSelection(0);
        m_dialog->GetCountText()->ChangeValue("3");
    };
    // An OK first makes the numbers nonzero, so the zeros after Cancel show that they were cleared
    // and not just never set. Cancel leaves the port at 0, whereas OK without a port gives -1.
    ShowAndPress(fill, wxID_OK);
    ASSERT_EQ(m_dialog->m_port, 3);
    EXPECT_EQ(ShowAndPress(fill, wxID_CANCEL), 5101);
    EXPECT_EQ(m_dialog->m_port, 0);
    EXPECT_EQ(m_dialog->m_baud, 0);
    EXPECT_EQ(m_dialog->m_cameraCount, 0);
}

} // namespace
