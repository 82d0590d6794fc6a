// The two ways the main frame opens the update dialog: the tool bar's
// firmware button (the dialog lists the ports) and the camera list's
// F/W UPDATE for one camera; with serial cameras simulated on pseudo-terminals.
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>

#include <chrono>
#include <memory>

#include "CamsimProcess.h"
#include "FrameFixture.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Update/MyUpdateDlg.h"
#include "Platform/Serial/SerialPort.h"
#include "UpdateDialogDriver.h"
#include "support/update/ScriptedLoader.h"
#include "support/update/TestFiles.h"

using namespace updatetest;
using namespace veldran::test;

namespace {
// The expected texts below spell this number out as COM44, so they must change with it.
constexpr int kCom = 44;
// The first byte addresses camera 1 (0x81); the same command for camera 2 starts with 0x82, as the
// last test counts it.
const std::vector<uint8_t> kRs232Command{0x81, 0x01, 0x14, 0x08, 0x01, 0xFF};

class UpdateEntry : public FrameFixture
{
protected:
    wxString MakeFile()
    {
        const std::string path = m_dir.File("fw.bin");
        EXPECT_TRUE(WriteBytes(path, PatternBytes(2000)));
        return wxString::FromUTF8(path);
    }
    // Matches the label up to the colon, so asking for COM4 does not pick COM44. The selection
    // stays as it was when the port is not listed, and SetSelection sends no choice event.
    static void SelectPort(MyUpdateDlg* dialog, int com)
    {
        wxChoice* ports = dialog->GetPortChoice();
        for (unsigned i = 0; i < ports->GetCount(); ++i)
            if (ports->GetString(i).StartsWith(wxString::Format("COM%d:", com)))
                ports->SetSelection(static_cast<int>(i));
    }
    // The first shot is taken without a press, so its name holds only if the dialog opens in
    // RS-232C mode. The dialog is left in WEB mode.
    static void ShootEachMode(MyUpdateDlg* dialog, const wxString& prefix)
    {
        gui::SaveScreenshot(dialog, prefix + "-rs232c");
        updatetest::Press(dialog->GetModeButton(ID_UPDATE_RS422));
        gui::SaveScreenshot(dialog, prefix + "-rs422");
        updatetest::Press(dialog->GetModeButton(ID_UPDATE_WEB));
        gui::SaveScreenshot(dialog, prefix + "-web");
    }
    // Chooses the file and presses UPDATE on the line the ticked COM44:81
    // holds: the log's last lines refuse it and end the update.
    static void ExpectUpdateRefusedForTheTickedLine(MyUpdateDlg* dialog)
    {
        ChooseFile(dialog);
        updatetest::Press(dialog->GetUpdateButton());
        const auto lines = LogLines(dialog->GetLog());
        // Guards the end() - 2 below. A fatal failure leaves just this function, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(std::vector<LogLine>(lines.end() - 2, lines.end()),
                  (std::vector<LogLine>{
                      {"ERR: COM44 is in use by the ticked camera COM44:81. Untick it to update.", kOrangeRed},
                      {"ERR: Failed to reboot the device.", kOrangeRed}}));
    }

    TempDir m_dir;
};
} // namespace

TEST_F(UpdateEntry, ToolBarOpensTheDialogOverThePortList)
{
    ScriptedLoader line(kCom);
    DialogAnswers answers;
    bool shown = false;
    answers.scenario = [&](MyUpdateDlg* dialog) {
        shown = true;
        EXPECT_EQ(dialog->GetTitle(), "Update");
        EXPECT_TRUE(dialog->m_hasPortList);
        EXPECT_TRUE(dialog->GetPortChoice()->IsEnabled());
        EXPECT_NE(dialog->GetPortChoice()->FindString(dialog->GetPortChoice()->GetStringSelection()), wxNOT_FOUND);
        ShootEachMode(dialog, "update-from-toolbar");
        updatetest::Press(dialog->GetCloseButton());
    };
    Press(m_frame->GetToolbar()->m_pFirmwareButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_log.Contains("Close"));
}

TEST_F(UpdateEntry, CameraListOpensTheDialogForOneCamera)
{
    // Camera 2 on COM43 is expected as COM43:82, from its VISCA address byte 0x80 + 2 in
    // hexadecimal.
    AddSerialSource("COM43", 43, 2, 115200);
    DialogAnswers answers;
    // Set inside the scenario: without it the test would pass even if the menu command opened no
    // dialog, since the checks in the lambda would not run.
    bool shown = false;
    answers.scenario = [&](MyUpdateDlg* dialog) {
        shown = true;
        EXPECT_EQ(dialog->GetTitle(), "Update COM43:82");
        EXPECT_EQ(dialog->m_portSpec, "COM43:82");
        EXPECT_EQ(dialog->m_baudRate, 115200);
        EXPECT_FALSE(dialog->GetPortChoice()->IsEnabled());
        ShootEachMode(dialog, "update-from-camera-list");
        updatetest::Press(dialog->GetCloseButton());
    };
    m_frame->GetCameraList()->RunMenuCommand(0, MyListCtrl::ID_MENU_FW_UPDATE);
    gui::PumpPending();
    EXPECT_TRUE(shown);
}

TEST_F(UpdateEntry, ToolBarRunIntoTheLoaderWaitsForTheDeviceToRestart)
{
    ScriptedLoader loader(kCom);
    DialogAnswers answers(MakeFile());
    answers.scenario = [&](MyUpdateDlg* dialog) {
        SelectPort(dialog, kCom);
        ChooseFile(dialog);
        updatetest::Press(dialog->GetUpdateButton());
        updatetest::Press(dialog->GetCloseButton());
    };
    Press(m_frame->GetToolbar()->m_pFirmwareButton);
    const auto events = loader.Events();
    // Guards the two indexes below; the command must come first and the character '1' second.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].bytes, std::vector<unsigned char>(kRs232Command.begin(), kRs232Command.end()));
    EXPECT_EQ(events[1].bytes, std::vector<unsigned char>{'1'});
    // The command's reply wait and 1 s, the device's 3 s, the loader's 1 s.
    EXPECT_GE(events[1].at - events[0].at, std::chrono::seconds(5));
    // The dialog and its log pane are closed by now, so the outcome is looked up in m_log.
    EXPECT_TRUE(m_log.Contains("The update succeeded."));
}

TEST_F(UpdateEntry, LineOfATickedCameraIsLeftAloneFromTheToolBar)
{
    CamsimProcess& camera = SerialCamera(kCom);
    ASSERT_TRUE(WaitForControl());
    Tick(0);
    // The tick must have taken effect before the dialog opens, as the refusal under test depends
    // on it.
    ASSERT_TRUE(m_frame->GetCameraList()->IsItemChecked(0));
    DialogAnswers answers(MakeFile());
    answers.scenario = [&](MyUpdateDlg* dialog) {
        SelectPort(dialog, kCom);
        // The ASSERT returns from the lambda alone; the driver then ends the dialog, so a failure
        // here does not leave the modal loop running.
        ASSERT_NO_FATAL_FAILURE(ExpectUpdateRefusedForTheTickedLine(dialog));
        gui::SaveScreenshot(dialog, "update-line-in-use");
        updatetest::Press(dialog->GetCloseButton());
    };
    Press(m_frame->GetToolbar()->m_pFirmwareButton);
    // The streamed front() is evaluated only when the check fails, that is when there is a box to
    // show.
    EXPECT_TRUE(answers.Boxes().empty()) << answers.Boxes().front();
    EXPECT_TRUE(m_log.Contains("ERR: Failed to reboot the device."));
    // The camera's own log has to hold zero copies of the command, so the refusal must come before
    // it is sent.
    EXPECT_EQ(Count(camera.Log(), kRs232Command), 0);
    EXPECT_TRUE(m_frame->GetCameraList()->IsItemChecked(0));
}

TEST_F(UpdateEntry, LineOfATickedCameraIsLeftAloneFromTheCameraList)
{
    CamsimConfig two;
    // Both cameras share COM44. Row 0 is ticked and row 1 is updated, so the refusal must follow
    // the line, not the camera: COM44:82 is turned down because of COM44:81.
    two.cameras = {1, 2};
    CamsimProcess& camera = SerialCamera(kCom, two);
    ASSERT_TRUE(WaitForControl());
    Tick(0);
    ASSERT_TRUE(m_frame->GetCameraList()->IsItemChecked(0));
    DialogAnswers answers(MakeFile());
    answers.scenario = [&](MyUpdateDlg* dialog) {
        EXPECT_EQ(dialog->m_portSpec, "COM44:82");
        ASSERT_NO_FATAL_FAILURE(ExpectUpdateRefusedForTheTickedLine(dialog));
        updatetest::Press(dialog->GetCloseButton());
    };
    m_frame->GetCameraList()->RunMenuCommand(1, MyListCtrl::ID_MENU_FW_UPDATE);
    gui::PumpPending();
    EXPECT_TRUE(answers.Boxes().empty());
    EXPECT_TRUE(m_log.Contains("ERR: Failed to reboot the device."));
    // Camera 2's form of the command, since kRs232Command would look for one sent to camera 1.
    EXPECT_EQ(Count(camera.Log(), {0x82, 0x01, 0x14, 0x08, 0x01, 0xFF}), 0);
}
