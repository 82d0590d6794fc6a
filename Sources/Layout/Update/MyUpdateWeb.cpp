/*
 * Takes the operator through login and upload against the update loader's HTTP server and reports
 * outcomes to the parent as queued events. SetTarget stores where the requests go, RequestLogin
 * checks that the server answers, a Login press checks the credentials, and UploadAfterLogin
 * announces and sends the file. These steps share the stored target and m_loginInProgress, which
 * stays set from an accepted press until the upload has ended.
 */
#include "Layout/Update/MyUpdateWeb.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Common/Events.h"
#include "Common/Log.h"
#include "Layout/Widgets/Palette.h"

namespace
{
// Between the upload's announcement and its first chunk.
constexpr int kUploadPauseMs = 1000;
} // namespace

MyUpdateWeb::MyUpdateWeb(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         UpdateClock& clock)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL, "MyWebPanel"), m_sink(parent), m_clock(clock), m_client(clock)
{
    SetBackgroundColour(palette::kWebPage);

    m_status = new wxStaticText(this, wxID_ANY, "Login");
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_status->SetFont(bold);
    m_prompt = new wxStaticText(this, wxID_ANY, "Enter user ID and password:");
    m_userLabel = new wxStaticText(this, wxID_ANY, "User ID");
    m_user = new wxTextCtrl(this, wxID_ANY);
    m_passwordLabel = new wxStaticText(this, wxID_ANY, "Password");
    m_password = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_PASSWORD);
    m_login = new wxButton(this, wxID_ANY, "Login");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_userLabel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(m_user, 0, wxALL, 5);
    row->Add(m_passwordLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(m_password, 0, wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_status, 0, wxEXPAND | wxALL, 5);
    column->Add(0, 10, 0, wxALL, 5);
    column->Add(m_prompt, 0, wxALL, 5);
    column->Add(row, 0, 0, 0);
    column->Add(m_login, 0, wxALL, 5);
    SetSizer(column);
    SetSize(ConvertDialogToPixels(wxSize(500, 300)));
    Fit();

    m_login->Bind(wxEVT_BUTTON, &MyUpdateWeb::OnLogin, this);
}

void MyUpdateWeb::ShowLogin(bool show, const wxString& status)
{
    if (!status.empty())
        m_status->SetLabelText(status);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_prompt, m_userLabel, m_user, m_passwordLabel,
                                                         m_password, m_login})
        w->Show(show);
    // Hidden controls take no room in the sizers, so their space is closed or reopened here.
    Layout();
}

void MyUpdateWeb::SetTarget(const wxString& host, const wxString& filePath, unsigned short port)
{
    m_host = host;
    m_filePath = filePath;
    m_port = port;
}

bool MyUpdateWeb::RequestLogin()
{
    // This refusal queues no event and logs nothing, unlike a failed connection, so a false result
    // alone does not mean that MYEVT_WEB_REQUEST_FAILED follows.
    if (m_client.IsBusy())
        return false;
    if (m_client.HttpGetRoot(m_host, m_port))
    {
        QueueCommandEvent(m_sink, MYEVT_WEB_SHOW_LOGIN);
        return true;
    }
    QueueCommandEvent(m_sink, MYEVT_WEB_REQUEST_FAILED);
    PostLogMessage("ERR: Connection failed.");
    return false;
}

void MyUpdateWeb::OnLogin(wxCommandEvent&)
{
    // The check's waits dispatch events, so a second press can arrive meanwhile.
    if (m_client.IsBusy() || m_loginInProgress)
        return;
    // Set before the check starts, because a press dispatched during its waits must already find
    // it.
    m_loginInProgress = true;
    if (m_client.PostCheckLogin(m_host, m_user->GetValue(), m_password->GetValue(), m_port))
    {
        // The flag stays set on this path: UploadAfterLogin, or an EndLogin call by the owner, has
        // to clear it, or later presses are ignored.
        QueueCommandEvent(m_sink, MYEVT_WEB_LOGGED_IN);
        return;
    }
    m_loginInProgress = false;
    PostLogMessage("ERR: Login failed.");
}

bool MyUpdateWeb::PostUpload(const wxString& host, const wxString& path)
{
    return m_client.PostUpload(host, path, m_port);
}

bool MyUpdateWeb::UploadFile(const wxString& host, const wxString& path)
{
    return m_client.UploadFile(host, path, m_port);
}

bool MyUpdateWeb::UploadAfterLogin()
{
    // The login stays in progress until the upload has ended, whatever its outcome.
    struct EndLogin
    {
        // The destructor runs on return, after the last ShowLogin, so LoginInProgress() is still
        // true while the failure status is being set.
        MyUpdateWeb* page;
        ~EndLogin() { page->EndLogin(); }
    } endLogin{this};

    ShowLogin(false, "Uploading...");
    // Copies keep the announcement and the file transfer on the same host and path even if
    // SetTarget is called during the pause.
    const wxString host = m_host;
    const wxString path = m_filePath;
    bool uploaded = PostUpload(host, path);
    // A failed announcement skips both the pause and the transfer, and false carries through to
    // the status below.
    if (uploaded)
    {
        m_clock.Sleep(kUploadPauseMs);
        uploaded = UploadFile(host, path);
    }
    if (!uploaded)
        // The client has logged why.
        ShowLogin(false, "Upload failed.");
    return uploaded;
}
