#include "Layout/Video/MyFullImagePanel.h"

#include <memory>
#include <optional>

#include <cairo.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/region.h>

#include "Camera/CameraInfo.h"
#include "Common/Events.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/PaintContext.h"
#include "Layout/Video/PtzSteering.h"
#include "Platform/Screen/OwnScreenWindow.h"

wxBEGIN_EVENT_TABLE(MyFullImagePanel, wxPanel)
wxEND_EVENT_TABLE()

MyFullImagePanel::MyFullImagePanel(wxWindow* parent, MyImagePanel* tile, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, wxID_ANY, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"), m_pSourceTile(tile)
{
    SetBackgroundColour(*wxBLACK);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetDoubleBuffered(true);
    Bind(wxEVT_PAINT, &MyFullImagePanel::OnPaint, this);
    Bind(wxEVT_SIZE, &MyFullImagePanel::OnSize, this);
    Bind(wxEVT_LEFT_DCLICK, &MyFullImagePanel::OnLeftDClick, this);
    Bind(wxEVT_MOTION, &MyFullImagePanel::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &MyFullImagePanel::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &MyFullImagePanel::OnLeftUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &MyFullImagePanel::OnLeaveWindow, this);
    Bind(wxEVT_TIMER, &MyFullImagePanel::OnTimer, this);
    Bind(wxEVT_CHAR_HOOK, &MyFullImagePanel::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &MyFullImagePanel::OnKeyUp, this);
    Bind(wxEVT_RIGHT_DOWN, &MyFullImagePanel::OnIgnoredMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &MyFullImagePanel::OnIgnoredMouse, this);
    m_pTimer = new wxTimer(this, ID_FULL_VIEW_TIMER);
    m_pTimer->Start(kRepaintMs);
    GiveOwnScreenWindow(this);
}

MyFullImagePanel::~MyFullImagePanel()
{
    m_pTimer->Stop();
    delete m_pTimer;
}

MyPtzTarget MyFullImagePanel::Target() const
{
    return m_pSourceTile->Target();
}

void MyFullImagePanel::CalcLayout()
{
    MyTileVideo* video = m_pSourceTile->Video();
    if (!video)
        return;
    int width, height;
    {
        wxCriticalSectionLocker hold(video->FrameLock());
        width = video->Frames().ImageWidth();
        height = video->Frames().ImageHeight();
    }
    const wxSize size = GetClientSize();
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
    {
        wxCriticalSectionLocker hold(video->FrameLock());
        width = video->Frames().ImageWidth();
        height = video->Frames().ImageHeight();
    }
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
    FollowImageSize();
    Refresh(false);
    Update();
}

void MyFullImagePanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Black where the picture does not go: it covers its own rectangle.
    wxRegion black(GetClientRect());
    const TileRect& r = m_overlay.m_layout.m_videoRect;
    bool covered = false;
    if (MyTileVideo* video = m_pSourceTile->Video(); video && m_imageWidth > 0 && r.width > 0 && r.height > 0)
    {
        wxCriticalSectionLocker hold(video->FrameLock());
        covered = video->Frames().IsReady() && video->Frames().PictureWidth() > 0;
    }
    if (covered)
        black.Subtract(wxRect(r.x, r.y, r.width, r.height));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    for (wxRegionIterator it(black); it; ++it)
        dc.DrawRectangle(it.GetRect());
    Render(dc);
}

void MyFullImagePanel::Render(wxDC& dc)
{
    MyTileVideo* video = m_pSourceTile->Video();
    if (!video || m_imageWidth == 0)
        return;
    PaintWithFrames(dc, *video, [&](wxGraphicsContext& gc) {
        if (m_surface.Paint(static_cast<cairo_t*>(gc.GetNativeContext()), video->Frames(), video->FrameSequence(),
                            m_overlay.m_layout.m_videoRect))
            ++m_shownFrames;
        m_drawing.Draw(gc, m_overlay);
    });
}

void MyFullImagePanel::OnMotion(wxMouseEvent& event)
{
    m_overlay.m_bOverlay = true;
    if (event.ButtonIsDown(wxMOUSE_BTN_ANY))
    {
        const MyPtzOverlay::Step step = m_overlay.Drag(event.GetX(), event.GetY());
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
        QueueCommandEvent(wxTheApp, MYEVT_SELECT_CAMERA, m_pSourceTile->m_source.m_address);
    SetFocus();
}

void MyFullImagePanel::ReleaseKnobs()
{
    const MyPtzOverlay::Part released = m_overlay.Release();
    Refresh();
    StopNetwork(released, m_pSourceTile->Video(), Target());
}

void MyFullImagePanel::OnLeftUp(wxMouseEvent&)
{
    ReleaseKnobs();
}

void MyFullImagePanel::OnLeaveWindow(wxMouseEvent&)
{
    ReleaseKnobs();
    m_overlay.m_bOverlay = false;
}

void MyFullImagePanel::OnLeftDClick(wxMouseEvent& event)
{
    QueueCommandEvent(wxTheApp, MYEVT_FULL_VIEW, m_pSourceTile->m_source.m_address);
    event.Skip();
}

void MyFullImagePanel::OnKeyDown(wxKeyEvent& event)
{
    m_keys.KeyDown(event.GetKeyCode(), event.ControlDown(), Target());
}

void MyFullImagePanel::OnKeyUp(wxKeyEvent&)
{
    m_keys.KeyUp(Target());
}

void MyFullImagePanel::OnIgnoredMouse(wxMouseEvent&) {}
