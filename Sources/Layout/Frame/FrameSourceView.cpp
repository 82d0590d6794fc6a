/*
 * Carries out the camera-source table's requests on the frame's windows: row calls go to the
 * camera list, tile calls to the video area's grid and its camera control. Removing a tile also
 * tells the frame's modes what is left, so that the views and buttons follow. Attach has to come
 * before the calls that use the list, the grid or the modes, since these use the stored pointers
 * unchecked.
 */
#include "Layout/Frame/FrameSourceView.h"

#include "Camera/CameraControl.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/FrameModes.h"
#include "Layout/SerialDialog/OpenSourcePort.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MySimpleWindow.h"

void FrameSourceView::Attach(wxWindow& frame, MyListCtrl& cameraList, MySimpleWindow& video, FrameModes& modes)
{
    m_pFrame = &frame;
    m_pCameraList = &cameraList;
    m_pVideo = &video;
    m_pModes = &modes;
}

// Null before Attach as well as when the video area has no control, so callers test the result
// once for both.
CameraControl* FrameSourceView::Control() const
{
    return m_pVideo ? m_pVideo->Control() : nullptr;
}

void FrameSourceView::AppendRow(const MyCameraSource& source, int id)
{
    m_pCameraList->AddItem(&source, id);
}

bool FrameSourceView::IsRowTicked(long row) const
{
    return m_pCameraList->IsItemChecked(row);
}

void FrameSourceView::ClearTick(long row)
{
    m_pCameraList->CheckItem(row, false);
    m_pCameraList->Update();
}

void FrameSourceView::DeleteRows()
{
    m_pCameraList->DeleteAllItems();
}

void FrameSourceView::DeleteRow(long row)
{
    m_pCameraList->DeleteItem(row);
}

// Sends the list a selection event made by hand, so the handler of a real selection shows the new
// figures. An unselected row has none on show and is passed over.
void FrameSourceView::SourceChanged(long row)
{
    if (m_pCameraList->GetItemState(row, wxLIST_STATE_SELECTED) == 0)
        return;
    wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, m_pCameraList->GetId());
    selected.SetEventObject(m_pCameraList);
    selected.SetIndex(row);
    m_pCameraList->GetEventHandler()->ProcessEvent(selected);
}

bool FrameSourceView::CanTakeCameras() const
{
    return Control() != nullptr;
}

bool FrameSourceView::OpenPort(MyCameraSource& source)
{
    return OpenSourcePort(source, m_pFrame);
}

bool FrameSourceView::AddTile(MyCameraSource& source)
{
    // The control is asked only once the grid has taken the camera; a refusal by either returns
    // false.
    const bool connected = m_pVideo->m_pGrid->AddCamera(source) && Control()->AddCamera(source);
    m_pVideo->Update();
    return connected;
}

bool FrameSourceView::HasTile(const wxString& address) const
{
    return m_pVideo->m_pGrid->FindPanel(address) != nullptr;
}

bool FrameSourceView::StopDrives(const wxString& address)
{
    CameraControl* control = Control();
    return control && control->StopDrives(address);
}

bool FrameSourceView::ReleasesAtOnce() const
{
    const CameraControl* control = Control();
    return !control || control->ReleasesAtOnce();
}

void FrameSourceView::RemoveTile(const wxString& address)
{
    // Another camera's view stays: a failed tick may come while that view's
    // handler waits for its camera.
    if (m_pVideo->IsFullViewOf(address))
        m_pModes->CloseFullView();
    const CameraControl* control = Control();
    // Read before RemoveSource, which may change the current camera.
    const bool wasCurrent = control && control->Current().Address() == address;
    m_pVideo->RemoveSource(address);
    if (m_pVideo->m_pGrid->m_count == 0)
        m_pModes->CamerasGone();
    else if (wasCurrent)
        m_pModes->SelectionGone();
    m_pFrame->Update();
}

void FrameSourceView::TickHandled()
{
    m_pModes->OfferAdvancedMode();
    m_pFrame->Update();
}
