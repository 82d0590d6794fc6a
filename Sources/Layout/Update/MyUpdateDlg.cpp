#include "Layout/Update/MyUpdateDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Discovery/MyCameraSource.h"
#include "Layout/LogPane.h"
#include "Platform/SerialPorts/SerialPortList.h"

MyUpdateDlg::MyUpdateDlg(wxWindow* parent, wxWindowID, const wxString& title, const wxPoint&, const wxSize&,
                         long, const wxString&)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "MyUpdateDlg")
{
    SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_MEDIUM, false, "Montserrat"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* info = new wxBoxSizer(wxHORIZONTAL);
    m_txtIpAddress = new wxTextCtrl(this, wxID_ANY);
    m_choicePort = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(ConvertDialogToPixels(wxSize(40, -1)).x, -1));
    const wxString rates[] = {"9600", "115200"};
    m_choiceBaudRate = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, rates);
    info->Add(new wxStaticText(this, wxID_ANY, _("IP")), 0, wxALL, 5);
    info->Add(m_txtIpAddress, 1, wxALL | wxEXPAND, 5);
    info->Add(new wxStaticText(this, wxID_ANY, _("Port")), 0, wxALL, 5);
    info->Add(m_choicePort, 0, wxALL | wxEXPAND, 5);
    info->Add(new wxStaticText(this, wxID_ANY, _("Baudrate")), 0, wxALL, 5);
    info->Add(m_choiceBaudRate, 0, wxALL, 5);
    sizer->Add(info, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    m_txtLog = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                              ConvertDialogToPixels(wxSize(250, 100)), wxTE_MULTILINE | wxTE_RICH | wxTE_READONLY);
    sizer->Add(m_txtLog, 1, wxALL | wxEXPAND, 5);
    sizer->Add(new wxButton(this, wxID_CANCEL, _("Close")), 0, wxALL | wxALIGN_RIGHT, 5);
    SetSizer(sizer);
    SetMinClientSize(wxSize(500, 300));
    Fit();
    CentreOnParent();
}

void MyUpdateDlg::InitSerial(const MyCameraSource* source)
{
    if (source)
    {
        m_portSpec = source->m_address;
        m_comPort = source->m_comPort;
        m_baudRate = source->m_baudRate;
        m_hasPortList = false;
    }
    else
    {
        m_hasPortList = true;
        wxArrayString ports;
        EnumerateSerialPorts(ports);
        for (const wxString& port : ports)
            m_choicePort->Append(port);
        if (!ports.empty())
            m_choicePort->SetSelection(0);
        m_choiceBaudRate->SetSelection(0);
    }
    m_mode = 0;
    AppendLog("RS232C selected.");
    m_txtIpAddress->SetEditable(false);
    m_choicePort->Enable(m_hasPortList);
    m_choiceBaudRate->Enable(m_hasPortList);
}

void MyUpdateDlg::AppendLog(const wxString& text)
{
    AppendLogLine(*m_txtLog, text, "ERR", "TX");
}
