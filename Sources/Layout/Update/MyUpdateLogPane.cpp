#include "Layout/Update/MyUpdateLogPane.h"

#include "Layout/Update/LogPane.h"

MyUpdateLogPane::MyUpdateLogPane(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_RICH2 | wxBORDER_NONE)
{
    SetMinSize(wxSize(-1, 140));
    SetBackgroundColour(wxColour(36, 36, 36));
    SetForegroundColour(*wxWHITE);
}

void MyUpdateLogPane::AppendLog(const wxString& text)
{
    AppendLogLine(*this, text, "ERR", "TX");
}
