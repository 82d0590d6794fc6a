#include "Layout/LogPane.h"

#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include "Common/LogLine.h"

void AppendLogLine(wxTextCtrl& pane, const wxString& text, const wxString& alertMarker,
                   const wxString& trafficMarker)
{
    const LogRgb rgb = ClassifyLogLine(text, alertMarker, trafficMarker);
    // A line appended during a camera exchange's reply wait (the event loop
    // runs there only in short yields) leaves GTK's scroll to the new end
    // drawn in the new line's strip alone: the lines above stay at the old
    // position, so the last ones show twice until the next scroll. A frozen
    // append re-lays out and redraws the whole view on thaw.
    const wxWindowUpdateLocker redrawWhole(&pane);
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
