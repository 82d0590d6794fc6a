/*
 * Shows one tile's picture enlarged and turns mouse input into PTZ calls for that tile's camera.
 * The video is not kept here: the methods ask the source tile for it afresh and must cope with
 * null. Only the picture size last seen is stored; CalcLayout sets it together with the overlay
 * geometry, and Render draws nothing while it is zero. The tile has to outlive this view, as its
 * pointer is used unchecked.
 */
#include "Layout/Video/MyFullImagePanel.h"

#include <wx/app.h>
#include <wx/graphics.h>

#include "Camera/CameraInfo.h"
#include "Common/Events.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/PaintContext.h"
#include "Layout/Video/PtzSteering.h"

MyFullImagePanel::MyFullImagePanel(wxWindow* parent, MyImagePanel* tile, const wxPoint& pos, const wxSize& size)
    : MyPtzPanel(parent, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE), m_pSourceTile(tile)
{
    Bind(wxEVT_TIMER, &MyFullImagePanel::OnTimer, this);
    m_pTimer = new wxTimer(this, ID_FULL_VIEW_TIMER);
    m_pTimer->Start(kRepaintMs);
}

MyFullImagePanel::~MyFullImagePanel()
{
    // The timer reports to this panel and is no child window, so it has to be stopped and deleted
    // here before the panel goes.
    m_pTimer->Stop();
    delete m_pTimer;
}

MyPtzTarget MyFullImagePanel::Target() const
{
    return m_pSourceTile->Target();
}

MyTileVideo* MyFullImagePanel::CoveringVideo()
{
    return m_imageWidth > 0 ? m_pSourceTile->Video() : nullptr;
}

void MyFullImagePanel::CalcLayout()
{
    MyTileVideo* video = m_pSourceTile->Video();
    if (!video)
        return;
    int width, height;
    video->GetImageSize(&width, &height);
    const wxSize size = GetClientSize();
    // Passed on even before the first picture, so the video already knows the drawn size when one
    // arrives. Only the layout below has to wait for an image size.
    video->SetViewSize(size.x, size.y);
    if (width == 0)
        return;
    m_imageWidth = width;
    m_imageHeight = height;
    m_overlay.m_layout.Calc(size.x, size.y, width, height);
}

void MyFullImagePanel::OnSize(wxSizeEvent& event)
{
    CalcLayout();
    Refresh();
    event.Skip();
}

bool MyFullImagePanel::FollowImageSize()
{
    MyTileVideo* video = m_pSourceTile->Video();
    if (!video)
        return false;
    int width, height;
    video->GetImageSize(&width, &height);
    // Compared with the size of the last layout: a change from 1920 x 1080 to 1280 x 720 runs
    // CalcLayout once, and the next call finds both equal and returns false.
    if (width == m_imageWidth && height == m_imageHeight)
        return false;
    CalcLayout();
    return true;
}

// New pictures come with the tile's notice; the timer only follows a change
// of the picture's size.
void MyFullImagePanel::OnTimer(wxTimerEvent& event)
{
    if (FollowImageSize())
        Refresh();
    event.Skip();
}

void MyFullImagePanel::ShowNewPicture()
{
    // Comes before the paint so that a new size is drawn with its own layout. The result is not
    // needed, since the view is repainted either way.
    FollowImageSize();
    Refresh(false);
    Update();
}

void MyFullImagePanel::Render(wxDC& dc)
{
    MyTileVideo* video = m_pSourceTile->Video();
    if (!video || m_imageWidth == 0)
        return;
    PaintWithFrames(dc, *video, [&](wxGraphicsContext& gc) {
        PaintPicture(gc, *video);
        m_drawing.Draw(gc, m_overlay);
    });
}

void MyFullImagePanel::OnMotion(wxMouseEvent& event)
{
    m_overlay.m_bOverlay = true;
    if (event.ButtonIsDown(wxMOUSE_BTN_ANY))
    {
        const MyPtzOverlay::Step step = m_overlay.Drag(event.GetX(), event.GetY());
        // SteerNetwork is given the stepped value, so the step comes first and is undone on
        // failure: after a step from 0.50 to 0.52, a false result puts 0.50 back.
        const float focusBefore = m_overlay.m_focusValue;
        if (step.part == MyPtzOverlay::Part::kFocus)
            m_overlay.StepFocus(step.focus);
        // Without a receiver the focus value stays where it was.
        if (!SteerNetwork(step, m_overlay.m_focusValue, m_pSourceTile->Video()))
            m_overlay.m_focusValue = focusBefore;
    }
    else
    {
        m_overlay.Hover(event.GetX(), event.GetY());
    }
    Refresh();
}

void MyFullImagePanel::OnLeftDown(wxMouseEvent& event)
{
    const MyPtzOverlay::Part started = m_overlay.Press(event.GetX(), event.GetY());
    if (started != MyPtzOverlay::Part::kJoystick && started != MyPtzOverlay::Part::kZoom)
        ProcessCommandEvent(wxTheApp, MYEVT_SELECT_CAMERA, m_pSourceTile->m_source.m_address);
    SetFocus();
}

void MyFullImagePanel::ReleaseKnobs()
{
    const MyPtzOverlay::Part released = m_overlay.Release();
    Refresh();
    StopNetwork(released, m_pSourceTile->Video(), Target());
}

void MyFullImagePanel::OnLeftDClick(wxMouseEvent& event)
{
    QueueCommandEvent(wxTheApp, MYEVT_FULL_VIEW, m_pSourceTile->m_source.m_address);
    event.Skip();
}
