/*
 * Shows a fixed text in a modal box that closes on Escape with wxID_CANCEL or on a click with
 * wxID_OK. The text control fills the box up to a small border, so the box handles clicks on both.
 */
#include "Layout/Frame/MyInfoDialog.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {
// The build date is part of the release, not of the day it was compiled.
const char* const kAboutText = "VELDRAN Manager Version 1.0\n"
                               "[Build date: 2022-04-18 15:38:00]";
}

MyInfoDialog::MyInfoDialog(wxWindow* parent, const wxString& title, const wxPoint&, const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    m_pText = new wxTextCtrl(this, wxID_ANY, kAboutText, wxDefaultPosition, wxSize(500, 300),
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_PROCESS_TAB | wxWANTS_CHARS,
                             wxDefaultValidator, "text");
    sizer->Add(m_pText, 1, wxEXPAND | wxALL, 5);

    // The hook sees a key before the focused text control does, so Escape works wherever the focus
    // is.
    Bind(wxEVT_CHAR_HOOK, &MyInfoDialog::OnCharHook, this);
    Bind(wxEVT_LEFT_UP, &MyInfoDialog::OnClick, this);
    // Mouse events do not travel up to the parent window, so the text needs its own binding.
    m_pText->Bind(wxEVT_LEFT_UP, &MyInfoDialog::OnClick, this);

    SetName("MyInfoDialog");
    SetSize(500, 300);
    Fit();
    CentreOnParent();
}

void MyInfoDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        EndModal(wxID_CANCEL);
    else
        event.Skip();
}

void MyInfoDialog::OnClick(wxMouseEvent& event)
{
    event.Skip();
    // EndModal is valid only while the box runs modally.
    if (IsModal())
        EndModal(wxID_OK);
}
