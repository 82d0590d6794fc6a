#pragma once
// The bitmap buttons of the caption bar and the tool bar: the images
// "<image>-normal.png", "<image>-hover.png" and "<image>-pressed.png", the size
// of the normal one, no border, on the bar's colour.
#include <wx/string.h>

class wxBitmapButton;
class wxBitmapToggleButton;
class wxColour;
class wxWindow;

// Window name "button".
wxBitmapButton* CreateBarButton(wxWindow* bar, const wxString& image, const wxColour& background);
// Window name "check".
wxBitmapToggleButton* CreateBarToggle(wxWindow* bar, const wxString& image, const wxColour& background);
