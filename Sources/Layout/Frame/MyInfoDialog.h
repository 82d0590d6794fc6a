#pragma once
// The about box: the program's name and build date in a read-only text.
#include <wx/dialog.h>

class wxTextCtrl;

class MyInfoDialog : public wxDialog
{
public:
    // The position is not used: the box is centred on its parent.
    MyInfoDialog(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);

private:
    wxTextCtrl* m_pText;
};
