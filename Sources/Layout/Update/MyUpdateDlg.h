#pragma once
// The firmware-update dialog. The operator picks the connection (RS232C or
// RS422 on a COM port, or Web), the firmware file, and presses Update
// ("Request" in Web mode): the dialog switches the device into its update
// loader, waits for it to restart and runs the mode's transfer. A TFTP mode
// (id ID_UPDATE_TFTP) is handled in full but no control offers it.
//
// Opened for a camera source, the connection is that camera's port and baud
// rate; opened without one, the dialog lists the machine's ports. Mode
// messages, the transfers' progress and why an update failed go to the
// dialog's own log; the steps and failures of the update-mode command and the
// transfers, and the dialog's refusals, to the colour log.
//
// The dialog is working from Update until the run ends, and in Web mode from
// Login until the upload ends: a second Update is refused ("Update is doing.")
// and Close answers "Still working".
#include <wx/arrstr.h>
#include <wx/dialog.h>

#include "Layout/Update/RebootRequest.h"
#include "Update/UpdateClock.h"
#include "Update/UpdateDefaults.h"

class MyCameraSource;
class MyUpdateLogPane;
class MyUpdateWeb;
class wxBusyInfo;
class wxButton;
class wxChoice;
class wxRadioButton;
class wxSimplebook;
class wxTextCtrl;

constexpr int ID_UPDATE_RS232C = 100;
constexpr int ID_UPDATE_RS422 = 101;
constexpr int ID_UPDATE_TFTP = 102;
constexpr int ID_UPDATE_WEB = 103;

class MyUpdateDlg : public wxDialog
{
public:
    enum UpdateState
    {
        STATE_IDLE = -1,
        STATE_WORKING = 0,
    };
    using PortHolders = RebootRequest::PortHolders;

    // Of the window arguments only the parent and the title are used. The
    // clock takes the fixed waits of the update (tests make them instant).
    MyUpdateDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style, const wxString& name,
                UpdateClock& clock = UpdateClock::System());
    ~MyUpdateDlg() override;

    // Once, before the dialog is shown. With a source the connection is the
    // source's port and baud rate, and the port and rate choices are disabled;
    // without one the dialog lists the machine's ports to choose from.
    void InitSerial(const MyCameraSource* source);
    // Who holds a COM port open: a port held by a ticked camera is not touched.
    void SetPortHolders(PortHolders holders) { m_portHolders = std::move(holders); }
    // Where the transfers and the update-mode datagram go.
    void SetEndpoints(const UpdateEndpoints& endpoints) { m_endpoints = endpoints; }

    // One time-stamped line in the dialog's log ("ERR" lines orange-red, "TX" lines cyan).
    void AppendLog(const wxString& text);
    // The update-mode command of the current mode; true when it went out.
    bool SendRebootCommand();
    // An Update run, the web login or the web upload is under way.
    bool IsWorking() const;

    wxRadioButton* GetModeButton(int id) const;
    wxChoice* GetPortChoice() const { return m_choicePort; }
    wxChoice* GetBaudChoice() const { return m_choiceBaudRate; }
    wxTextCtrl* GetIpText() const { return m_txtIpAddress; }
    wxTextCtrl* GetPathText() const { return m_txtFilePath; }
    wxButton* GetOpenButton() const { return m_btnOpen; }
    wxButton* GetUpdateButton() const { return m_btnUpdate; }
    wxButton* GetCloseButton() const { return m_btnClose; }
    wxSimplebook* GetBook() const { return m_simpleBookDisplay; }
    wxTextCtrl* GetLog() const;
    MyUpdateWeb* GetWebPanel() const { return m_webPanel; }

    bool m_hasPortList = false;
    int m_state = STATE_IDLE;
    int m_mode = 0; // 0 RS232C, 1 RS422, 2 TFTP, 3 Web
    int m_comPort = -1;
    int m_baudRate = -1;
    wxString m_portText;
    wxString m_portSpec; // serial address of the update-mode command (COM3:82)
    wxString m_filePath;
    wxString m_defaultAddress = DEFAULT_UPDATE_ADDRESS;

protected:
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnOpen(wxCommandEvent& event);
    virtual void OnUpdate(wxCommandEvent& event);
    virtual void OnClose(wxCommandEvent& event);
    virtual void OnConnectionType(wxCommandEvent& event);
    virtual void OnWebShowLogin(wxCommandEvent& event);
    virtual void OnWebLoggedIn(wxCommandEvent& event);
    virtual void OnWebRequestFailed(wxCommandEvent& event);
    virtual void OnWebUploadDone(wxCommandEvent& event);

private:
    // The close box and Escape: while the Close button is disabled the toolkit
    // would end the dialog without asking OnClose.
    void OnCloseWindow(wxCloseEvent& event);
    void SetControlsForMode(int mode);
    // The port choice as wide as its longest entry.
    void FitPortChoice();

    UpdateClock& m_clock;
    UpdateEndpoints m_endpoints;
    PortHolders m_portHolders;
    // Why the last update-mode datagram failed, as its sender logged it.
    wxString m_rebootFailure;
    wxBusyInfo* m_busyInfo = nullptr;
    wxRadioButton* m_radioRs232c;
    wxRadioButton* m_radioRs422;
    wxRadioButton* m_radioWeb;
    wxTextCtrl* m_txtIpAddress;
    wxChoice* m_choicePort;
    wxChoice* m_choiceBaudRate;
    wxButton* m_btnOpen;
    wxTextCtrl* m_txtFilePath;
    wxButton* m_btnUpdate;
    wxButton* m_btnClose;
    wxSimplebook* m_simpleBookDisplay;
    MyUpdateLogPane* m_txtLog;
    MyUpdateWeb* m_webPanel;

    wxDECLARE_CLASS(MyUpdateDlg);
    wxDECLARE_EVENT_TABLE();
};
