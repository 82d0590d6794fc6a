#pragma once
// The serial-connection dialog: a listed port, its baud rate and the number of
// cameras on the line. Ends with wxID_OK (5100) or wxID_CANCEL (5101); the
// caller reads the results after OK.
#include <wx/dialog.h>

class wxChoice;
class wxTextCtrl;

class MySerialPort : public wxDialog
{
public:
    MySerialPort(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size);

    // The list of ports to choose from, as EnumerateSerialPorts gives it.
    void AppendPort(const wxString& entry);

    wxChoice* GetPortChoice() const { return m_pPortChoice; }
    wxChoice* GetBaudChoice() const { return m_pBaudChoice; }
    wxTextCtrl* GetCountText() const { return m_pCountText; }

    int m_port = 0;        // -1 when no port was chosen, 0 after Cancel
    int m_baud = 0;        // 9600 or 115200, 0 after Cancel
    int m_cameraCount = 0; // 0 when not a number, and after Cancel
    wxString m_portText;   // the chosen entry as listed; empty when none

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxChoice* m_pPortChoice = nullptr;
    wxChoice* m_pBaudChoice = nullptr;
    wxTextCtrl* m_pCountText = nullptr;
};
