/*
 * Routes the handler for paint events and the base class's own calls of the virtual DrawSash to
 * one filled rectangle, and repaints the whole splitter once the sash has moved.
 */
#include "Layout/Frame/SolidSashSplitter.h"

#include <wx/dcclient.h>

#include "Layout/Widgets/Palette.h"

SolidSashSplitter::SolidSashSplitter(wxWindow* parent, long style, const wxString& name)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style | wxSP_LIVE_UPDATE, name)
{
    Bind(wxEVT_PAINT, &SolidSashSplitter::OnPaint, this);
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &SolidSashSplitter::OnSashMoved, this);
}

void SolidSashSplitter::DrawSash(wxDC& dc)
{
    if (!IsSplit())
        return;
    dc.SetBrush(wxBrush(palette::kSash));
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxSize size = GetClientSize();
    const int sash = GetSashPosition();
    // A vertical split at 200 with a sash 6 wide fills x from 200 to 205 over the full height.
    if (GetSplitMode() == wxSPLIT_VERTICAL)
        dc.DrawRectangle(sash, 0, GetSashSize(), size.y);
    else
        dc.DrawRectangle(0, sash, size.x, GetSashSize());
}

void SolidSashSplitter::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.Clear();
    DrawSash(dc);
}

void SolidSashSplitter::OnSashMoved(wxSplitterEvent&)
{
    Refresh(true);
}
