#pragma once
// Appending time-stamped, coloured lines to the update dialog's log pane.
#include <wx/string.h>

class wxTextCtrl;

// Appends "[%y-%m-%d %H:%M:%S] " + text + "\n" at the end in the colour the
// markers pick (alert marker orange-red, else traffic marker cyan, else white).
void AppendLogLine(wxTextCtrl& pane, const wxString& text, const wxString& alertMarker,
                   const wxString& trafficMarker);
