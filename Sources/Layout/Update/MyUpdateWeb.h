#pragma once
// The Web mode's page of the update dialog: a status line, the login
// controls, and the HTTP client that talks to the update loader. Its events
// (MYEVT_WEB_SHOW_LOGIN, MYEVT_WEB_REQUEST_FAILED, MYEVT_WEB_LOGGED_IN) are
// queued to the parent given at construction.
#include <wx/panel.h>

#include "Update/MyUpdateWebClient.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;

class MyUpdateWeb : public wxPanel
{
public:
    MyUpdateWeb(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, UpdateClock& clock = UpdateClock::System());

    // A non-empty status becomes the status text; the login controls are
    // shown or hidden, the status stays.
    void ShowLogin(bool show, const wxString& status);

    // Where the requests go and what is uploaded; set before each request.
    void SetTarget(const wxString& host, const wxString& filePath,
                   unsigned short port = DEFAULT_UPDATE_HTTP_PORT);
    const wxString& Host() const { return m_host; }
    const wxString& FilePath() const { return m_filePath; }

    // Checks that the loader's server answers; queues MYEVT_WEB_SHOW_LOGIN,
    // or MYEVT_WEB_REQUEST_FAILED after "ERR: Connection failed.".
    bool RequestLogin();
    bool PostUpload(const wxString& host, const wxString& path);
    bool UploadFile(const wxString& host, const wxString& path);
    // After an accepted login: "Uploading...", the upload's announcement, a
    // pause of 1 s, the file to the target; "Upload failed." when a step
    // fails. Ends the login in every case; true when the file went up.
    bool UploadAfterLogin();

    MyUpdateWebClient& Client() { return m_client; }

    // From a Login press until the check failed or, for an accepted login,
    // until the owner has ended the upload that follows (EndLogin). Another
    // press meanwhile is ignored.
    bool LoginInProgress() const { return m_loginInProgress; }
    void EndLogin() { m_loginInProgress = false; }

protected:
    // The Login button: checks the fields' user ID and password; queues
    // MYEVT_WEB_LOGGED_IN, or logs "ERR: Login failed.". A press while an
    // exchange or a login is in progress is ignored.
    virtual void OnLogin(wxCommandEvent& event);

private:
    wxWindow* m_sink;
    UpdateClock& m_clock;
    wxStaticText* m_status;
    wxStaticText* m_prompt;
    wxStaticText* m_userLabel;
    wxTextCtrl* m_user;
    wxStaticText* m_passwordLabel;
    wxTextCtrl* m_password;
    wxButton* m_login;
    wxString m_host;
    wxString m_filePath;
    unsigned short m_port = DEFAULT_UPDATE_HTTP_PORT;
    bool m_loginInProgress = false;
    MyUpdateWebClient m_client;
};
