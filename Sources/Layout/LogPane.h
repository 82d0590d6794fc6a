#pragma once
// Appending time-stamped, coloured lines to a log pane (colour log, update log).
#include <wx/string.h>

class wxTextCtrl;

// Appends "[%y-%m-%d %H:%M:%S] " + text + "\n" at the end in the colour the
// markers pick (alert marker orange-red, else traffic marker cyan, else white).
void AppendLogLine(wxTextCtrl& pane, const wxString& text, const wxString& alertMarker,
                   const wxString& trafficMarker);
