// Ticking and unticking cameras against simulated cameras: serial ones on
// pseudo-terminals registered as COM ports, network ones on loopback.
#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <memory>
#include <vector>

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Camera/ViscaCommandId.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/MyButton.h"
#include "Platform/Serial/SerialPort.h"
#include "TickFixture.h"

using namespace veldran::test;

namespace {

// Takes one camera through a full cycle: the tile, the slot and the port gained by the tick must
// all be given back by the untick.
TEST_F(TickTest, TickOpensThePortTakesATileAndIdentifiesTheCamera)
{
    CamsimProcess& camera = SerialCamera(3);
    Tick(0);
    EXPECT_TRUE(IsTicked(0));
    EXPECT_TRUE(TileOf("COM3:81"));
    // The probe opens the port a second time, so it fails for as long as the frame holds it.
    EXPECT_FALSE(PortIsFree(3));
    ASSERT_TRUE(SlotOf("COM3:81"));
    EXPECT_TRUE(SlotOf("COM3:81")->m_identified);
    // Exactly one, so a tick that asked for the version twice would fail here.
    EXPECT_EQ(Count(camera.Log(), kVersionInquiry), 1);
    EXPECT_TRUE(m_frame->GetToolbar()->m_pEnterAdvancedButton->IsEnabled());
    EXPECT_TRUE(m_log.Contains("TX: 81 09 00 02 ff "));

    Untick(0);
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(SlotOf("COM3:81"));
    EXPECT_TRUE(PortIsFree(3));
    EXPECT_FALSE(m_frame->GetToolbar()->m_pEnterAdvancedButton->IsEnabled());
}

// Three cameras answer on COM3, so the port must be opened once, shared, and closed only when no
// ticked camera is left on it.
TEST_F(TickTest, CamerasOnOneLineShareItUntilTheLastUntick)
{
    CamsimConfig three;
    three.cameras = {1, 2, 3};
    CamsimProcess& line = SerialCamera(3, three);
    const wxString addresses[] = {"COM3:81", "COM3:82", "COM3:83"};
    // Stands before the ticks so that a box raised by one of them is recorded.
    gui::ModalCatcher boxes;
    for (long row = 0; row < 3; ++row)
        Tick(row);
    EXPECT_TRUE(boxes.Seen().empty()) << "no \"Port connection Error.\" for the second and third camera";
    CameraControl* control = m_frame->GetSimpleWindow()->Control();
    for (long row = 0; row < 3; ++row)
    {
        EXPECT_TRUE(IsTicked(row)) << row;
        ASSERT_TRUE(SlotOf(addresses[row])) << row;
        EXPECT_TRUE(SlotOf(addresses[row])->m_identified) << row;
        // The address byte follows the row: row 0 gives 0x81 and row 2 gives 0x83, matching the
        // end of "COM3:83".
        const uint8_t byte = static_cast<uint8_t>(0x81 + row);
        EXPECT_EQ(Count(line.Log(), {byte, 0x09, 0x00, 0x02, 0xFF}), 1) << row;
        // A command to each camera goes out with its own address byte.
        EXPECT_GT(control->SendCommand(SlotOf(addresses[row])->m_transport, VISCA_POWER_ON, addresses[row],
                                     VISCA_UDP_PORT),
                  0)
            << row;
        EXPECT_EQ(Count(line.Log(), {byte, 0x01, 0x04, 0x00, 0x02, 0xFF}), 1) << row;
    }
    EXPECT_FALSE(PortIsFree(3));

    // Unticked out of order: the line stays open for the others.
    Untick(1);
    EXPECT_FALSE(PortIsFree(3));
    // Camera 3 is the one unticked last, so a positive result here shows that the line still
    // carries commands after another camera has left it.
    EXPECT_GT(control->SendCommand(SlotOf("COM3:83")->m_transport, VISCA_POWER_ON, "COM3:83", VISCA_UDP_PORT), 0);
    Untick(0);
    EXPECT_FALSE(PortIsFree(3));
    EXPECT_GT(control->SendCommand(SlotOf("COM3:83")->m_transport, VISCA_POWER_ON, "COM3:83", VISCA_UDP_PORT), 0);
    Untick(2);
    EXPECT_TRUE(PortIsFree(3)) << "closed after the last camera on it";
    EXPECT_FALSE(m_log.Contains("Unable to open the port."));
}

// A tick whose port can't be opened must undo itself: one box, one log line, and no tick or tile
// left behind.
TEST_F(TickTest, PortHeldElsewhereRemovesTheTick)
{
    SerialCamera(3);
    // The test itself plays the other owner; holder lives to the end of the test, so the port is
    // still taken when Tick runs.
    std::unique_ptr<SerialPort> holder = SerialPort::Open(3);
    ASSERT_TRUE(holder);
    gui::ModalCatcher boxes;
    Tick(0);
    // Fatal, because the next lines index the first box.
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "Port connection Error.");
    EXPECT_EQ(boxes.Seen()[0].title, "Notice");
    EXPECT_TRUE(m_log.Contains("Unable to open the port."));
    EXPECT_FALSE(IsTicked(0));
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(m_frame->GetToolbar()->m_pEnterAdvancedButton->IsEnabled());
}

// The grid takes four cameras, so the fifth must fail without disturbing the others or keeping its
// own port.
TEST_F(TickTest, FifthTickFindsNoTileAndReleasesItsPort)
{
    // Rows follow the order of adding: row 0 is COM3 and row 4, the fifth, is COM7.
    for (int com = 3; com <= 7; ++com)
        SerialCamera(com);
    for (long row = 0; row < 4; ++row)
    {
        Tick(row);
        ASSERT_TRUE(IsTicked(row)) << row;
    }
    // Cleared so that the message looked for below can come only from the fifth tick.
    m_log.Clear();
    Tick(4);
    EXPECT_TRUE(m_log.Contains("No more space for a camera."));
    EXPECT_FALSE(IsTicked(4));
    EXPECT_TRUE(PortIsFree(7));
    EXPECT_FALSE(SlotOf("COM7:81"));
    EXPECT_EQ(m_frame->GetSimpleWindow()->m_pGrid->m_count, 4);
    // The refused tick must release COM7 alone; the four cameras with tiles keep their ports.
    for (int com = 3; com <= 6; ++com)
        EXPECT_FALSE(PortIsFree(com)) << com;
}

TEST_F(TickTest, TickBeforeTheCameraPanelExistsIsRefused)
{
    // A frame whose timers have not run yet has no camera control.
    m_frame->Destroy();
    // Destroy() on a top-level window defers the deletion to the event loop, so the old frame has
    // to be pumped away before a new one is made.
    gui::PumpUntil([this] { return FrameIsGone(); });
    // Must be set before the frame is created, or SetUp would run the events that give the frame
    // its camera control.
    m_pumpAfterCreate = false;
    // The base SetUp is called by name, so TickTest's own one does not start the network simulator
    // a second time.
    FrameFixture::SetUp();
    ASSERT_FALSE(m_frame->GetSimpleWindow()->Control());
    SerialCamera(3);
    m_log.Clear();
    // The list sends its check event within this call, so the result can be read at once without
    // running the event loop.
    m_frame->GetCameraList()->CheckItem(0, true);
    EXPECT_TRUE(m_log.Contains("The camera panel is not ready yet."));
    EXPECT_FALSE(IsTicked(0));
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_TRUE(PortIsFree(3));

    // The firmware button skips the socket step and still opens the dialog.
    gui::ModalCatcher boxes;
    Press(m_frame->GetToolbar()->m_pFirmwareButton);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].title, "Update");
}

TEST_F(TickTest, ThePanelBesideTheTilesShowsTheSelectedCameraAndTheTilesDriveThroughIt)
{
    MySimpleWindow* area = m_frame->GetSimpleWindow();
    MyProperties* panel = area->GetProperties();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetParent(), area);
    EXPECT_EQ(panel->GetSize().x, 300);
    // The grid's right edge is turned from screen to area coordinates, those of the panel's own
    // position. With the area at screen x 100 and the grid ending at 739, the edge is 639 and the
    // panel must start at 640 or further right.
    EXPECT_GT(panel->GetPosition().x, area->m_pGrid->GetScreenRect().GetRight() - area->GetScreenPosition().x);
    // Compares addresses: the area and the panel must share one control object, not two that look
    // alike.
    EXPECT_EQ(area->Control(), &panel->Control());
    EXPECT_FALSE(panel->m_pBasicTab->IsEnabled());

    SerialCamera(3);
    Tick(0);
    // Ticking alone makes no camera current; the info text and the BASIC tab follow this
    // selection.
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    EXPECT_EQ(panel->m_pInfoText->GetValue(), "COM3:81\nModel: VP-601, ROM: 0100");
    EXPECT_TRUE(panel->m_pBasicTab->IsEnabled());
    MyImagePanel* tile = TileOf("COM3:81");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->m_pControl, &panel->Control());
    // The page must point at the current record itself, since a copy would miss later changes to
    // it.
    EXPECT_EQ(panel->CurrentPage()->m_pCamera, panel->Control().Current().Record());
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "panel-beside-tiles").empty());

    Untick(0);
    EXPECT_FALSE(panel->m_pBasicTab->IsEnabled());
    EXPECT_TRUE(panel->m_pInfoText->IsEmpty());
}

TEST_F(TickTest, ReleasingTheSelectedCameraLeavesNoCurrentCameraUntilTheNextSelection)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    AddNetworkSource("SIM (Cam 2)", "127.0.0.1:5962");
    Tick(0);
    Tick(1);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    MyToolbar* bar = m_frame->GetToolbar();
    // auto makes this an initializer_list, which needs all the pointers to be of one type; its
    // array lives as long as the variable, so both loops below can walk it.
    const auto selectionButtons = {bar->m_pWebButton, bar->m_pOsdButton, bar->m_pEnterAdvancedButton,
                                   bar->m_pFullViewButton};
    for (auto* button : selectionButtons)
        ASSERT_TRUE(button->IsEnabled());

    // The selected camera unticked while another stays: nothing is current.
    Untick(0);
    CameraControl* control = m_frame->GetSimpleWindow()->Control();
    // Camera 2 is still ticked, yet it must not slip into the place of the released one.
    EXPECT_EQ(control->Current().Record(), nullptr);
    for (auto* button : selectionButtons)
        EXPECT_FALSE(button->IsEnabled());

    // Rescan, then the cameras listed and ticked again: none is current
    // until one is selected, and the full view stays off meanwhile.
    m_frame->CameraSelected(&m_frame->Sources().At(1));
    // Camera 2 was selected just before, so the rescan has a current camera to let go of.
    Press(bar->m_pRescanButton);
    // The rescan has emptied the list, so this camera is row 0 again.
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    EXPECT_EQ(control->Current().Record(), nullptr);
    EXPECT_FALSE(bar->m_pFullViewButton->IsEnabled());
    EXPECT_FALSE(bar->m_pOsdButton->IsEnabled());
    EXPECT_FALSE(bar->m_pWebButton->IsEnabled());
    // Cleared so that the last check covers only the selection and the full view.
    m_log.Clear();
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    // Compared by pointer: the current record is the slot that the new tick filled.
    EXPECT_EQ(control->Current().Record(), SlotOf("127.0.0.1:5961"));
    Press(bar->m_pFullViewButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_FULL);
    EXPECT_FALSE(m_log.Contains("doesn't support VISCA over IP"));
}

TEST_F(TickTest, HighBandwidthIsCopiedAtTheTick)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    wxBitmapToggleButton* high = m_frame->GetToolbar()->m_pHighToggle;
    high->SetValue(true);
    // SetValue changes the button without sending an event, so the toggle event is built by hand;
    // its int of 1 means pressed.
    wxCommandEvent on(wxEVT_TOGGLEBUTTON, high->GetId());
    on.SetInt(1);
    high->ProcessWindowEvent(on);
    Tick(0);
    // The setting must reach both the tile's own source and the entry in the source list.
    EXPECT_TRUE(TileOf("127.0.0.1:5961")->m_source.m_highBandwidth);
    EXPECT_TRUE(m_frame->Sources().At(0).m_highBandwidth);
}

TEST_F(TickTest, ScreenshotWithTwoCamerasListed)
{
    // The colour log shows the traffic, as in the program.
    SetLogTarget(&m_frame->Log());
    // The lambda is called on the spot to build the two-camera configuration within the argument.
    SerialCamera(3, [] {
        CamsimConfig two;
        two.cameras = {1, 2};
        return two;
    }());
    Tick(0);
    m_frame->GetCameraList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Both cameras on the line are listed, although only the first is ticked.
    EXPECT_EQ(ListColumn(0), (std::vector<wxString>{"COM3:81", "COM3:82"}));
    // The list lays its rows out when idle and paints them on the next pass.
    for (int pass = 0; pass < 3; ++pass)
    {
        gui::PumpPending();
        // Paints at once what the events just handled have marked for redrawing.
        m_frame->Update();
    }
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "main-window-two-cameras").empty());
    // The fixture's log takes over again before teardown, because the frame's log goes away with
    // the frame.
    SetLogTarget(&m_log);
}

} // namespace
