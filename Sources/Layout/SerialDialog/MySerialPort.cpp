/*
 * Builds the dialog's three labelled rows and its two buttons, and turns what the operator entered
 * into plain fields when a button is pressed. The owner fills the port list through AppendPort
 * before showing the dialog. OnOK and OnCancel write the result fields and then let wxDialog close
 * the window, so the numbers are meaningful only after it has ended.
 */
#include "Layout/SerialDialog/MySerialPort.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Common/Log.h"
#include "Layout/Widgets/Palette.h"
#include "Platform/SerialPorts/PortEntry.h"

MySerialPort::MySerialPort(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size)
    : wxDialog(parent, id, title, pos, size, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    SetBackgroundColour(palette::kBackground);
    SetForegroundColour(*wxWHITE);
    // The font is set before the sizes below are worked out, because dialog units are converted by
    // the font of the window.
    wxFont font(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_MEDIUM, false, "Montserrat");
    SetFont(font);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxSize labelSize(ConvertDialogToPixels(wxSize(40, -1)).x, -1);
    const wxSize fieldSize(ConvertDialogToPixels(wxSize(64, -1)).x, -1);
    const wxSize buttonSize(ConvertDialogToPixels(wxSize(30, -1)).x, -1);
    // Called once for each field after its creation; the order of the calls is the order of the
    // rows from top to bottom.
    auto row = [&](const wxString& label, wxWindow* field) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* text = new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, labelSize, 0, "staticText");
        text->SetFont(font);
        // At least the usual width, and never less than the text needs.
        const int needed = text->GetTextExtent(label).x;
        // If the usual width is 70 pixels and the text needs 90, this row's label becomes 90 wide,
        // and the other rows keep theirs.
        if (needed > labelSize.x)
        {
            text->SetMinSize(wxSize(needed, -1));
            text->SetSize(wxSize(needed, -1));
        }
        text->SetForegroundColour(*wxWHITE);
        field->SetFont(font);
        line->Add(text, 0, wxALL, 5);
        line->Add(field, 0, wxALL, 5);
        sizer->Add(line, 0, wxALL, 5);
    };

    m_pPortChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, fieldSize, 0, nullptr, 0,
                                 wxDefaultValidator, "choice");
    row("Port", m_pPortChoice);
    const wxString rates[] = {"9600", "115200"};
    m_pBaudChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, fieldSize, 2, rates, 0,
                                 wxDefaultValidator, "choice");
    // The baud rate starts at 9600, so it has a value even if untouched. The port has no such
    // default: without a choice its text is empty.
    m_pBaudChoice->SetSelection(0);
    row("Baud rate", m_pBaudChoice);
    m_pCountText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, fieldSize, 0,
                                  wxDefaultValidator, "text");
    row("Num. Camera", m_pCountText);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, buttonSize, 0, wxDefaultValidator, "button");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, buttonSize, 0,
                                wxDefaultValidator, "button");
    ok->SetFont(font);
    cancel->SetFont(font);
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(cancel, 0, wxALL, 5);
    sizer->Add(buttons, 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    ok->Bind(wxEVT_BUTTON, &MySerialPort::OnOK, this);
    cancel->Bind(wxEVT_BUTTON, &MySerialPort::OnCancel, this);

    SetSizer(sizer);
    SetName("MyCommDlg");
    SetSize(ConvertDialogToPixels(wxSize(500, 300)));
    Fit();
    CentreOnParent();
}

void MySerialPort::AppendPort(const wxString& entry)
{
    m_pPortChoice->Append(entry);
}

// Bad input is logged but does not hold the dialog open, so the caller has to check the port and
// the camera count itself.
void MySerialPort::OnOK(wxCommandEvent& event)
{
    m_portText = m_pPortChoice->GetStringSelection();
    m_port = PortNumberOfEntry(m_portText);
    if (m_port < 0)
        PostLogMessage("Invalid port number.");
    m_baud = LeadingNumber(m_pBaudChoice->GetStringSelection());
    m_cameraCount = WholeNumber(m_pCountText->GetValue());
    // More than 15 is cut down, with its own line, when the cameras are added.
    if (m_cameraCount < 1)
        PostLogMessage("Num. Camera takes a whole number of cameras on the line, 1 to 15.");
    // Skipping passes the click on to wxDialog, which ends the dialog with the button's id.
    event.Skip();
}

void MySerialPort::OnCancel(wxCommandEvent& event)
{
    m_port = 0;
    m_baud = 0;
    m_cameraCount = 0;
    event.Skip();
}
