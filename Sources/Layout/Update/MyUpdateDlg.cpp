/*
 * Runs a firmware update over a serial line, TFTP or the web page, from the choice of connection
 * to the end of the transfer. InitSerial has to come first, since it sets the port and the
 * starting mode. OnUpdate then checks the file, sends the reboot command, waits for the loader and
 * hands the file to the sender for the mode. A web run continues after that through the MYEVT_WEB
 * events. IsWorking ties these together: while it is true, a change of connection, a second update
 * and an ordinary close are refused.
 */
#include "Layout/Update/MyUpdateDlg.h"

#include <algorithm>
#include <cstdio>

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Common/Events.h"
#include "Common/Log.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/Update/MyUpdateLogPane.h"
#include "Layout/Update/MyUpdateWeb.h"
#include "Layout/Update/RebootRequest.h"
#include "Layout/Widgets/Palette.h"
#include "Platform/SerialPorts/PortEntry.h"
#include "Platform/SerialPorts/SerialPortList.h"
#include "Update/MyUpdateTFTP.h"
#include "Update/MyUpdateYmodem.h"
#include "Update/UpdateModeCommand.h"

namespace {
// The loader needs this long to come up after the update-mode command.
constexpr int kLoaderStartMs = 3000;

// Gives the control back with its own type, so a new control can be coloured inside the call that
// creates it or adds it to a sizer.
template <typename Control>
Control* Labelled(Control* control)
{
    control->SetForegroundColour(palette::kLabelText);
    return control;
}
}

wxIMPLEMENT_CLASS(MyUpdateDlg, wxDialog);

wxBEGIN_EVENT_TABLE(MyUpdateDlg, wxDialog)
    EVT_PAINT(MyUpdateDlg::OnPaint)
    EVT_SIZE(MyUpdateDlg::OnSize)
    EVT_BUTTON(wxID_OK, MyUpdateDlg::OnClose)
    EVT_BUTTON(wxID_CANCEL, MyUpdateDlg::OnClose)
    EVT_CLOSE(MyUpdateDlg::OnCloseWindow)
    EVT_COMMAND(wxID_ANY, MYEVT_WEB_SHOW_LOGIN, MyUpdateDlg::OnWebShowLogin)
    EVT_COMMAND(wxID_ANY, MYEVT_WEB_LOGGED_IN, MyUpdateDlg::OnWebLoggedIn)
    EVT_COMMAND(wxID_ANY, MYEVT_WEB_REQUEST_FAILED, MyUpdateDlg::OnWebRequestFailed)
    EVT_COMMAND(wxID_ANY, MYEVT_WEB_UPLOAD_DONE, MyUpdateDlg::OnWebUploadDone)
wxEND_EVENT_TABLE()

MyUpdateDlg::MyUpdateDlg(wxWindow* parent, wxWindowID, const wxString& title, const wxPoint&, const wxSize&,
                         long, const wxString&, UpdateClock& clock)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "MyUpdateDlg")
    , m_clock(clock)
{
    // Set before any child exists: children take over the font of their parent, and the dialog
    // units below are measured by it.
    SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_MEDIUM, false, "Montserrat"));
    // Each label is coloured itself: the web page's labels keep their dark text on white.
    SetBackgroundColour(palette::kBackground);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* type = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Connection type"));
    Labelled(type->GetStaticBox());
    // wxRB_GROUP opens the group and the next two buttons join it, so choosing one clears the
    // others.
    m_radioRs232c = Labelled(new wxRadioButton(type->GetStaticBox(), ID_UPDATE_RS232C, _("RS232C"),
                                               wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    m_radioRs422 = Labelled(new wxRadioButton(type->GetStaticBox(), ID_UPDATE_RS422, _("RS422")));
    m_radioWeb = Labelled(new wxRadioButton(type->GetStaticBox(), ID_UPDATE_WEB, _("Web")));
    m_radioRs232c->SetValue(true);
    for (wxRadioButton* radio : {m_radioRs232c, m_radioRs422, m_radioWeb})
    {
        type->Add(radio, 1, wxALL, 5);
        radio->Bind(wxEVT_RADIOBUTTON, &MyUpdateDlg::OnConnectionType, this);
    }
    sizer->Add(type, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);

    auto* info = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Connection info."));
    wxWindow* box = Labelled(info->GetStaticBox());
    m_txtIpAddress = new wxTextCtrl(box, wxID_ANY);
    m_choicePort = new wxChoice(box, wxID_ANY, wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(40, -1)).x, -1));
    const wxString rates[] = {"9600", "115200"};
    m_choiceBaudRate = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, rates);
    info->Add(Labelled(new wxStaticText(box, wxID_ANY, _("IP"))), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    info->Add(m_txtIpAddress, 1, wxALL | wxEXPAND, 5);
    info->Add(Labelled(new wxStaticText(box, wxID_ANY, _("Port"))), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    info->Add(m_choicePort, 0, wxALL | wxEXPAND, 5);
    info->Add(Labelled(new wxStaticText(box, wxID_ANY, _("Baudrate"))), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    info->Add(m_choiceBaudRate, 0, wxALL, 5);
    sizer->Add(info, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);

    auto* file = new wxBoxSizer(wxHORIZONTAL);
    m_btnOpen = new wxButton(this, wxID_ANY, _("Open"));
    m_txtFilePath = new wxTextCtrl(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_txtFilePath->SetBackgroundColour(palette::kMidGrey);
    m_txtFilePath->SetForegroundColour(*wxWHITE);
    file->Add(m_btnOpen, 0, wxALL, 5);
    file->Add(m_txtFilePath, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    sizer->Add(file, 0, wxEXPAND, 0);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    m_btnUpdate = new wxButton(this, wxID_ANY, _("Update"));
    // With wxID_CANCEL the button reaches OnClose through the event table, and Escape acts as a
    // press of it.
    m_btnClose = new wxButton(this, wxID_CANCEL, _("Close"));
    actions->AddStretchSpacer();
    actions->Add(m_btnUpdate, 0, wxALL, 5);
    actions->Add(m_btnClose, 0, wxALL, 5);
    sizer->Add(actions, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);

    m_simpleBookDisplay = new wxSimplebook(this, wxID_ANY, wxDefaultPosition,
                                           ConvertDialogToPixels(wxSize(250, 100)), wxTAB_TRAVERSAL,
                                           "m_simpleBookDisplay");
    m_simpleBookDisplay->SetBackgroundColour(palette::kBackground);
    m_txtLog = new MyUpdateLogPane(m_simpleBookDisplay);
    m_webPanel = new MyUpdateWeb(m_simpleBookDisplay, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_clock);
    m_webPanel->SetWindowStyleFlag(m_webPanel->GetWindowStyleFlag() | wxBORDER_STATIC);
    // The order of the pages matters: OnConnectionType selects the log as page 0 and the web page
    // as page 1.
    m_simpleBookDisplay->AddPage(m_txtLog, "LogDisplay", true);
    m_simpleBookDisplay->AddPage(m_webPanel, "WebView", false);
    sizer->Add(m_simpleBookDisplay, 1, wxALL | wxEXPAND | wxFIXED_MINSIZE, 5);

    // No control carries the TFTP mode's id; a command with it still selects the mode.
    Bind(wxEVT_RADIOBUTTON, &MyUpdateDlg::OnConnectionType, this, ID_UPDATE_TFTP);
    m_btnOpen->Bind(wxEVT_BUTTON, &MyUpdateDlg::OnOpen, this);
    m_btnUpdate->Bind(wxEVT_BUTTON, &MyUpdateDlg::OnUpdate, this);

    SetSizer(sizer);
    SetMinClientSize(wxSize(500, 300));
    Fit();
    CentreOnParent();
}

// OnUpdate normally removes the busy box itself; this covers a dialog destroyed while the box is
// still up.
MyUpdateDlg::~MyUpdateDlg()
{
    delete m_busyInfo;
}

// With a source, its port and baud rate are used and the two choices stay disabled. With null, the
// operator picks from the ports found now, and OnUpdate reads the choices at the start of each
// run.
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
        // With no ports found there is no entry 0 to select, and the port text stays empty.
        if (!ports.empty())
            m_choicePort->SetSelection(0);
        m_choiceBaudRate->SetSelection(0);
        // Has to follow the appending, because the width is measured from the entries.
        FitPortChoice();
    }
    // The constructor marked the RS232C button with SetValue, which sends no event, so the mode,
    // the log line and the controls are set here by hand.
    m_mode = UpdateModeCommand::MODE_RS232C;
    AppendLog("RS232C selected.");
    SetControlsForMode(m_mode);
}

// Widens the port choice to its longest entry, then the dialog around it. With a least width of 70
// pixels, a best size of 130 gives 130 and one of 50 gives 70.
void MyUpdateDlg::FitPortChoice()
{
    // Entries name their device (COM3:ttyUSB0): a fixed narrow choice cuts them.
    const int least = ConvertDialogToPixels(wxSize(40, -1)).x;
    // wxWidgets keeps a computed best size; dropping it makes GetBestSize measure the present
    // entries.
    m_choicePort->InvalidateBestSize();
    m_choicePort->SetMinSize(wxSize(std::max(least, m_choicePort->GetBestSize().x), -1));
    Layout();
    Fit();
    // Fit may have changed the dialog's size, which would leave it off centre.
    CentreOnParent();
}

// The network modes open the address and lock the port and baud rate. The serial modes lock the
// address, and open the other two only if the operator has a port list; with a source's port they
// stay locked in every mode.
void MyUpdateDlg::SetControlsForMode(int mode)
{
    const bool network = mode == UpdateModeCommand::MODE_TFTP || mode == UpdateModeCommand::MODE_WEB;
    m_txtIpAddress->SetEditable(network);
    m_txtIpAddress->SetBackgroundColour(network ? palette::kBackground : palette::kMidGrey);
    m_txtIpAddress->SetForegroundColour(*wxWHITE);
    m_txtIpAddress->Refresh();
    m_choicePort->Enable(!network && m_hasPortList);
    m_choiceBaudRate->Enable(!network && m_hasPortList);
}

// Null for an id without a button, such as the TFTP one, so the caller has to test the result.
wxRadioButton* MyUpdateDlg::GetModeButton(int id) const
{
    switch (id)
    {
    case ID_UPDATE_RS232C:
        return m_radioRs232c;
    case ID_UPDATE_RS422:
        return m_radioRs422;
    case ID_UPDATE_WEB:
        return m_radioWeb;
    default:
        return nullptr;
    }
}

wxTextCtrl* MyUpdateDlg::GetLog() const
{
    return m_txtLog;
}

void MyUpdateDlg::AppendLog(const wxString& text)
{
    m_txtLog->AppendLog(text);
}

// The state covers the time inside OnUpdate. A web login can outlast that call, which sets the
// state back to idle on its way out, so the web panel is asked as well.
bool MyUpdateDlg::IsWorking() const
{
    return m_state == STATE_WORKING || m_webPanel->LoginInProgress();
}

// A paint handler has to create a wxPaintDC even if it draws nothing; on Windows the area would
// otherwise stay invalid and paint events would keep coming.
void MyUpdateDlg::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    event.Skip();
}

void MyUpdateDlg::OnSize(wxSizeEvent& event)
{
    event.Skip();
}

// Looks the event's id up in a table and applies that row: mode, button label, editable fields and
// book page. An id that is not in the table changes nothing and is passed on.
void MyUpdateDlg::OnConnectionType(wxCommandEvent& event)
{
    struct ModeRow
    {
        int id;
        int mode;
        const char* button;
        const char* message;
        int page;
    };
    // A new mode needs a row here, and its page number has to match the order in which the
    // constructor added the pages.
    static const ModeRow rows[] = {
        {ID_UPDATE_RS232C, UpdateModeCommand::MODE_RS232C, "Update", "RS232C selected.", 0},
        {ID_UPDATE_RS422, UpdateModeCommand::MODE_RS422, "Update", "RS422 selected.", 0},
        {ID_UPDATE_TFTP, UpdateModeCommand::MODE_TFTP, "Update", "TFP selected.", 0},
        {ID_UPDATE_WEB, UpdateModeCommand::MODE_WEB, "Request", "WEB selected.", 1},
    };
    const auto row = std::find_if(std::begin(rows), std::end(rows),
                                  [&](const ModeRow& r) { return r.id == event.GetId(); });
    // A click that reaches the dialog inside an update's exchanges (they run
    // the event loop) must not change the connection the update runs on.
    if (IsWorking())
    {
        // The ids count up from RS232C in the order of the modes.
        if (wxRadioButton* running = GetModeButton(ID_UPDATE_RS232C + m_mode))
            running->SetValue(true);
        // SetValue sends no event, so moving the mark back does not bring control here again.
        return;
    }
    if (row != std::end(rows))
    {
        m_mode = row->mode;
        // One button starts every mode; only its label differs, "Request" for the web and "Update"
        // for the rest.
        m_btnUpdate->SetLabel(wxGetTranslation(row->button));
        if (row->mode == UpdateModeCommand::MODE_WEB)
            m_webPanel->ShowLogin(false, "Wait...");
        m_btnOpen->Enable();
        SetControlsForMode(m_mode);
        if (m_txtIpAddress->GetValue().empty())
            m_txtIpAddress->SetValue(m_defaultAddress);
        // ChangeSelection, unlike SetSelection, sends no page-changing events.
        m_simpleBookDisplay->ChangeSelection(static_cast<size_t>(row->page));
        AppendLog(row->message);
        // The new label can need another width, so the sizers are run again.
        Layout();
    }
    event.Skip();
}

// Cancelling keeps the file chosen before.
void MyUpdateDlg::OnOpen(wxCommandEvent&)
{
    auto* dialog = new wxFileDialog(this, _("Open a F/W file"), wxEmptyString, wxEmptyString,
                                    _("Firmware files (*.bin;*.hex)|*.bin;*.hex"), wxFD_OPEN, wxDefaultPosition,
                                    wxDefaultSize, "filedlg");
    if (dialog->ShowModal() == wxID_OK)
    {
        m_txtFilePath->SetValue(dialog->GetPath());
        // The web upload takes its path from m_filePath, while the serial and TFTP senders get the
        // text of the read-only field; setting both here keeps them on the same file.
        m_filePath = m_txtFilePath->GetValue();
    }
    dialog->Destroy();
}

// Runs one update from start to end, except for the web mode, where it ends once the login has
// been requested. The steps depend on their order: the file is checked before the camera is told
// to reboot, and the transfer starts only after the loader has had its time to come up.
void MyUpdateDlg::OnUpdate(wxCommandEvent&)
{
    // This only describes the busy box; it appears when a wxBusyInfo is built from it, just before
    // a transfer.
    const wxBusyInfoFlags busy = wxBusyInfoFlags().Parent(this).Text(_("Please wait, working...")).Transparency(96);

    const wxString path = m_txtFilePath->GetValue();
    // FileExists rejects a directory, which fopen can open on some systems, and fopen then shows
    // that the file can be read. The initial "..." ends here too.
    std::FILE* probe = wxFileName::FileExists(path) ? std::fopen(path.fn_str(), "rb") : nullptr;
    if (!probe)
    {
        wxMessageBox(_("Please confirm the firmware file: ") + path, _("Message"), wxOK | wxCENTRE, nullptr);
        return;
    }
    std::fclose(probe);

    if (IsWorking())
    {
        PostLogMessage("Update is doing.");
        return;
    }
    // Set before the reboot command, whose exchange can run the event loop and let further clicks
    // in. Each way out below has to set STATE_IDLE again, or the dialog would go on refusing to
    // close or to start another update.
    m_state = STATE_WORKING;

    // Without a port list the values InitSerial took from the source stay in use.
    if (m_hasPortList)
    {
        m_portText = m_choicePort->GetStringSelection();
        m_comPort = UpdateModeCommand::PortNumberOfText(m_portText);
        m_baudRate = LeadingNumber(m_choiceBaudRate->GetStringSelection());
        // Port number 3, for example, gives "COM3:81".
        m_portSpec = wxString::Format("COM%d:81", m_comPort);
    }

    // Fixed from here on, whatever the connection type shows meanwhile.
    const int mode = m_mode;
    if (!SendRebootCommand())
    {
        PostUpdateFailure(m_txtLog, "ERR: Failed to reboot the device.");
        // The page would go on showing how the previous run ended.
        if (mode == UpdateModeCommand::MODE_WEB)
            m_webPanel->ShowLogin(false, "Error. " + (m_rebootFailure.empty() ? wxString("Failed to reboot the device.")
                                                                               : m_rebootFailure));
        // The dialog needs no Enable here, because it is disabled only after the command has
        // succeeded.
        m_state = STATE_IDLE;
        return;
    }
    m_clock.Sleep(kLoaderStartMs);

    // Until now IsWorking alone turned clicks away; during the transfer the dialog takes no input
    // at all.
    Disable();
    // The lines of the reboot exchange go, so the log shows just the transfer.
    m_txtLog->Clear();
    switch (mode)
    {
    case UpdateModeCommand::MODE_RS232C:
    case UpdateModeCommand::MODE_RS422:
    {
        // The sender lives only in this block, so the transfer has to be over when Send returns.
        // The braces also keep its name apart from the TFTP sender's.
        MyUpdateYmodem sender(m_txtLog, m_clock);
        m_busyInfo = new wxBusyInfo(busy);
        sender.Send(path, m_comPort, m_portText);
        break;
    }
    case UpdateModeCommand::MODE_TFTP:
    {
        MyUpdateTFTP sender(m_txtLog, m_clock);
        // The hourglass goes by itself at the end of the block, while the busy box is removed
        // after the switch.
        const wxBusyCursor hourglass;
        m_busyInfo = new wxBusyInfo(busy);
        sender.Send(path, m_endpoints.loaderHost, m_endpoints.tftpPort);
        break;
    }
    case UpdateModeCommand::MODE_WEB:
        // The target has to be known before the login is requested. No busy box is shown, as the
        // operator has to use the page; OnWebLoggedIn carries on from there.
        m_webPanel->SetTarget(m_endpoints.loaderHost, m_filePath, m_endpoints.httpPort);
        if (m_webPanel->RequestLogin())
            m_webPanel->ShowLogin(true, "Login");
        break;
    }
    // In web mode the pointer is null and the delete does nothing. Clearing it afterwards keeps
    // the destructor from deleting the same box again.
    delete m_busyInfo;
    m_busyInfo = nullptr;
    Enable();
    m_state = STATE_IDLE;
}

// Sends the update-mode command over the chosen connection, using the address as it stands in the
// field now.
bool MyUpdateDlg::SendRebootCommand()
{
    RebootRequest request(*this, *m_txtLog, m_clock, m_portHolders);
    const bool sent = request.Send(
        {m_mode, m_comPort, m_baudRate, m_portSpec, m_txtIpAddress->GetValue(), m_endpoints.commandPort});
    // Taken after every attempt, so that OnUpdate can show the reason on the web page and no
    // reason from an earlier run is left.
    m_rebootFailure = request.Failure();
    return sent;
}

// Serves both OK and Close. Returning without Skip keeps the dialog open; with Skip wxDialog ends
// it.
void MyUpdateDlg::OnClose(wxCommandEvent& event)
{
    if (IsWorking())
    {
        PostLogMessage("Still working");
        return;
    }
    PostLogMessage(event.GetId() == wxID_OK ? "Ok" : "Close");
    m_state = STATE_IDLE;
    event.Skip();
}

void MyUpdateDlg::OnCloseWindow(wxCloseEvent& event)
{
    // A close that cannot be vetoed, such as a forced one, goes through even during an update.
    if (IsWorking() && event.CanVeto())
    {
        PostLogMessage("Still working");
        event.Veto();
        return;
    }
    event.Skip();
}

void MyUpdateDlg::OnWebShowLogin(wxCommandEvent&)
{
    // ShowLogin gets true here and after a login request that succeeded; the calls with false show
    // a status text instead.
    m_webPanel->ShowLogin(true, "Login");
}

void MyUpdateDlg::OnWebLoggedIn(wxCommandEvent&)
{
    // The event is queued for the book and climbs to this dialog as command events do, so
    // OnWebUploadDone handles the end of the upload. If UploadAfterLogin returns false, no
    // completion is announced here.
    if (m_webPanel->UploadAfterLogin())
        QueueCommandEvent(m_simpleBookDisplay, MYEVT_WEB_UPLOAD_DONE);
}

// The text sends the operator back to the button, which reads "Request" in web mode; pressing it
// goes through the whole of OnUpdate again, reboot command included.
void MyUpdateDlg::OnWebRequestFailed(wxCommandEvent&)
{
    m_webPanel->ShowLogin(false, "Error. Retry the Request.");
}

void MyUpdateDlg::OnWebUploadDone(wxCommandEvent&)
{
    PostLogMessage("Download completed.");
    m_webPanel->ShowLogin(false, "Download completed.");
}
