// The tool bar's commands for the selected camera: its menu and its web page.
#include <wx/bmpbuttn.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Layout/Frame/MyToolbar.h"
#include "Layout/Keypad/KeypadControls.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/MyButton.h"
#include "Platform/Browser/SystemBrowserLauncher.h"
#include "TickFixture.h"

using namespace veldran::test;

namespace {

// The button toggles: the first press opens the menu and the second closes it, with the keypad
// following. The counts run over the camera's whole log and add up, so the third press makes two
// menuOn messages.
TEST_F(TickTest, CameraMenuButtonSwitchesTheCameraMenu)
{
    CamsimProcess& camera = SerialCamera(3);
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    // Both messages begin with 81, the code of the camera on this port, and end with FF, which
    // closes a VISCA message.
    const std::vector<uint8_t> menuOn = {0x81, 0x01, 0x06, 0x06, 0x02, 0xFF};
    const std::vector<uint8_t> menuExit = {0x81, 0x11, 0x06, 0x06, 0x03, 0xFF};
    KeypadControls& keypad = m_frame->GetSimpleWindow()->GetProperties()->Keypad();
    Press(m_frame->GetToolbar()->m_pOsdButton);
    EXPECT_EQ(Count(camera.Log(), menuOn), 1);
    // The panel's keypad navigates the menu the camera opened.
    EXPECT_EQ(keypad.Logic().Mode(), KEYPAD_MENU);
    EXPECT_EQ(keypad.Key(4)->GetName(), "LEFT");
    EXPECT_FALSE(keypad.Key(1)->IsShown());
    Press(m_frame->GetToolbar()->m_pOsdButton);

    EXPECT_EQ(Count(camera.Log(), menuExit), 1);
    EXPECT_EQ(keypad.Logic().Mode(), KEYPAD_NONE);
    EXPECT_EQ(keypad.Key(4)->GetName(), "4");
    EXPECT_TRUE(keypad.Key(1)->IsShown());

    // A camera that refuses the menu leaves the keypad as it is.
    ASSERT_EQ(camera.MustControl("fault not-executable match=01060602"), "");
    // The fault matches the middle bytes of menuOn, so the command still goes out and is counted,
    // but the refusal keeps the keypad in KEYPAD_NONE.
    Press(m_frame->GetToolbar()->m_pOsdButton);
    EXPECT_EQ(Count(camera.Log(), menuOn), 2);
    EXPECT_EQ(keypad.Logic().Mode(), KEYPAD_NONE);
}

TEST_F(TickTest, WebPageRefusesAHostWithShellCharacters)
{
    AddNetworkSource("EVIL", "$(reboot);x:5961");
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    // Set up before the press, since a modal box would otherwise hold up the test.
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pWebButton);
    // Nothing may reach the launcher: the address is turned down before any URL is handed over.
    EXPECT_TRUE(m_urls.empty());
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "Failed to execute a web browswer.");
}

TEST_F(TickTest, WebPageWithoutABrowserLauncherSaysSo)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    m_frame->Commands().SetBrowserLauncher(std::make_unique<SystemBrowserLauncher>());
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pWebButton);
    // Restored before the asserts, which return from the test at once when they fail.
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "Failed to execute a web browswer.");
    EXPECT_EQ(boxes.Seen()[0].title, "Message");
}

} // namespace
