#pragma once
// Formatting shared by the colour log and the firmware-update log (no window code).
#include <wx/datetime.h>
#include <wx/string.h>

// "[%y-%m-%d %H:%M:%S] " + text + "\n", in local time: one line whatever the
// text holds (its control characters escaped as Common/OutsideText.h says).
wxString FormatLogLine(const wxString& text, const wxDateTime& when);

struct LogRgb
{
    unsigned char r, g, b;
    bool operator==(const LogRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

constexpr LogRgb kLogAlertRed{255, 69, 0};
constexpr LogRgb kLogTrafficCyan{0, 255, 255};
constexpr LogRgb kLogPlainWhite{255, 255, 255};

// A text containing the alert marker anywhere is orange-red; otherwise one
// containing the traffic marker is cyan; otherwise white.
LogRgb ClassifyLogLine(const wxString& text, const wxString& alertMarker, const wxString& trafficMarker);
