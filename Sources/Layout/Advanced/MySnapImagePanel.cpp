#include "Layout/Advanced/MySnapImagePanel.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <gtk/gtk.h>

#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/PaintContext.h"

MySnapImagePanel::MySnapImagePanel(wxWindow* parent, const wxString& title, const wxPoint&, const wxSize&,
                                   const wxString& name)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP, name)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MySnapImagePanel::OnPaint, this);
    Bind(wxEVT_SIZE, &MySnapImagePanel::OnSize, this);
    Bind(wxEVT_MOTION, &MySnapImagePanel::OnMouseMove, this);
    for (const wxEventTypeTag<wxMouseEvent>& down : {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN, wxEVT_AUX1_DOWN, wxEVT_AUX2_DOWN})
        Bind(down, &MySnapImagePanel::OnButtonDown, this);
    for (const wxEventTypeTag<wxMouseEvent>& up : {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP, wxEVT_AUX1_UP, wxEVT_AUX2_UP})
        Bind(up, &MySnapImagePanel::OnButtonUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &MySnapImagePanel::OnCaptureLost, this);
}

void MySnapImagePanel::SetPicture(MyImagePanel* tile)
{
    m_pTile = tile;
    m_surface.Reset();
    Refresh();
}

void MySnapImagePanel::PlaceAt(const wxPoint& position)
{
    m_position = position;
    Move(position);
}

bool MySnapImagePanel::Show(bool show)
{
    const bool changed = wxFrame::Show(show);
    // GTK maps a frame that was hidden after a drag where the drag left it,
    // whatever it was moved to meanwhile (and the toolkit, which believes the
    // move done, repeats none): place it again once it is mapped.
    if (show && changed)
        gtk_window_move(GTK_WINDOW(GetHandle()), m_position.x, m_position.y);
    return changed;
}

void MySnapImagePanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    MyTileVideo* video = m_pTile ? m_pTile->Video() : nullptr;
    if (!video)
        return;
    const wxSize size = GetClientSize();
    TileRect rect;
    rect.width = size.x;
    rect.height = size.y;
    PaintWithFrames(dc, *video, [&](wxGraphicsContext& gc) {
        m_surface.Paint(static_cast<cairo_t*>(gc.GetNativeContext()), video->Frames(), video->FrameSequence(), rect);
    });
}

void MySnapImagePanel::OnSize(wxSizeEvent& event)
{
    Refresh();
    event.Skip();
}

void MySnapImagePanel::OnButtonDown(wxMouseEvent& event)
{
    // Any button starts a drag, so each drag moves from where it began.
    m_anchor = wxGetMousePosition();
    if (!HasCapture())
        CaptureMouse();
    event.Skip();
}

void MySnapImagePanel::OnButtonUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    event.Skip();
}

void MySnapImagePanel::OnCaptureLost(wxMouseCaptureLostEvent&)
{
}

void MySnapImagePanel::OnMouseMove(wxMouseEvent& event)
{
    if (!event.Dragging())
        return;
    const wxPoint mouse = wxGetMousePosition();
    PlaceAt(m_position + (mouse - m_anchor));
    m_anchor = mouse;
}
