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
