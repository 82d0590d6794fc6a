/*
 * Paints the state of a MyPtzOverlay onto a graphics context without changing that state. The
 * layout supplies the positions and sizes, the hover flags choose which knob appears, and the
 * order of drawing decides what lies on top. While the joystick is hovered only its knob and the
 * ring are drawn; otherwise the ring and both bars appear, with at most one bar knob.
 */
#include "Layout/Video/MyOverlayDrawing.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "Layout/Video/MyPtzOverlay.h"
#include "Layout/Widgets/Palette.h"

MyOverlayDrawing::MyOverlayDrawing()
    : m_font(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial Narrow")
{
}

void MyOverlayDrawing::Draw(wxGraphicsContext& gc, const MyPtzOverlay& overlay) const
{
    if (!overlay.m_bOverlay)
        return;
    const MyTileLayout& l = overlay.m_layout;
    const wxBrush knobBrush(palette::kOverlayKnob);
    const wxPen knobPen(palette::kOverlayKnobRim, 4);
    const wxPen linePen(palette::kOverlayLine, 6);
    const double r = l.m_ringRadius;

    if (overlay.m_bJoyHover)
    {
        // The knob's diameter is r, half the ring's: r = 40 gives a 40 pixel knob in an 80 pixel
        // ring.
        gc.SetBrush(knobBrush);
        gc.SetPen(knobPen);
        gc.DrawEllipse(l.m_joyKnob.x - r / 2, l.m_joyKnob.y - r / 2, r, r);
    }
    // Without the transparent brush the ring would be filled and cover the knob just drawn.
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.SetPen(linePen);
    gc.DrawEllipse(l.m_ringCenter.x - r, l.m_ringCenter.y - r, 2 * r, 2 * r);
    if (overlay.m_bJoyHover)
        return;

    const TileRect& zoom = l.m_zoomBar;
    const TileRect& focus = l.m_focusBar;
    // Half of a bar's thin side as corner radius makes its ends fully round.
    gc.DrawRoundedRectangle(zoom.x, zoom.y, zoom.width, zoom.height, zoom.width / 2.0);
    gc.DrawRoundedRectangle(focus.x, focus.y, focus.width, focus.height, focus.height / 2.0);
    if (overlay.m_bZoomHover)
    {
        const double d = l.m_zoomKnobSize;
        gc.SetBrush(knobBrush);
        gc.SetPen(knobPen);
        gc.DrawEllipse(l.m_zoomKnob.x - d / 2, l.m_zoomKnob.y - d / 2, d, d);
    }
    else if (overlay.m_bFocusHover)
    {
        const double d = l.m_focusKnobSize;
        gc.SetBrush(knobBrush);
        gc.SetPen(knobPen);
        gc.DrawEllipse(l.m_focusKnob.x - d / 2, l.m_focusKnob.y - d / 2, d, d);
        gc.SetFont(m_font, *wxWHITE);
        gc.DrawText(wxString::Format("%2.2f", overlay.m_focusValue), focus.x, focus.y + focus.height + 4);
        gc.SetFont(m_font, palette::kPaleGrey);
        gc.DrawText("N", focus.x - 36, focus.y);
        gc.DrawText("F", focus.x + focus.width + 24, focus.y);
    }
}
