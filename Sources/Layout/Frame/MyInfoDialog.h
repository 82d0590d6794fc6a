#pragma once
// The about box: the program's name and build date in a read-only text. It has
// no button: Escape or a click on it closes it (without a window manager
// there is no other way out).
#include <wx/dialog.h>

class wxTextCtrl;

class MyInfoDialog : public wxDialog
{
public:
    // The position is not used: the box is centred on its parent.
    MyInfoDialog(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);

private:
    void OnCharHook(wxKeyEvent& event);
    void OnClick(wxMouseEvent& event);

    wxTextCtrl* m_pText;
};
