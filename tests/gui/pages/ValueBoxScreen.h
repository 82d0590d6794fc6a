#pragma once
// Reading a value box's text back from the screen: what the operator sees of
// it once GTK has drawn it, not what the box holds.
#include <gtest/gtest.h>
#include <wx/string.h>

#include <vector>

#include "Camera/CameraInfo.h"

class SettingRow;
class wxScrollHelper;
class wxTextCtrl;
class wxWindow;

namespace valuebox {

// Camera records that between them give every text a row can show (the
// near-limit scale follows the series, the colour rows the colour flag).
std::vector<CameraInfo> ModelVariants(const CameraInfo& record);

// The widest of the row's texts for those records, as the box's font measures it.
wxString WidestText(wxTextCtrl* box, const SettingRow& row, const std::vector<CameraInfo>& records);

// Scrolls the scrolled window (view) so that window stands inside its visible part.
void ScrollIntoView(wxScrollHelper* scrolled, wxWindow* view, wxWindow* window);

// Shows text in the box (enabled) and checks the screen: every column the text
// inks where the empty box was plain, as many as the font inks for it on its
// own, and clear pixels between it and the box's right edge.
testing::AssertionResult ShowsWhole(wxTextCtrl* box, const wxString& text);

} // namespace valuebox
