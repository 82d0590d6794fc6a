#pragma once
// Draws the PTZ overlay (ring, bars, the knob under the mouse, the focus
// value) the same way on a tile and on the enlarged view.
#include <wx/font.h>

class MyPtzOverlay;
class wxGraphicsContext;

class MyOverlayDrawing
{
public:
    MyOverlayDrawing();

    // Nothing while the overlay is not shown.
    void Draw(wxGraphicsContext& gc, const MyPtzOverlay& overlay) const;

private:
    wxFont m_font;
};
