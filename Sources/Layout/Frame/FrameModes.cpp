#include "Layout/Frame/FrameModes.h"

#include <wx/bmpbuttn.h>
#include <wx/frame.h>

#include <initializer_list>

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
#include "Layout/Widgets/HeldControls.h"
#include "Layout/Widgets/OperatorBoxes.h"

FrameModes::FrameModes(wxFrame& frame, wxWindow& body, MyToolbar& toolbar, MySimpleWindow& video,
                       MyAdvancedWindow& advanced, CameraSourceTable& sources, PendingSteps& pending)
    : m_frame(frame), m_body(body), m_toolbar(toolbar), m_video(video), m_advanced(advanced), m_sources(sources),
      m_pending(pending)
{
}

void FrameModes::CameraSelected(MyCameraSource* source)
{
    m_video.SelectCamera(source);
    m_video.Update();
    m_sources.SetCurrent(source);
    m_toolbar.m_pWebButton->Enable();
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
    if (!m_video.SelectCamera(source))
        return;
    m_mode = m_video.ToggleFullView(source->m_address) == 1 ? LAYOUT_MODE_FULL : LAYOUT_MODE_GRID;
    m_toolbar.m_pEnterAdvancedButton->Enable(m_mode == LAYOUT_MODE_GRID);
}

void FrameModes::CloseFullView()
{
    if (m_mode != LAYOUT_MODE_FULL)
        return;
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
    HeldControls::ReleaseAllIn(m_body);
    m_body.Hide();
    const wxPoint pos = m_body.GetPosition();
    const wxSize size = m_body.GetSize();
    m_advanced.Freeze();
    m_advanced.SetSize(size);
    m_advanced.Move(pos);
    m_advanced.AttachCameras(grid->m_pTiles, m_video.GetCameraTable());
    m_mode = LAYOUT_MODE_ADVANCED;
    m_frame.SetTitle("Orlisk - Advanced mode");
    m_toolbar.m_pExitAdvancedButton->Enable();
    for (wxWindow* button : std::initializer_list<wxWindow*>{
             m_toolbar.m_pEnterAdvancedButton, m_toolbar.m_pFullViewButton, m_toolbar.m_pLogPaneButton,
             m_toolbar.m_pSourcePaneButton})
        button->Disable();
    m_advanced.Refresh();
    m_advanced.Update();
    m_advanced.Thaw();
}

void FrameModes::LeaveAdvancedMode()
{
    if (m_mode == LAYOUT_MODE_GRID)
        return;
    m_advanced.DetachCameras();
    m_mode = LAYOUT_MODE_GRID;
    m_frame.SetTitle("Orlisk");
    m_body.Show();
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

void FrameModes::ToggleCameraMenu()
{
    CameraControl* table = m_video.GetCameraTable();
    if (!table)
        return;
    CameraInfo* record = table->m_pCurrent;
    if (!record || record->m_address.empty() || !record->m_identified)
    {
        OperatorBoxes::Show("Select a camera.", "Notice", &m_frame);
        return;
    }
    PendingSteps::OwnExchange exchange(m_pending);
    int result = -1;
    for (int send = 0; send < 6 && result <= 0; ++send)
        result = table->SendCommand(record->m_transport, VISCA_INQ_MENU_STATE, record->m_address, VISCA_UDP_PORT);
    int length = 0;
    const unsigned char* payload =
        result > 0 ? record->m_transport->GetPayload(record->m_transport->m_buffer, result, &length) : nullptr;
    if (payload && length > 2 && (payload[2] == 2 || payload[2] == 3))
    {
        // Menu shown (2): close it; off (3): open it.
        const bool shown = payload[2] == 2;
        if (table->SendCommand(record->m_transport, shown ? VISCA_MENU_EXIT : VISCA_MENU_ON, record->m_address,
                               VISCA_UDP_PORT) > 0)
        {
            MyProperties* panel = m_video.GetProperties();
            panel->Keypad().Logic().SetMode(shown ? KEYPAD_NONE : KEYPAD_MENU);
            panel->UpdateKeypad();
        }
    }
}
