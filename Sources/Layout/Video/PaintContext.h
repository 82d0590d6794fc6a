#pragma once
// The graphics context to draw a window's picture with: the DC's own when it
// has one, else one made for this paint and owned by the caller; and a
// tile's frames held for the paint.
#include <functional>
#include <memory>

class MyTileVideo;
class wxDC;
class wxGraphicsContext;

// Null when the DC offers none; owned keeps a context made here alive.
wxGraphicsContext* PaintGraphicsContext(wxDC& dc, std::unique_ptr<wxGraphicsContext>& owned);

// Runs paint with the DC's graphics context while video's frames are locked
// and hold an image; nothing without a context or an image.
void PaintWithFrames(wxDC& dc, MyTileVideo& video, const std::function<void(wxGraphicsContext& gc)>& paint);
