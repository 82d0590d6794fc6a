#pragma once
// A combo box that ignores the mouse wheel, so scrolling over a page never
// changes a setting by accident. Its wxEVT_COMBOBOX comes only from the operator
// picking an item.
#include <wx/combobox.h>

class MyCombo : public wxComboBox
{
public:
    MyCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
            const wxSize& size, const wxArrayString& choices, long style,
            const wxValidator& validator = wxDefaultValidator, const wxString& name = "comboBox");

    // Selects the item with that text and raises no event. A text that is no
    // item leaves a read-only combo as it is; an editable one shows the text.
    void SetValue(const wxString& text) override;

private:
    void OnSize(wxSizeEvent& event);
};
