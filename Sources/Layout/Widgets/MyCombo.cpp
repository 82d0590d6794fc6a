#include "Layout/Widgets/MyCombo.h"

#include <gtk/gtk.h>

namespace {
// GTK turns the wheel into a new selection before any wx handler could refuse
// it; claiming the scroll event first keeps the selection where it is.
gboolean SwallowScroll(GtkWidget*, GdkEventScroll*, gpointer)
{
    return TRUE;
}
}

MyCombo::MyCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                 const wxSize& size, const wxArrayString& choices, long style,
                 const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, pos, size, choices, style, validator, name)
{
    g_signal_connect(GetHandle(), "scroll-event", G_CALLBACK(SwallowScroll), nullptr);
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

void MyCombo::OnSize(wxSizeEvent&)
{
    Refresh();
    Update();
}
