/*
 * Switches the frame between the grid, one enlarged camera and advanced mode, keeping m_mode and
 * the tool-bar buttons in step. The bound buttons do not switch directly: a press leaves a step
 * with the pending steps, and the switch is a later call. Advanced mode works on the grid's own
 * tiles, so they must be detached before the body shows again or the tiles close. The current
 * camera is held by the source table; only the address of a requested enlarged view is kept here.
 */
#include "Layout/Frame/FrameModes.h"

#include <wx/bmpbuttn.h>
#include <wx/frame.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "Camera/BlockReads.h"
#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Camera/MyVISCA.h"
#include "Connections/CameraSourceTable.h"
#include "Connections/PendingSteps.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/ControlHolder.h"
#include "Layout/Widgets/OperatorBoxes.h"

FrameModes::FrameModes(wxFrame& frame, wxWindow& body, MyToolbar& toolbar, MySimpleWindow& video,
                       MyAdvancedWindow& advanced, CameraSourceTable& sources, PendingSteps& pending)
    : m_frame(frame), m_body(body), m_toolbar(toolbar), m_video(video), m_advanced(advanced), m_sources(sources),
      m_pending(pending)
{
    BindToolbar();
}

void FrameModes::BindToolbar()
{
    const std::pair<wxWindow*, std::function<void()>> buttons[] = {
        // Pressed during an exchange: it acts once the exchange has ended.
        {m_toolbar.m_pOsdButton, [this] { m_pending.Ask(PendingSteps::Step::CameraMenu); }},
        // A camera being identified may still lose its tile: enter once it is done.
        {m_toolbar.m_pEnterAdvancedButton, [this] { m_pending.Ask(PendingSteps::Step::EnterAdvanced); }},
        // An apply in a column keeps its window until it ends.
        {m_toolbar.m_pExitAdvancedButton, [this] { m_pending.Ask(PendingSteps::Step::ExitAdvanced); }},
        {m_toolbar.m_pFullViewButton, [this] { AskFullViewOfCurrent(); }},
    };
    // The action is copied into the handler, because the array is gone by the time a button is
    // pressed.
    for (const auto& button : buttons)
        button.first->Bind(wxEVT_BUTTON, [press = button.second](wxCommandEvent&) { press(); });
}

void FrameModes::CameraSelected(MyCameraSource* source)
{
    m_video.SelectCamera(source);
    m_video.Update();
    m_sources.SetCurrent(source);
    m_toolbar.m_pWebButton->Enable();
    // Advanced mode keeps its own button state, so a selection made there enables only the web
    // button. Past this point the source's type is read, so source must not be null.
    if (m_mode == LAYOUT_MODE_ADVANCED)
        return;
    m_toolbar.m_pOsdButton->Enable();
    m_toolbar.m_pEnterAdvancedButton->Enable();
    m_toolbar.m_pFullViewButton->Enable(source->m_type == CAMERA_TYPE_IP);
}

void FrameModes::CamerasGone()
{
    for (wxWindow* button : std::initializer_list<wxWindow*>{
             m_toolbar.m_pWebButton, m_toolbar.m_pOsdButton, m_toolbar.m_pEnterAdvancedButton,
             m_toolbar.m_pExitAdvancedButton, m_toolbar.m_pFullViewButton})
        button->Disable();
}

void FrameModes::SelectionGone()
{
    // Unlike CamerasGone this leaves the exit button alone, so advanced mode can still be left
    // without a selection.
    for (wxWindow* button : std::initializer_list<wxWindow*>{
             m_toolbar.m_pWebButton, m_toolbar.m_pOsdButton, m_toolbar.m_pEnterAdvancedButton,
             m_toolbar.m_pFullViewButton})
        button->Disable();
}

void FrameModes::OfferAdvancedMode()
{
    m_toolbar.m_pEnterAdvancedButton->Enable();
}

void FrameModes::ToggleFullView(MyCameraSource* source)
{
    if (m_mode == LAYOUT_MODE_ADVANCED || !source)
        return;
    m_sources.SetCurrent(source);
    // The source is already current by now, even when the video window does not take the
    // selection; the mode then stays as it was.
    if (!m_video.SelectCamera(source))
        return;
    // The mode follows the video window's answer, 1 for enlarged, and is not simply flipped.
    // Entering advanced mode works from the grid only, so its button follows too.
    m_mode = m_video.ToggleFullView(source->m_address) == 1 ? LAYOUT_MODE_FULL : LAYOUT_MODE_GRID;
    m_toolbar.m_pEnterAdvancedButton->Enable(m_mode == LAYOUT_MODE_GRID);
}

void FrameModes::AskFullViewOfCurrent()
{
    if (!m_sources.Current())
    {
        OperatorBoxes::Show("Select a camera.", "Notice", &m_frame);
        return;
    }
    AskFullView(m_sources.Current());
}

void FrameModes::AskFullView(const MyCameraSource* source)
{
    if (!source)
        return;
    // The address is kept and not the pointer, since the source may go while the step waits;
    // ToggleAskedFullView looks it up again. A second request before the step runs replaces the
    // first.
    m_fullViewAddress = source->m_address;
    m_pending.Ask(PendingSteps::Step::FullView);
}

void FrameModes::ToggleAskedFullView()
{
    const int row = m_sources.Find(m_fullViewAddress);
    if (row >= 0)
        ToggleFullView(&m_sources.At(row));
}

void FrameModes::CloseFullView()
{
    if (m_mode != LAYOUT_MODE_FULL)
        return;
    // The enlarged view is toggled off, with an empty address when no camera is current, and the
    // mode becomes grid whatever the call returns.
    m_video.ToggleFullView(m_sources.Current() ? m_sources.Current()->m_address : wxString());
    m_mode = LAYOUT_MODE_GRID;
}

void FrameModes::EnterAdvancedMode()
{
    if (m_mode != LAYOUT_MODE_GRID)
        return;
    MyGridPanel* grid = m_video.m_pGrid;
    if (grid->m_count == 0)
    {
        OperatorBoxes::Show("No Camera sources.", "Message", &m_frame);
        return;
    }
    // The grid's tiles go out of sight and reach: what they hold is let go.
    ControlHolder::ReleaseAllIn(m_body);
    m_body.Hide();
    // A hidden window keeps its position and size, so the advanced window can still take over the
    // body's place.
    const wxPoint pos = m_body.GetPosition();
    const wxSize size = m_body.GetSize();
    // Holds back painting until the columns are attached and the buttons set. The early returns
    // all come before this, so each Freeze meets its Thaw.
    m_advanced.Freeze();
    m_advanced.SetSize(size);
    m_advanced.Move(pos);
    m_advanced.AttachCameras(grid->m_pTiles, m_video.Control());
    m_mode = LAYOUT_MODE_ADVANCED;
    m_frame.SetTitle("Orlisk - Advanced mode");
    m_toolbar.m_pExitAdvancedButton->Enable();
    // The pane buttons split and unsplit windows in the hidden body, so they stay off until
    // LeaveAdvancedMode.
    for (wxWindow* button : std::initializer_list<wxWindow*>{
             m_toolbar.m_pEnterAdvancedButton, m_toolbar.m_pFullViewButton, m_toolbar.m_pLogPaneButton,
             m_toolbar.m_pSourcePaneButton})
        button->Disable();
    m_advanced.Refresh();
    m_advanced.Update();
    m_advanced.Thaw();
}

// Turns away only the grid, so callers rule out the enlarged view first: CloseAllTiles closes it,
// ExitAdvancedMode accepts advanced mode alone.
void FrameModes::LeaveAdvancedMode()
{
    if (m_mode == LAYOUT_MODE_GRID)
        return;
    m_advanced.DetachCameras();
    m_mode = LAYOUT_MODE_GRID;
    m_frame.SetTitle("Orlisk");
    m_body.Show();
    // Sizers pass over hidden windows, so the layout has to come after Show.
    m_frame.Layout();
    m_toolbar.m_pExitAdvancedButton->Disable();
    m_toolbar.m_pEnterAdvancedButton->Enable();
    m_toolbar.m_pLogPaneButton->Enable();
    m_toolbar.m_pSourcePaneButton->Enable();
    if (m_sources.Current() && m_sources.Current()->m_type == CAMERA_TYPE_IP)
        m_toolbar.m_pFullViewButton->Enable();
    m_body.Refresh();
    m_body.Update();
}

void FrameModes::CloseAllTiles()
{
    CloseFullView();
    LeaveAdvancedMode();
    m_video.ClearAll();
    // Comes last because LeaveAdvancedMode enables several of these buttons again.
    CamerasGone();
}

void FrameModes::ExitAdvancedMode()
{
    if (m_mode != LAYOUT_MODE_ADVANCED)
        return;
    LeaveAdvancedMode();
    if (MyProperties* panel = m_video.GetProperties())
        panel->ReadShownPage();
}

// The command depends on whether the menu is open, so the camera is asked first. Without an
// answer, or with a state other than 2 or 3, nothing is sent and the keypad stays as it is.
void FrameModes::ToggleCameraMenu()
{
    CameraControl* control = m_video.Control();
    if (!control)
        return;
    CameraInfo* record = control->Current().Record();
    if (!record || record->m_address.empty() || !record->m_identified)
    {
        OperatorBoxes::Show("Select a camera.", "Notice", &m_frame);
        return;
    }
    // Lives until the method returns, so steps asked for during the inquiry and the command wait
    // for both.
    IdleQueue::Running exchange(m_pending.Queue());
    // The inquiries wait with the event loop running: the camera is the one
    // selected when the button was pressed, as long as its slot holds it.
    const OperationCamera camera(record);
    std::optional<std::vector<unsigned char>> payload;
    // Up to six inquiries, ending early with the first answer or once the slot no longer holds
    // this camera.
    for (int send = 0; send < 6 && !payload && camera.Holds(); ++send)
        payload = InquireCamera(*control, camera, VISCA_INQ_MENU_STATE);
    if (payload && payload->size() > 2 && ((*payload)[2] == 2 || (*payload)[2] == 3))
    {
        // Menu shown (2): close it; off (3): open it.
        const bool shown = (*payload)[2] == 2;
        // Sending may take time too, so the slot is checked once more before the keypad changes.
        if (control->SendCommand(camera.Transport(), shown ? VISCA_MENU_EXIT : VISCA_MENU_ON, camera.Address(),
                               VISCA_UDP_PORT) > 0 &&
            camera.Holds())
        {
            MyProperties* panel = m_video.GetProperties();
            panel->Keypad().Logic().SetMode(shown ? KEYPAD_NONE : KEYPAD_MENU);
            panel->UpdateKeypad();
        }
    }
}
