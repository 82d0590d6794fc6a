/*
 * Hands each line to the shared AppendLogLine together with the two markers that pick its colour.
 */
#include "Layout/Update/MyUpdateLogPane.h"

#include "Layout/Update/LogPane.h"
#include "Layout/Widgets/Palette.h"

// wxTE_RICH2 lets single lines carry their own colour on Windows.
MyUpdateLogPane::MyUpdateLogPane(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_RICH2 | wxBORDER_NONE)
{
    SetMinSize(wxSize(-1, 140));
    SetBackgroundColour(palette::kBackground);
    SetForegroundColour(*wxWHITE);
}

void MyUpdateLogPane::AppendLog(const wxString& text)
{
    AppendLogLine(*this, text, "ERR", "TX");
}
