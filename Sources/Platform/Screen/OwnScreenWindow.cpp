/*
 * Makes GDK back a widget with a native window, now if it is realized and again at each later
 * realize.
 */
#include "Platform/Screen/OwnScreenWindow.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

void MakeNative(GtkWidget* widget, gpointer)
{
    if (GdkWindow* window = gtk_widget_get_window(widget))
        gdk_window_ensure_native(window);
}

} // namespace

void GiveOwnScreenWindow(wxWindow* window)
{
    // m_wxwindow, the inner drawing area, is preferred where the window has one.
    GtkWidget* widget = window->m_wxwindow ? window->m_wxwindow : window->m_widget;
    if (!widget)
        return;
    g_signal_connect_after(widget, "realize", G_CALLBACK(MakeNative), nullptr);
    if (gtk_widget_get_realized(widget))
        MakeNative(widget, nullptr);
}
