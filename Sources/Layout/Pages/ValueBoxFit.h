#pragma once
// Slider rows' value boxes as wide as the texts they show. The boxes are built
// at fixed widths, and the fonts they draw with (the desktop's control font,
// or one their window was given) cut or crowd the longer texts ("Over Inf",
// "240/sec") at those widths.
//
// GUI thread only.
class wxWindow;
struct PageTable;

// Widens each slider row's value box (the text box at row id + idBase + 1
// inside parent) in which the widest text the row shows, for any camera model
// at any position of its range, would not fit whole in the box's font with a
// few clear pixels before its right edge; the other boxes keep
// their width. True when a box was widened: the caller then lays out again.
bool FitValueBoxes(wxWindow& parent, const PageTable& table, int idBase);
