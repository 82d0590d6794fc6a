/*
 * Builds the main frame, with the camera and property lists on the left and the video area and
 * colour log on the right, and turns its buttons, list events and caption bar into work on
 * m_sources, m_modes and m_pending. Steps that would disturb a running camera exchange are not
 * called directly but asked of m_pending; RunStep carries them out, and m_pendingTimer has
 * m_pending look again. Log lines travel as MYEVT_LOG events and reach the pane in OnLog.
 * Rescanning and closing first send the drive stops, then take down the tiles before the sources
 * behind them.
 */
#include "Layout/MyLayout2.h"

#include <functional>

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <initializer_list>

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Common/Events.h"
#include "Common/LogLine.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/FrameModes.h"
#include "Layout/Frame/MyInfoDialog.h"
#include "Layout/Frame/MyTitlebar.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/MyColourLog.h"
#include "Layout/MyColourLogTarget.h"
#include "Layout/PrivateFonts.h"
#include "Layout/SerialDialog/MySerialPort.h"
#include "Layout/Update/MyUpdateDlg.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/Artwork.h"
#include "Layout/Widgets/OperatorBoxes.h"
#include "Layout/Widgets/Palette.h"
#include "Platform/Browser/SystemBrowserLauncher.h"
#include "Platform/Browser/WebHost.h"
#include "Platform/SerialPorts/SerialPortList.h"

namespace {
// A positive position is the size of the left or top pane, a negative one that of the right or
// bottom pane. The minimum pane sizes set in Init win over both: with a minimum of 360, the 100
// asked for here ends as a left side 360 pixels wide once the frame has the room.
constexpr int kMainSash = 100;
constexpr int kLogSash = -100;

// A pane button: hides the splitter's pane when it is shown, splits again
// (split) when not; the flag follows the click even where the splitter
// already was as asked.
void TogglePane(wxSplitterWindow* splitter, wxWindow* pane, bool& shown, const std::function<void()>& split)
{
    // Unsplit only hides the pane and does not destroy it, so split can put the same window back
    // later.
    if (shown && splitter->IsSplit())
        splitter->Unsplit(pane);
    else if (!shown && !splitter->IsSplit())
        split();
    shown = !shown;
    splitter->Refresh();
    splitter->Update();
}
}

// clang-format off
wxBEGIN_EVENT_TABLE(MyLayout2, wxFrame)
    EVT_COMMAND(wxID_ANY, MYEVT_LOG, MyLayout2::OnLog)
    EVT_LIST_ITEM_CHECKED(MyLayout2::ID_CAMERA_LIST, MyLayout2::OnSourceChecked)
    EVT_LIST_ITEM_UNCHECKED(MyLayout2::ID_CAMERA_LIST, MyLayout2::OnSourceUnchecked)
    EVT_LIST_ITEM_SELECTED(MyLayout2::ID_CAMERA_LIST, MyLayout2::OnSourceSelected)
    EVT_LIST_DELETE_ITEM(MyLayout2::ID_CAMERA_LIST, MyLayout2::OnSourceRowDeleted)
    EVT_COMMAND(wxID_ANY, MYEVT_TITLEBAR_MINIMIZE, MyLayout2::OnMinimize)
    EVT_COMMAND(wxID_ANY, MYEVT_TITLEBAR_MAXIMIZE, MyLayout2::OnMaximize)
    EVT_COMMAND(wxID_ANY, MYEVT_TITLEBAR_CLOSE, MyLayout2::OnTitlebarClose)
    EVT_COMMAND(wxID_ANY, MYEVT_CAMERA_ADDRESS_CHANGED, MyLayout2::OnRenameCamera)
    EVT_COMMAND(wxID_ANY, MYEVT_CAMERA_DELETE, MyLayout2::OnDeleteCamera)
    EVT_COMMAND(wxID_ANY, MYEVT_CAMERA_FW_UPDATE, MyLayout2::OnCameraFirmwareUpdate)
wxEND_EVENT_TABLE()
// clang-format on

MyLayout2::MyLayout2(MainFrameOwner* owner, wxEvtHandler* eventSink, const wxString& windowName,
                     unsigned short viscaListenPort, unsigned short viscaCameraPort)
    : m_owner(owner), m_pEventSink(eventSink), m_pBrowser(std::make_unique<SystemBrowserLauncher>()),
      m_pendingTimer(this), m_pending(*this), m_sources(m_view, m_pending)
{
    Create(nullptr, wxID_ANY, "VELDRAN Manager", wxDefaultPosition, wxDefaultSize,
           wxBORDER_NONE | wxRESIZE_BORDER, windowName);
    m_pAdvancedWindow = new MyAdvancedWindow(this, wxDefaultPosition, wxDefaultSize, "scrolledWindow");
    Init(viscaListenPort, viscaCameraPort);
    // FrameModes takes references to windows that Init creates, and the view in turn needs
    // m_modes, so these three steps keep their order.
    m_modes = std::make_unique<FrameModes>(*this, *m_pMainSplitter, *m_pToolbar, *m_pSimpleWindow, *m_pAdvancedWindow,
                                           m_sources, m_pending);
    m_view.Attach(*this, *m_pCameraList, *m_pSimpleWindow, *m_modes);
    // Bound after Init, so the size events raised while the frame is being built do not reach
    // OnSize.
    Bind(wxEVT_TIMER, &MyLayout2::OnPendingTimer, this, m_pendingTimer.GetId());
    Bind(wxEVT_CLOSE_WINDOW, &MyLayout2::OnCloseWindow, this);
    Bind(wxEVT_SIZE, &MyLayout2::OnSize, this);
    Bind(wxEVT_PAINT, &MyLayout2::OnPaint, this);
}

MyLayout2::~MyLayout2()
{
    // RunCloseSequence has normally done this already; it matters for a frame that is deleted
    // without it. A target set by someone else in the meantime is left alone.
    if (GetLogTarget() == this)
        SetLogTarget(nullptr);
    // SetActiveTarget returns the target that was active until now, which is the one Init
    // installed unless it was replaced since. That one refers to the log pane, so it has to go
    // before the base class destroys the child windows.
    delete wxLog::SetActiveTarget(m_pPreviousLogTarget);
}

void MyLayout2::Init(unsigned short viscaListenPort, unsigned short viscaCameraPort)
{
    // The fonts are added before any control is built, so that a control can already ask for them.
    // Failures are kept for later, because the pane that shows them does not exist yet.
    const wxArrayString missingFonts = AddPrivateFonts();

    wxIcon icon;
    icon.CopyFromBitmap(artwork::Load("titlebar-logo.png"));
    SetIcon(icon);
    SetBackgroundColour(palette::kTrack);

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    m_pBodySizer = new wxBoxSizer(wxVERTICAL);

    m_pTitlebar = new MyTitlebar(this, this, wxSize(-1, 30));
    titleRow->Add(m_pTitlebar, 1, wxEXPAND | wxALL);
    m_pToolbar = new MyToolbar(this, wxSize(-1, 24));
    BindToolbar();

    m_pMainSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "splitter");
    m_pMainSplitter->SetMinimumPaneSize(360);
    m_pMainSplitter->SetSize(GetClientSize());
    // With gravity 0 the left side keeps its width when the frame grows, and the video side takes
    // the extra. The two inner splitters use 1, which gives the extra height to their upper pane,
    // so the log and the property list keep theirs.
    m_pMainSplitter->SetSashGravity(0.0);
    m_pBodySizer->Add(m_pMainSplitter, 1, wxFIXED_MINSIZE | wxEXPAND | wxALL);

    // Left: the camera list over the property list.
    m_pLeftPanel = new wxPanel(m_pMainSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL, "panel");
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    m_pLeftPanel->SetSizer(leftSizer);
    m_pLeftSplitter = new wxSplitterWindow(m_pLeftPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxBORDER_NONE, "splitter");
    m_pLeftSplitter->SetMinimumPaneSize(400);
    m_pLeftSplitter->SetSize(GetClientSize());
    m_pLeftSplitter->SetSashGravity(1.0);
    leftSizer->Add(m_pLeftSplitter, 1, wxEXPAND | wxALL);

    auto* listPanel = new wxPanel(m_pLeftSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL, "panel");
    auto* listSizer = new wxBoxSizer(wxVERTICAL);
    listPanel->SetSizer(listSizer);
    m_pCameraList = new MyListCtrl(listPanel, ID_CAMERA_LIST, wxDefaultSize);
    listSizer->Add(m_pCameraList, 1, wxEXPAND | wxALL, 2);
    auto* propertyPanel = new wxPanel(m_pLeftSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL, "panel");
    auto* propertySizer = new wxBoxSizer(wxVERTICAL);
    propertyPanel->SetSizer(propertySizer);
    // A different id from the camera list's keeps this list's selections out of OnSourceSelected
    // and its neighbours, whose event table entries name ID_CAMERA_LIST. The MYEVT_CAMERA entries
    // accept any id, which is why their handlers ask FromCameraList.
    m_pPropertyList = new MyListCtrl(propertyPanel, ID_PROPERTY_LIST, wxDefaultSize);
    propertySizer->Add(m_pPropertyList, 1, wxEXPAND | wxALL, 2);
    m_pCameraList->AppendColumn("ADDRESS", wxLIST_FORMAT_LEFT, 160);
    m_pCameraList->AppendColumn("NAME", wxLIST_FORMAT_LEFT, 120);
    m_pCameraList->AppendColumn("CLASS/ID", wxLIST_FORMAT_LEFT, 400);
    m_pPropertyList->AppendColumn("PROPERTY", wxLIST_FORMAT_LEFT, 80);
    m_pPropertyList->AppendColumn("VALUE", wxLIST_FORMAT_LEFT, 140);
    m_pLeftSplitter->SplitHorizontally(listPanel, propertyPanel, 2);

    // Right: the video area over the colour log.
    m_pRightPanel = new wxPanel(m_pMainSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL, "panel");
    auto* rightSizer = new wxBoxSizer(wxHORIZONTAL);
    m_pRightPanel->SetSizer(rightSizer);
    m_pRightSplitter = new wxSplitterWindow(m_pRightPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxBORDER_NONE, "splitter");
    m_pRightSplitter->SetSashGravity(1.0);
    m_pRightSplitter->SetMinimumPaneSize(200);
    rightSizer->Add(m_pRightSplitter, 1, wxEXPAND | wxALL);
    m_pSimpleWindow = new MySimpleWindow(m_pRightSplitter, "MySimplePanel", viscaListenPort, viscaCameraPort);

    m_pLogCtrl = new MyColourLog(m_pRightSplitter, wxID_ANY, wxSize(-1, 140), wxBORDER_NONE, "text");
    m_pLogCtrl->SetBackgroundColour(palette::kBackground);
    m_pLogCtrl->SetForegroundColour(*wxWHITE);
    m_pLogCtrl->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    // wxLog gives up the earlier target here without deleting it; the pointer is kept so that the
    // destructor can put it back.
    m_pPreviousLogTarget = wxLog::SetActiveTarget(new MyColourLogTarget(*m_pLogCtrl));
    for (const wxString& path : missingFonts)
        wxLogWarning("Cannot add the font file \"%s\".", path);

    m_pRightSplitter->SplitHorizontally(m_pSimpleWindow, m_pLogCtrl, kLogSash);
    m_pMainSplitter->SplitVertically(m_pLeftPanel, m_pRightPanel, kMainSash);

    for (wxSplitterWindow* splitter : {m_pMainSplitter, m_pLeftSplitter, m_pRightSplitter})
    {
        splitter->Bind(wxEVT_PAINT, &MyLayout2::OnPaintSash, this);
        splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &MyLayout2::OnSashMoved, this);
    }
    m_pMainSplitter->SetBackgroundColour(palette::kSplitterGround);

    top->Add(titleRow, 0, wxEXPAND | wxALL);
    top->Add(m_pToolbar, 0, wxEXPAND | wxALL);
    top->Add(m_pBodySizer, 1, wxEXPAND | wxALL, 3);

    // The work area itself: growing it by the few pixels a Windows frame
    // border takes would push the frame's edges off the screen here.
    const wxRect area = WorkArea();
    // Maximising is this flag and two rectangles of the frame's own, not a state of the window
    // system. The frame starts out maximised with no earlier size to return to, so both rectangles
    // hold the work area.
    m_maximized = true;
    m_restoreRect = area;
    m_maximizedRect = area;
    SetSize(area);

    m_pCameraList->EnableCheckBoxes();
    SetMinSize(wxSize(1024, 768));
    SetSizer(top);
    Layout();
    Refresh();
    Update();
}

void MyLayout2::BindToolbar()
{
    using Handler = void (MyLayout2::*)(wxCommandEvent&);
    const std::pair<wxBitmapButton*, Handler> buttons[] = {
        {m_pToolbar->m_pRescanButton, &MyLayout2::OnRescan},
        {m_pToolbar->m_pWebButton, &MyLayout2::OnWebPage},
        {m_pToolbar->m_pOsdButton, &MyLayout2::OnOsdMenu},
        {m_pToolbar->m_pSourcePaneButton, &MyLayout2::OnToggleSourcePane},
        {m_pToolbar->m_pLogPaneButton, &MyLayout2::OnToggleLogPane},
        {m_pToolbar->m_pEnterAdvancedButton, &MyLayout2::OnEnterAdvancedMode},
        {m_pToolbar->m_pExitAdvancedButton, &MyLayout2::OnExitAdvancedMode},
        {m_pToolbar->m_pFullViewButton, &MyLayout2::OnFullView},
    };
    // Bound on the button itself with this frame as the receiver, so the buttons need no ids in
    // the event table.
    for (const auto& [button, handler] : buttons)
        button->Bind(wxEVT_BUTTON, handler, this);
    // Their dialogs must not open inside a camera's wait.
    const std::pair<wxBitmapButton*, Handler> asking[] = {
        {m_pToolbar->m_pSerialButton, &MyLayout2::OnAddSerialCamera},
        {m_pToolbar->m_pFirmwareButton, &MyLayout2::OnFirmwareUpdate},
        {m_pToolbar->m_pInfoButton, &MyLayout2::OnInfo},
    };
    for (const auto& [button, handler] : asking)
        OperatorBoxes::BindAsking(*button, *this, handler);
    m_pToolbar->m_pHighToggle->Bind(wxEVT_TOGGLEBUTTON, &MyLayout2::OnBandwidthToggle, this);
    // The bar starts with the buttons that need a camera disabled.
}

wxRect MyLayout2::WorkArea() const
{
    // A window that lies on no display gives wxNOT_FOUND, and the first display, index 0, stands
    // in. The client area leaves out the space the task bar takes.
    const int display = wxDisplay::GetFromWindow(this);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

void MyLayout2::SetBrowserLauncher(std::unique_ptr<BrowserLauncher> launcher)
{
    // The frame owns the launcher, and the previous one is destroyed here. It must not be null,
    // because OnWebPage calls it without a check.
    m_pBrowser = std::move(launcher);
}

void MyLayout2::QueueLogText(const wxString& text)
{
    QueueLogLine(LogMessage(text));
}

void MyLayout2::QueueLogLine(const LogMessage& line)
{
    // The text travels in the event's string and the kind in its int. OnLog casts that int back to
    // LogKind, so the two places have to change together.
    QueueCommandEvent(this, MYEVT_LOG, line.Text(), static_cast<int>(line.Kind()));
}

void MyLayout2::OnLog(wxCommandEvent& event)
{
    // The time stamp is that of the moment the event is handled, not of the moment the line was
    // queued, so lines that waited behind a long step show a later time.
    m_pLogCtrl->AppendText(FormatLogLine(event.GetString(), wxDateTime::Now()),
                           LogKindColour(static_cast<LogKind>(event.GetInt())));
    event.Skip();
}

// ---- Source table and camera list ------------------------------------------

void MyLayout2::ShowSourceInfo(const MyCameraSource* source)
{
    // The source is read only during this call and must not be null. The rows hold copied text, so
    // they do not follow later changes of the source until it is shown again.
    m_pPropertyList->DeleteAllItems();
    const std::pair<const char*, wxString> rows[] = {
        {"Name", source->m_name},
        {"URL", source->m_url},
        {"Video width", wxString::Format("%d", source->m_videoWidth)},
        {"Video height", wxString::Format("%d", source->m_videoHeight)},
        {"Audio channel", wxString::Format("%d", source->m_audioChannels)},
        {"Audio bits_per_sample", wxString::Format("%d", source->m_audioBitsPerSample)},
        {"Audio sample rate", wxString::Format("%d", source->m_audioSampleRate)},
    };
    for (const auto& [property, value] : rows)
    {
        // Inserting at the current count appends. The value goes to the row number that InsertItem
        // returns, since that is the row the list really used.
        const long row = m_pPropertyList->InsertItem(m_pPropertyList->GetItemCount(), property);
        m_pPropertyList->SetItem(row, 1, value);
    }
    m_pPropertyList->FitColumnToTexts(0);
}

void MyLayout2::OnSourceSelected(wxListEvent& event)
{
    // A list row and its entry in m_sources share one index. For a row without an entry the
    // property list stays as it was.
    const long row = event.GetIndex();
    if (m_sources.HasRow(row))
        ShowSourceInfo(&m_sources.At(row));
}

void MyLayout2::OnSourceRowDeleted(wxListEvent& event)
{
    // The selection goes with its row (told before the row goes): so do its figures.
    if (m_pCameraList->GetItemState(event.GetIndex(), wxLIST_STATE_SELECTED) != 0)
        m_pPropertyList->DeleteAllItems();
    event.Skip();
}

void MyLayout2::OnSourceChecked(wxListEvent& event)
{
    m_sources.RowTicked(event.GetIndex());
}

void MyLayout2::OnSourceUnchecked(wxListEvent& event)
{
    m_sources.RowUnticked(event.GetIndex());
}

// ---- Steps that wait for an exchange to end --------------------------------

bool MyLayout2::ExchangeRuns() const
{
    // Without a camera table there is no exchange on its side. The advanced window is asked as
    // well, because its columns run operations of their own.
    const CameraControl* table = CameraTable();
    return (table && !table->IsIdle()) || (m_pAdvancedWindow && m_pAdvancedWindow->IsBusy());
}

void MyLayout2::LookAgainIn(std::chrono::milliseconds delay)
{
    // A timer already running is not started again, so repeated calls cannot keep pushing the next
    // look back. With 50 ms left, a call asking for 200 ms changes nothing and the look still
    // comes after 50.
    if (!m_pendingTimer.IsRunning())
        m_pendingTimer.StartOnce(static_cast<int>(delay.count()));
}

void MyLayout2::RunStep(PendingSteps::Step step)
{
    switch (step)
    {
    // When StopsGoFirst returns true it has already asked for this same step again, so nothing
    // more may happen in this round. Rescan below works the same way.
    case PendingSteps::Step::Close:
        if (!StopsGoFirst(step))
            RunCloseSequence();
        break;
    case PendingSteps::Step::Rescan:
        if (!StopsGoFirst(step))
            Rescan();
        break;
    case PendingSteps::Step::Reconcile:
        m_sources.ReconcileTicks();
        break;
    case PendingSteps::Step::FullView:
    {
        // The table may have changed between the click and now, so the camera is looked up again
        // by its address. If it has gone, Find gives a negative row and the view stays as it is.
        const int row = m_sources.Find(m_fullViewAddress);
        if (row >= 0)
            m_modes->ToggleFullView(&m_sources.At(row));
        break;
    }
    case PendingSteps::Step::CameraMenu:
        m_modes->ToggleCameraMenu();
        break;
    case PendingSteps::Step::EnterAdvanced:
        m_modes->EnterAdvancedMode();
        break;
    }
}

void MyLayout2::OnPendingTimer(wxTimerEvent&)
{
    m_pending.Run();
}

CameraControl* MyLayout2::CameraTable() const
{
    // Null until Init has created the video window, and also while that window has no table yet,
    // so callers have to check the result.
    return m_pSimpleWindow ? m_pSimpleWindow->GetCameraTable() : nullptr;
}

bool MyLayout2::FromCameraList(const wxCommandEvent& event) const
{
    // The property list offers the same menu; its rows are no camera entries.
    return event.GetEventObject() == m_pCameraList;
}

void MyLayout2::OnRenameCamera(wxCommandEvent& event)
{
    const int row = event.GetInt();
    if (!FromCameraList(event) || !m_sources.HasRow(row))
        return;
    // The list already shows the edited address; it is read back from column 0 and handed to the
    // entry of the same row.
    m_sources.Readdress(row, m_pCameraList->GetItemText(row, 0));
}

void MyLayout2::OnDeleteCamera(wxCommandEvent& event)
{
    // A camera row goes through m_sources, because an entry stands behind it. A property row is
    // nothing but text, so the list drops it directly after a range check made here.
    if (FromCameraList(event))
        m_sources.Remove(event.GetInt());
    else if (event.GetInt() >= 0 && event.GetInt() < m_pPropertyList->GetItemCount())
        m_pPropertyList->DeleteItem(event.GetInt());
}

void MyLayout2::OnCameraFirmwareUpdate(wxCommandEvent& event)
{
    const int row = event.GetInt();
    if (!FromCameraList(event) || !m_sources.HasRow(row))
        return;
    // Whatever address the list shows is written to the table first, so that the copy taken below
    // carries it into the dialog.
    m_sources.Readdress(row, m_pCameraList->GetItemText(row, 0));
    // The dialog's loop may change the table: it gets a copy.
    const MyCameraSource source = m_sources.At(row);
    RunUpdateDialog("Update " + source.m_name, &source);
}

void MyLayout2::RunUpdateDialog(const wxString& title, const MyCameraSource* source)
{
    MyUpdateDlg dialog(this, -1, "Update a firmware.", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                       "dialogBox");
    dialog.SetTitle(title);
    // The dialog asks at the moment it needs to know, so the answer reflects the sources as they
    // are then. Capturing this is enough, as the dialog does not outlive this call.
    dialog.SetPortHolders([this](int comPort) { return SourcesHoldingPort(comPort); });
    dialog.InitSerial(source);
    dialog.ShowModal();
}

// ---- View modes --------------------------------------------------------------

void MyLayout2::OnFullView(wxCommandEvent&)
{
    if (!m_sources.Current())
    {
        OperatorBoxes::Show("Select a camera.", "Notice", this);
        return;
    }
    ToggleFullView(m_sources.Current());
}

void MyLayout2::ToggleFullView(const MyCameraSource* source)
{
    if (!source)
        return;
    // The address is kept rather than the pointer, because the step may run after the source has
    // gone. A second request before then overwrites it, so the camera asked for last is the one
    // shown.
    m_fullViewAddress = source->m_address;
    m_pending.Ask(PendingSteps::Step::FullView);
}

void MyLayout2::OnEnterAdvancedMode(wxCommandEvent&)
{
    // A camera being identified may still lose its tile: enter once it is done.
    m_pending.Ask(PendingSteps::Step::EnterAdvanced);
}

void MyLayout2::OnExitAdvancedMode(wxCommandEvent&)
{
    // An apply in a column keeps its window until it ends.
    m_pAdvancedWindow->Operations().WhenIdle([this] { m_modes->ExitAdvancedMode(); });
}

// ---- Tool bar ---------------------------------------------------------------

void MyLayout2::OnRescan(wxCommandEvent&)
{
    // Rescan closes every tile, so it is asked for as a step and not called from the button.
    m_pending.Ask(PendingSteps::Step::Rescan);
}

void MyLayout2::Rescan()
{
    wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    // The advanced-mode columns borrow the tiles' pictures: give them back
    // before the tiles are closed.
    m_modes->LeaveAdvancedMode();
    // Detection is told to stop before anything is emptied and to restart only once the tiles, the
    // modes and the source table hold no cameras. Restarting earlier could let a newly found
    // camera be wiped with the old ones.
    QueueCommandEvent(m_pEventSink, MYEVT_STOP_DETECTION);
    m_modes->CloseFullView();
    m_pSimpleWindow->ClearAll();
    m_modes->CamerasGone();
    m_sources.Clear();
    QueueCommandEvent(m_pEventSink, MYEVT_RESTART_DETECTION);
    m_pPropertyList->DeleteAllItems();
    wxEndBusyCursor();
}

void MyLayout2::OnAddSerialCamera(wxCommandEvent&)
{
    MySerialPort dialog(this, -1, "Connect to a serial port.", wxDefaultPosition, wxSize(500, 300));
    wxArrayString ports;
    // Read anew at each opening, so an adapter plugged in since the last time is offered too.
    EnumerateSerialPorts(ports);
    for (const wxString& port : ports)
        dialog.AppendPort(port);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Without a port there is nothing the cameras could be reached on.
    if (dialog.m_port < 1 || dialog.m_portText.empty())
        return;
    m_sources.AddSerialCameras(dialog.m_portText, dialog.m_port, dialog.m_baud, dialog.m_cameraCount);
}

void MyLayout2::OnFirmwareUpdate(wxCommandEvent&)
{
    // Late datagrams must not be taken from the update's own exchanges. The
    // table may not be there yet; then there is nothing to switch.
    CameraControl* table = CameraTable();
    if (table)
        table->NotifyLateDatagrams(false);
    // This returns only when the dialog has been closed, so the notices stay off for the whole
    // update and come back afterwards, whatever its outcome.
    RunUpdateDialog("Update", nullptr);
    if (table)
        table->NotifyLateDatagrams(true);
}

void MyLayout2::OnWebPage(wxCommandEvent&)
{
    CameraControl* table = CameraTable();
    const CameraInfo* record = table ? table->Current().Record() : nullptr;
    // The address came from the network: only a plain host makes a URL.
    const wxString url = record && record->m_type == CAMERA_TYPE_IP ? WebPageUrl(record->m_address) : wxString();
    // Empty without a table, without a current record, for a camera that is not of the IP type and
    // for an address that WebPageUrl turns down. All of these end in the same message as a browser
    // that does not start.
    if (url.empty())
    {
        OperatorBoxes::Show("Failed to execute a web browswer.", "Message", this);
        return;
    }
    if (!m_pBrowser->Open(url))
        OperatorBoxes::Show("Failed to execute a web browswer.", "Message", this);
}

void MyLayout2::OnBandwidthToggle(wxCommandEvent& event)
{
    const bool high = event.IsChecked();
    m_sources.SetHighBandwidth(high);
    m_pToolbar->m_pHighToggle->SetBackgroundColour(high ? palette::kLightGrey : palette::kMidGrey);
    m_pToolbar->m_pHighToggle->Refresh();
}

void MyLayout2::OnOsdMenu(wxCommandEvent&)
{
    // Pressed during an exchange: it acts once the exchange has ended.
    m_pending.Ask(PendingSteps::Step::CameraMenu);
}

void MyLayout2::OnToggleSourcePane(wxCommandEvent&)
{
    // Showing the pane again splits at kMainSash, so a position the operator dragged the sash to
    // before is not restored. The log pane does the same with kLogSash.
    TogglePane(m_pMainSplitter, m_pLeftPanel, m_sourcePaneShown,
               [this] { m_pMainSplitter->SplitVertically(m_pLeftPanel, m_pRightPanel, kMainSash); });
}

void MyLayout2::OnToggleLogPane(wxCommandEvent&)
{
    TogglePane(m_pRightSplitter, m_pLogCtrl, m_logPaneShown,
               [this] { m_pRightSplitter->SplitHorizontally(m_pSimpleWindow, m_pLogCtrl, kLogSash); });
}

void MyLayout2::OnInfo(wxCommandEvent&)
{
    MyInfoDialog dialog(this, "Info", wxDefaultPosition, wxSize(300, 300));
    dialog.ShowModal();
}

// ---- Caption bar, frame events and closing --------------------------------

void MyLayout2::OnMinimize(wxCommandEvent&)
{
    Iconize(true);
}

void MyLayout2::OnMaximize(wxCommandEvent&)
{
    if (m_maximized)
    {
        Move(m_restoreRect.GetPosition());
        // The -1 leaves the other dimension as it is, so width and height are set one after the
        // other.
        SetSize(m_restoreRect.width, -1);
        SetSize(-1, m_restoreRect.height);
        m_maximized = false;
    }
    else
    {
        // Asked again at each click, since the frame may have been moved to another display.
        m_maximizedRect = WorkArea();
        // Has to be read before SetSize, which overwrites both values. With the frame at 200, 100
        // and a client area of 1200 by 800, the next click moves it back to 200, 100 and sets 1200
        // by 800.
        m_restoreRect = wxRect(GetPosition(), GetClientSize());
        SetSize(m_maximizedRect);
        m_maximized = true;
    }
    Refresh();
    Update();
}

void MyLayout2::OnSize(wxSizeEvent& event)
{
    // Init puts the advanced window in no sizer, so it is sized to the client area by hand.
    // Skipping the event then lets the frame lay out its sizers.
    if (m_pAdvancedWindow)
        m_pAdvancedWindow->SetSize(GetClientSize());
    event.Skip();
}

void MyLayout2::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    dc.Clear();
    event.Skip();
}

void MyLayout2::OnPaintSash(wxPaintEvent& event)
{
    // Bound to three splitters, and the event object tells which one is painting. The event is not
    // skipped, so the splitter's own handler does not draw its sash over this one.
    auto* splitter = static_cast<wxSplitterWindow*>(event.GetEventObject());
    wxPaintDC dc(splitter);
    dc.Clear();
    dc.SetBrush(wxBrush(palette::kSash));
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxSize size = splitter->GetSize();
    const int sash = splitter->GetSashPosition();
    // Splitting vertically means a vertical bar between left and right: with the sash at 360 the
    // bar starts at x 360 and runs the full height. Otherwise it lies across the full width at y
    // equal to the sash position.
    if (splitter->GetSplitMode() == wxSPLIT_VERTICAL)
        dc.DrawRectangle(sash, 0, splitter->GetSashSize(), size.y);
    else
        dc.DrawRectangle(0, sash, size.x, splitter->GetSashSize());
}

void MyLayout2::OnSashMoved(wxSplitterEvent& event)
{
    // Repaints the whole splitter with its background, so that no bar is left where the sash was
    // before.
    if (auto* splitter = dynamic_cast<wxWindow*>(event.GetEventObject()))
        splitter->Refresh(true);
}

void MyLayout2::OnCloseWindow(wxCloseEvent& event)
{
    if (IsBeingDeleted())
        return;
    // Closing releases the camera table: not while an exchange uses it.
    if (IsBusy() && event.CanVeto())
        event.Veto();
    // A vetoed close is not lost: the step stays with m_pending and the frame closes once the
    // exchange has ended.
    m_pending.Ask(PendingSteps::Step::Close);
}

void MyLayout2::OnTitlebarClose(wxCommandEvent&)
{
    if (IsBeingDeleted())
        return;
    // The caption bar sends no wxCloseEvent, so there is nothing to veto; the step is the same as
    // in OnCloseWindow.
    m_pending.Ask(PendingSteps::Step::Close);
}

bool MyLayout2::StopsGoFirst(PendingSteps::Step step)
{
    // A key or knob still held would leave its camera moving once its tile
    // and line are gone: the stops go out first, and the step waits for them.
    CameraControl* table = CameraTable();
    if (!table || !table->StopAllDrives())
        return false;
    // The step comes round again after the stops. Closing with a key held runs Close, sends the
    // stops and asks for Close once more; when StopAllDrives then returns false, RunCloseSequence
    // follows.
    m_pending.Ask(step);
    return true;
}

void MyLayout2::RunCloseSequence()
{
    // No log text or announcement may reach this frame from here on, whichever
    // thread sends it.
    if (GetLogTarget() == this)
        SetLogTarget(nullptr);
    // The owner is told while the windows and cameras still exist, and the pointer is cleared
    // afterwards so that it is not called again.
    if (m_owner)
        m_owner->MainFrameClosing();
    m_owner = nullptr;
    // Outside the grid the advanced columns may still hold pictures that belong to the tiles. They
    // let go of them here, before ClearAll closes the tiles.
    if (m_modes->Mode() != LAYOUT_MODE_GRID)
    {
        m_pMainSplitter->Show();
        m_pAdvancedWindow->DetachCameras();
    }
    m_modes->CloseFullView();
    m_pSimpleWindow->ClearAll();
    // The camera table no longer writes to them.
    m_sources.CloseSerialPorts();
    // wxWidgets deletes a top-level window later, not inside this call, so the step that led here
    // can still return through m_pending, a member of this frame.
    Destroy();
}
