/*
 * Builds the text of a log line and chooses its colour, either from markers in the text or from
 * the line's LogKind. It keeps no state.
 */
#include "Common/LogLine.h"

#include "Common/OutsideTextWx.h"

wxString FormatLogLine(const wxString& text, const wxDateTime& when)
{
    return when.Format("[%y-%m-%d %H:%M:%S] ") + EscapeOutsideWxText(text) + "\n";
}

LogRgb ClassifyLogLine(const wxString& text, const wxString& alertMarker, const wxString& trafficMarker)
{
    if (text.Contains(alertMarker))
        return kLogAlertRed;
    if (text.Contains(trafficMarker))
        return kLogTrafficCyan;
    return kLogPlainWhite;
}

LogRgb LogKindColour(LogKind kind)
{
    switch (kind)
    {
    case LogKind::Received:
        return kLogAlertRed;
    case LogKind::Sent:
        return kLogTrafficCyan;
    // Plain shares the final return with a value outside the enumeration, so that gets a colour
    // too.
    case LogKind::Plain:
        break;
    }
    return kLogPlainWhite;
}
