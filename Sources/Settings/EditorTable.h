#pragma once
// The rows of an advanced-mode column's settings editor: every PICTURE row,
// ADVANCED's PRESET SPEED and COLOR's fourteen sliders, taken from the page
// tables, with the editor's rules. Buttons, combo boxes and colour sliders
// count a reply of another type as done and put back only their own control
// after a refusal; the other sliders need a value reply and refresh their
// section either way. Exposure sliders read back only the values the camera
// moves with them, an exposure mode choice only re-enables its rows, and the
// white-balance section is left alone for a mode it does not know. Nothing
// waits, nothing re-reads a block, no label takes a click.
#include "Settings/PageTable.h"
#include "Settings/PicturePage.h"

namespace editor
{
// The PICTURE sections first, with the page's numbers.
enum Section
{
    COLOR = picture::SECTION_COUNT,
    MOTION,
    SECTION_COUNT,
};

// The labels of every row, page ids (label = control id - 1), in screen order.
std::vector<int> LabelIds();
} // namespace editor

PageTable MakeEditorTable();
