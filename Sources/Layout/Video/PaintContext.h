#pragma once
// The graphics context to draw a window's picture with: the DC's own when it
// has one, else one made for this paint and owned by the caller.
#include <memory>

class wxDC;
class wxGraphicsContext;

// Null when the DC offers none; owned keeps a context made here alive.
wxGraphicsContext* PaintGraphicsContext(wxDC& dc, std::unique_ptr<wxGraphicsContext>& owned);
