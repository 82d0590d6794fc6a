#include "Layout/Widgets/MyCombo.h"

#include <gtk/gtk.h>

namespace {
// GTK turns the wheel into a new selection before any wx handler could refuse
// it; claiming the scroll event first keeps the selection where it is.
gboolean SwallowScroll(GtkWidget*, GdkEventScroll*, gpointer)
{
    return TRUE;
}

GtkEntry* EntryOf(const wxComboBox& combo)
{
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(combo.GetHandle()));
    return GTK_IS_ENTRY(child) ? GTK_ENTRY(child) : nullptr;
}
}

MyCombo::MyCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                 const wxSize& size, const wxArrayString& choices, long style,
                 const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, pos, size, choices, style, validator, name)
{
    g_signal_connect(GetHandle(), "scroll-event", G_CALLBACK(SwallowScroll), nullptr);
    Bind(wxEVT_LEFT_DOWN, &MyCombo::OnLeftDown, this);
    Bind(wxEVT_SIZE, &MyCombo::OnSize, this);
}

void MyCombo::SetValue(const wxString& text)
{
    const int index = FindString(text, true);
    if (index != wxNOT_FOUND)
        SetSelection(index);
    else if (!HasFlag(wxCB_READONLY))
        ChangeValue(text);
}

void MyCombo::CentreText()
{
    if (GtkEntry* entry = EntryOf(*this))
        gtk_entry_set_alignment(entry, 0.5f);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(GetHandle()));
    for (GList* cell = cells; cell; cell = cell->next)
        g_object_set(cell->data, "xalign", 0.5f, nullptr);
    g_list_free(cells);
}

void MyCombo::OnLeftDown(wxMouseEvent& event)
{
    // Only the text reports presses here (GTK keeps the arrow's); a read-only
    // text would do nothing with it.
    if (HasFlag(wxCB_READONLY) && IsEnabled())
        Popup();
    else
        event.Skip();
}

void MyCombo::OnSize(wxSizeEvent&)
{
    Refresh();
    Update();
}
