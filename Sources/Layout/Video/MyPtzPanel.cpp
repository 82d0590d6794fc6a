/*
 * Gives both kinds of PTZ window their shared event handling. Painting fills the area around the
 * picture with black and then leaves the rest to the derived Render, which can use PaintPicture
 * for the frame. Keys go to m_keys and button releases to the derived ReleaseKnobs. Stops for keys
 * go through StopTarget, so a window without a camera still clears its latches but sends nothing.
 */
#include "Layout/Video/MyPtzPanel.h"

#include <cairo.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/region.h>

#include "Layout/Video/MyTileVideo.h"
#include "Platform/Screen/OwnScreenWindow.h"

MyPtzPanel::MyPtzPanel(wxWindow* parent, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, wxID_ANY, pos, size, style, "panel")
{
    SetBackgroundColour(*wxBLACK);
    // With this style the system does not erase the background, so OnPaint has to fill what the
    // picture leaves open.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetDoubleBuffered(true);
    // Bind only stores the handlers, so naming pure virtual ones here is fine: the derived
    // versions run when events arrive.
    Bind(wxEVT_PAINT, &MyPtzPanel::OnPaint, this);
    Bind(wxEVT_SIZE, &MyPtzPanel::OnSize, this);
    Bind(wxEVT_LEFT_DCLICK, &MyPtzPanel::OnLeftDClick, this);
    Bind(wxEVT_MOTION, &MyPtzPanel::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &MyPtzPanel::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &MyPtzPanel::OnLeftUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &MyPtzPanel::OnLeaveWindow, this);
    // The char hook: the window keeps every key.
    Bind(wxEVT_CHAR_HOOK, &MyPtzPanel::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &MyPtzPanel::OnKeyUp, this);
    Bind(wxEVT_KILL_FOCUS, &MyPtzPanel::OnKillFocus, this);
    Bind(wxEVT_RIGHT_DOWN, &MyPtzPanel::OnIgnoredMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &MyPtzPanel::OnIgnoredMouse, this);
    GiveOwnScreenWindow(this);
}

void MyPtzPanel::PaintPicture(wxGraphicsContext& gc, MyTileVideo& video)
{
    // Paint returns true only for a fresh picture, so repaints of the same one are not counted.
    if (m_surface.Paint(static_cast<cairo_t*>(gc.GetNativeContext()), video.Frames(), video.FrameSequence(),
                        m_overlay.m_layout.m_videoRect))
        ++m_shownFrames;
}

bool MyPtzPanel::PictureCoversItsRect()
{
    MyTileVideo* video = CoveringVideo();
    const TileRect& rect = m_overlay.m_layout.m_videoRect;
    if (!video || rect.width <= 0 || rect.height <= 0)
        return false;
    // Held across both reads, so they describe the same state of the frame store.
    wxCriticalSectionLocker hold(video->FrameLock());
    return video->Frames().IsReady() && video->Frames().PictureWidth() > 0;
}

void MyPtzPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Black where the picture does not go: it covers its own rectangle.
    wxRegion black(GetClientRect());
    if (PictureCoversItsRect())
    {
        const TileRect& r = m_overlay.m_layout.m_videoRect;
        // An 800 x 600 window with a picture of 800 x 450 at y 75 leaves two strips, each 75
        // pixels high, to fill.
        black.Subtract(wxRect(r.x, r.y, r.width, r.height));
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    for (wxRegionIterator it(black); it; ++it)
        dc.DrawRectangle(it.GetRect());
    if (ShowsCamera())
        Render(dc);
}

void MyPtzPanel::OnLeftUp(wxMouseEvent&)
{
    ReleaseKnobs();
}

void MyPtzPanel::OnLeaveWindow(wxMouseEvent&)
{
    ReleaseKnobs();
    m_overlay.m_bOverlay = false;
}

void MyPtzPanel::OnKeyDown(wxKeyEvent& event)
{
    m_keys.KeyDown(event.GetKeyCode(), event.ControlDown(), Target());
}

MyPtzTarget MyPtzPanel::StopTarget() const
{
    // A target with a null control has no record, so its CanSend is false.
    return ShowsCamera() ? Target() : MyPtzTarget(nullptr, wxString());
}

void MyPtzPanel::OnKeyUp(wxKeyEvent&)
{
    m_keys.KeyUp(StopTarget());
}

void MyPtzPanel::ReleaseHeld()
{
    ReleaseKnobs();
    m_keys.Release(StopTarget());
}

void MyPtzPanel::OnKillFocus(wxFocusEvent& event)
{
    m_keys.Release(StopTarget());
    // Focus events must be skipped so that wxWidgets can do its own focus handling.
    event.Skip();
}

// Not skipped, so the default handling does not run either.
void MyPtzPanel::OnIgnoredMouse(wxMouseEvent&) {}
