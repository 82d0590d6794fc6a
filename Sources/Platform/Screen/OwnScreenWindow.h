#pragma once
// Gives a window a display-server window of its own, kept across the
// toolkit's re-creations of it. The toolkit otherwise draws every child into
// its top-level window, so a repaint of one child runs the paint of each
// window above it (clipped, but each with its own paint context); for a
// picture redrawn hundreds of times a second that cost more than the picture.
//
// Such a window stacks above its siblings: only for a window nothing overlaps.
// GUI thread only.
class wxWindow;

void GiveOwnScreenWindow(wxWindow* window);
