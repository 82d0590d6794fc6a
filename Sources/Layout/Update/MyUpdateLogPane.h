#pragma once
// The update dialog's own log: one time-stamped line per message, lines
// containing "ERR" orange-red, else lines containing "TX" cyan, else white,
// on the dark background. The transfers write into it through UpdateLog.
#include <wx/textctrl.h>

#include "Update/UpdateLog.h"

class MyUpdateLogPane : public wxTextCtrl, public UpdateLog
{
public:
    explicit MyUpdateLogPane(wxWindow* parent, wxWindowID id = wxID_ANY);

    // "[%y-%m-%d %H:%M:%S] " + text + "\n", appended in the line's colour.
    void AppendLog(const wxString& text) override;
};
