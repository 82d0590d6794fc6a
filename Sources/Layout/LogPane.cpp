#include "Layout/LogPane.h"

#include <wx/textctrl.h>

#include "Common/LogLine.h"

void AppendLogLine(wxTextCtrl& pane, const wxString& text, const wxString& alertMarker,
                   const wxString& trafficMarker)
{
    const LogRgb rgb = ClassifyLogLine(text, alertMarker, trafficMarker);
    pane.SetDefaultStyle(wxTextAttr(wxColour(rgb.r, rgb.g, rgb.b)));
    pane.AppendText(FormatLogLine(text, wxDateTime::Now()));
}

void TrimLogPane(wxTextCtrl& pane, int maxLines)
{
    // Every line ends with a line feed: the empty last line does not count.
    const int lines = pane.GetNumberOfLines() - 1;
    if (lines <= maxLines + maxLines / 10)
        return;
    pane.Remove(0, pane.XYToPosition(0, lines - maxLines));
}
