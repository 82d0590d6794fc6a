#include "Layout/Update/LogPane.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "Common/LogLine.h"

namespace
{
// A line appended while an exchange waits for its reply (the loop runs there
// only in short yields) can leave GTK's scroll to the new end drawn in part:
// lines of the old position stay on screen beside the new ones. A queued draw
// of the text view itself drops its cache of drawn lines, so the next frame
// draws the visible part whole; many lines queued before that frame cost one
// draw.
void RedrawVisiblePart(wxTextCtrl& pane)
{
#ifdef __WXGTK__
    GtkWidget* outer = pane.GetHandle();
    if (GtkWidget* view = GTK_IS_BIN(outer) ? gtk_bin_get_child(GTK_BIN(outer)) : nullptr)
        gtk_widget_queue_draw(view);
#else
    pane.Refresh();
#endif
}
} // namespace

void AppendLogLine(wxTextCtrl& pane, const wxString& text, const wxString& alertMarker,
                   const wxString& trafficMarker)
{
    const LogRgb rgb = ClassifyLogLine(text, alertMarker, trafficMarker);
    pane.SetDefaultStyle(wxTextAttr(wxColour(rgb.r, rgb.g, rgb.b)));
    pane.AppendText(FormatLogLine(text, wxDateTime::Now()));
    RedrawVisiblePart(pane);
}
