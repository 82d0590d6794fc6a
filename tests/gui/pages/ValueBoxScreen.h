#pragma once
// Reading a value box's text back from the screen: what the operator sees of
// it once GTK has drawn it, not what the box holds.
#include <gtest/gtest.h>
#include <wx/string.h>

#include <vector>

#include "Camera/CameraInfo.h"

#include "Settings/SettingRow.h"

class wxScrollHelper;
class wxTextCtrl;
class wxWindow;

namespace valuebox {

// Camera records that between them give every text a row can show (the
// near-limit scale follows the series, the colour rows the colour flag).
std::vector<CameraInfo> ModelVariants(const CameraInfo& record);

// Which edges of a box must have clear pixels between them and the text.
enum class ClearOf
{
    RightEdge,
    BothEdges, // a padded box
};

// Shows text in the box (enabled) and checks the screen: every column the text
// inks where the empty box was plain, as many as the font inks for it on its
// own, and clear pixels between it and the box's right edge (and left edge).
testing::AssertionResult ShowsWhole(wxTextCtrl* box, const wxString& text, ClearOf clear = ClearOf::RightEdge);

// For each slider row, its widest text for the records (as its box's font
// measures it) checked with ShowsWhole in its box, the text box at row id +
// idBase + 1 inside parent, scrolled into the visible part of view first.
// Returns the texts checked.
std::vector<wxString> ExpectWidestTextsShowWhole(wxWindow* parent, int idBase, const std::vector<SettingRow>& rows,
                                                 const std::vector<CameraInfo>& records, wxScrollHelper* scrolled,
                                                 wxWindow* view, ClearOf clear = ClearOf::RightEdge);

} // namespace valuebox
