#pragma once
// The firmware-update dialog: the connection (a listed COM port and its baud
// rate, or the camera's own port) and the dialog's log pane.
#include <wx/dialog.h>

class MyCameraSource;
class wxChoice;
class wxTextCtrl;

class MyUpdateDlg : public wxDialog
{
public:
    // Of the arguments only the parent and the title are used.
    MyUpdateDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style, const wxString& name);

    // Once, before the dialog is shown. With a source the connection is the
    // source's port and baud rate, and the port and rate choices are disabled;
    // without one the dialog lists the machine's ports to choose from.
    void InitSerial(const MyCameraSource* source);

    // One time-stamped line in the dialog's log ("ERR" lines orange-red, "TX" lines cyan).
    void AppendLog(const wxString& text);

    wxChoice* GetPortChoice() const { return m_choicePort; }
    wxChoice* GetBaudChoice() const { return m_choiceBaudRate; }
    wxTextCtrl* GetIpText() const { return m_txtIpAddress; }
    wxTextCtrl* GetLog() const { return m_txtLog; }

    bool m_hasPortList = false;
    int m_mode = 0; // 0 RS232C, 1 RS422, 2 TFTP, 3 Web
    int m_comPort = -1;
    int m_baudRate = -1;
    wxString m_portText;
    wxString m_portSpec; // serial address of the update-mode command (COM3:82)

private:
    wxTextCtrl* m_txtIpAddress;
    wxChoice* m_choicePort;
    wxChoice* m_choiceBaudRate;
    wxTextCtrl* m_txtLog;
};
