#pragma once
// Slider rows' value boxes as wide as the texts they show. The boxes are built
// at fixed widths, and the fonts they draw with (the desktop's control font,
// or one their window was given) cut or crowd the longer texts ("Over Inf",
// "240/sec") at those widths.
//
// GUI thread only.
class wxWindow;
struct PageTable;

enum class BoxFit
{
    // Each box widened only as far as its own widest text needs.
    EachRow,
    // Every box of the page padded on both sides (a borderless box draws
    // its text flush at its left edge) and given one width: the widest any
    // row needs, never narrower than built.
    OneWidth,
};

// Sizes each slider row's value box (the text box at row id + idBase + 1
// inside parent) so that the widest text the row shows, for any camera model
// at any position of its range, fits whole in the box's font with a few
// clear pixels before its right edge. True when a box changed size: the
// caller then lays out again.
bool FitValueBoxes(wxWindow& parent, const PageTable& table, int idBase, BoxFit fit = BoxFit::EachRow);
