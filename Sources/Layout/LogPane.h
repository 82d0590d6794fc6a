#pragma once
// Appending time-stamped, coloured lines to a log pane (colour log, update log).
#include <wx/string.h>

class wxTextCtrl;

// The colour log keeps its newest lines only: a day's traffic would otherwise
// grow it without bound and slow every append down.
constexpr int kColourLogMaxLines = 5000;

// Appends "[%y-%m-%d %H:%M:%S] " + text + "\n" at the end in the colour the
// markers pick (alert marker orange-red, else traffic marker cyan, else white).
void AppendLogLine(wxTextCtrl& pane, const wxString& text, const wxString& alertMarker,
                   const wxString& trafficMarker);

// Once the pane holds a tenth more than maxLines lines, removes the oldest
// down to maxLines (in steps, so the removal's cost is spread over many lines).
void TrimLogPane(wxTextCtrl& pane, int maxLines);
