#pragma once
// A combo box that ignores the mouse wheel, so scrolling over a page never
// changes a setting by accident. Its wxEVT_COMBOBOX comes only from the operator
// picking an item. A read-only one opens its list at a click on its text as at
// a click on its arrow.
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

    // Shows the text, and the items of the list, centred. The text is centred
    // in the part left of the arrow, not in the whole box.
    void CentreText();

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
};
