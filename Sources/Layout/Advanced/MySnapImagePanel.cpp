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
    Bind(wxEVT_LEFT_DOWN, &MySnapImagePanel::OnLeftDown, this);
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

void MySnapImagePanel::OnLeftDown(wxMouseEvent& event)
{
    // Only a left press sets where a drag moves from: a drag with another
    // button goes on from the last left press.
    m_anchor = wxGetMousePosition();
    event.Skip();
}

void MySnapImagePanel::OnMouseMove(wxMouseEvent& event)
{
    if (!event.Dragging())
        return;
    const wxPoint mouse = wxGetMousePosition();
    PlaceAt(m_position + (mouse - m_anchor));
    m_anchor = mouse;
}
