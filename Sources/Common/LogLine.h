#pragma once
// Formatting shared by the colour log and the firmware-update log (no window code).
#include <wx/datetime.h>
#include <wx/string.h>

#include "Common/LogMessage.h"
#include "Common/LogRgb.h"

// "[%y-%m-%d %H:%M:%S] " + text + "\n", in local time: one line whatever the
// text holds (its control characters escaped as Common/OutsideText.h says).
wxString FormatLogLine(const wxString& text, const wxDateTime& when);

// A text containing the alert marker anywhere is orange-red; otherwise one
// containing the traffic marker is cyan; otherwise white.
LogRgb ClassifyLogLine(const wxString& text, const wxString& alertMarker, const wxString& trafficMarker);

// Received traffic is orange-red, sent traffic cyan, every other line white.
LogRgb LogKindColour(LogKind kind);
