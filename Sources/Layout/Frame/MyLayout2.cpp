/*
 * Builds the main frame from its parts and passes their events on: camera-list events to the
 * source table or the lists' figures, title-bar events to the placement or the close. Steps that
 * must not cut into a camera exchange are asked of m_pending; StepWaits puts up a sign for the
 * ones that may wait long, and RunStep carries a step out when its turn comes. The parts hold
 * references to one another, so the constructor's order matters. Closing from either source ends
 * in RunCloseSequence.
 */
#include "Layout/Frame/MyLayout2.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/utils.h>

#include "Camera/CameraControl.h"
#include "Common/Events.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyTitlebar.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/Artwork.h"
#include "Layout/Widgets/Palette.h"
#include "Layout/Widgets/PrivateFonts.h"

// clang-format off
wxBEGIN_EVENT_TABLE(MyLayout2, wxFrame)
    EVT_COMMAND(wxID_ANY, MYEVT_LOG, MyLayout2::OnLog)
    EVT_LIST_ITEM_CHECKED(FramePanes::ID_CAMERA_LIST, MyLayout2::OnSourceChecked)
    EVT_LIST_ITEM_UNCHECKED(FramePanes::ID_CAMERA_LIST, MyLayout2::OnSourceUnchecked)
    EVT_LIST_ITEM_SELECTED(FramePanes::ID_CAMERA_LIST, MyLayout2::OnSourceSelected)
    EVT_LIST_DELETE_ITEM(FramePanes::ID_CAMERA_LIST, MyLayout2::OnSourceRowDeleted)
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
    : m_owner(owner), m_pEventSink(eventSink), m_placement(*this), m_pending(*this, IdleQueue::Program()),
      m_sources(m_view, m_pending)
{
    Create(nullptr, wxID_ANY, "VELDRAN Manager", wxDefaultPosition, wxDefaultSize,
           wxBORDER_NONE | wxRESIZE_BORDER, windowName);
    m_pAdvancedWindow = new MyAdvancedWindow(this, wxDefaultPosition, wxDefaultSize, "scrolledWindow");
    // Files that could not be added are remembered here and reported further down, once the colour
    // log has been made.
    const wxArrayString missingFonts = AddPrivateFonts();

    wxIcon icon;
    icon.CopyFromBitmap(artwork::Load("titlebar-logo.png"));
    SetIcon(icon);
    SetBackgroundColour(palette::kTrack);

    m_pTitlebar = new MyTitlebar(this, this, wxSize(-1, 30));
    m_pToolbar = new MyToolbar(this, wxSize(-1, 24));
    // The other buttons are bound by the panes, the modes and ToolbarCommands;
    // the bar starts with the buttons that need a camera disabled.
    m_pToolbar->m_pRescanButton->Bind(wxEVT_BUTTON,
                                      [this](wxCommandEvent&) { m_pending.Ask(PendingSteps::Step::Rescan); });
    m_panes = std::make_unique<FramePanes>(*this, *m_pToolbar, viscaListenPort, viscaCameraPort);
    m_log = std::make_unique<FrameLog>(*this, m_panes->Log());
    for (const wxString& path : missingFonts)
        wxLogWarning("Cannot add the font file \"%s\".", path);
    // The commands come before the lists, which take a reference to them; the modes and the view
    // follow once the windows they work on stand.
    m_commands = std::make_unique<ToolbarCommands>(*this, *m_pToolbar, m_panes->Video(), m_sources);
    m_lists = std::make_unique<FrameLists>(m_panes->CameraList(), m_panes->PropertyList(), m_sources, *m_commands);
    LayOutWindows();

    m_modes = std::make_unique<FrameModes>(*this, m_panes->MainSplitter(), *m_pToolbar, m_panes->Video(),
                                           *m_pAdvancedWindow, m_sources, m_pending);
    // m_sources has held m_view since before any window existed; from here on its calls reach the
    // real list, tiles and modes.
    m_view.Attach(*this, m_panes->CameraList(), m_panes->Video(), *m_modes);
    Bind(wxEVT_CLOSE_WINDOW, &MyLayout2::OnCloseWindow, this);
    Bind(wxEVT_SIZE, &MyLayout2::OnSize, this);
    Bind(wxEVT_PAINT, &MyLayout2::OnPaint, this);
}

MyLayout2::~MyLayout2() = default;

void MyLayout2::LayOutWindows()
{
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    titleRow->Add(m_pTitlebar, 1, wxEXPAND | wxALL);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(&m_panes->MainSplitter(), 1, wxFIXED_MINSIZE | wxEXPAND | wxALL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(titleRow, 0, wxEXPAND | wxALL);
    top->Add(m_pToolbar, 0, wxEXPAND | wxALL);
    top->Add(body, 1, wxEXPAND | wxALL, 3);

    // The frame gets its size before the sizer is set, so Layout places the windows for the full
    // work area.
    m_placement.FillWorkArea();
    SetMinSize(wxSize(1024, 768));
    SetSizer(top);
    Layout();
    Refresh();
    Update();
}

void MyLayout2::OnLog(wxCommandEvent& event)
{
    m_log->Append(event);
    event.Skip();
}

void MyLayout2::OnSourceSelected(wxListEvent& event)
{
    m_lists->RowSelected(event.GetIndex());
}

void MyLayout2::OnSourceRowDeleted(wxListEvent& event)
{
    m_lists->RowDeleting(event.GetIndex());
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

void MyLayout2::OnRenameCamera(wxCommandEvent& event)
{
    m_lists->AddressEdited(event);
}

void MyLayout2::OnDeleteCamera(wxCommandEvent& event)
{
    m_lists->DeleteAsked(event);
}

void MyLayout2::OnCameraFirmwareUpdate(wxCommandEvent& event)
{
    m_lists->UpdateAsked(event);
}

void MyLayout2::StepWaits(PendingSteps::Step step)
{
    // Leaving a window or the program waits until an apply has ended, which
    // may take seconds.
    if (step == PendingSteps::Step::Close)
        m_waitSign.Begin("Closing once the camera exchange has ended.");
    else if (step == PendingSteps::Step::ExitAdvanced)
        m_waitSign.Begin("Leaving the advanced mode once the camera exchange has ended.");
}

void MyLayout2::RunStep(PendingSteps::Step step)
{
    // The same two steps for which StepWaits puts up the sign; it comes down before the step
    // itself runs.
    if (step == PendingSteps::Step::Close || step == PendingSteps::Step::ExitAdvanced)
        m_waitSign.End();
    switch (step)
    {
    case PendingSteps::Step::Close:
        // If stops had to go out, the step has been asked for again and comes back through here
        // later.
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
        m_modes->ToggleAskedFullView();
        break;
    case PendingSteps::Step::CameraMenu:
        m_modes->ToggleCameraMenu();
        break;
    case PendingSteps::Step::EnterAdvanced:
        m_modes->EnterAdvancedMode();
        break;
    case PendingSteps::Step::ExitAdvanced:
        m_modes->ExitAdvancedMode();
        break;
    }
}

// Null until the panes are made, and when the video area has no control.
CameraControl* MyLayout2::Control() const
{
    return m_panes ? m_panes->Video().Control() : nullptr;
}

// True tells the caller to leave the step for now, because it is queued again behind the stops. On
// its next run the test is repeated, and the step goes ahead once StopAllDrives finds nothing to
// stop.
bool MyLayout2::StopsGoFirst(PendingSteps::Step step)
{
    // A key or knob still held would leave its camera moving once its tile
    // and line are gone: the stops go out first, and the step waits for them.
    CameraControl* control = Control();
    if (!control || !control->StopAllDrives())
        return false;
    m_pending.Ask(step);
    return true;
}

// Detection is told to stop before the table is emptied and to start again only afterwards, so the
// new search begins with an empty list. The tiles close before the sources they show are cleared.
void MyLayout2::Rescan()
{
    wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    QueueCommandEvent(m_pEventSink, MYEVT_STOP_DETECTION);
    m_modes->CloseAllTiles();
    m_sources.Clear();
    QueueCommandEvent(m_pEventSink, MYEVT_RESTART_DETECTION);
    m_lists->ClearFigures();
    wxEndBusyCursor();
}

void MyLayout2::OnMinimize(wxCommandEvent&)
{
    Iconize(true);
}

void MyLayout2::OnMaximize(wxCommandEvent&)
{
    m_placement.ToggleMaximized();
}

void MyLayout2::OnSize(wxSizeEvent& event)
{
    // The advanced window is in no sizer, so it is fitted to the client area by hand; Skip lets
    // the frame lay out the rest.
    if (m_pAdvancedWindow)
        m_pAdvancedWindow->SetSize(GetClientSize());
    event.Skip();
}

void MyLayout2::OnPaint(wxPaintEvent& event)
{
    // A paint handler has to create a wxPaintDC, or the area stays marked as needing a repaint.
    wxPaintDC dc(this);
    dc.Clear();
    event.Skip();
}

void MyLayout2::OnCloseWindow(wxCloseEvent& event)
{
    // Destroy deletes a frame later, not at once, so another close event can still arrive in
    // between.
    if (IsBeingDeleted())
        return;
    // Closing releases the camera control: not while an exchange uses it
    // nor while a box waits before it; then it closes later.
    m_pending.Ask(PendingSteps::Step::Close);
    // The step may have run inside Ask, in which case the frame is already being deleted.
    // Otherwise the close is vetoed and the frame stays until RunStep reaches it; an event that
    // cannot be vetoed is left alone.
    if (!IsBeingDeleted() && event.CanVeto())
        event.Veto();
}

// Takes the same path as OnCloseWindow, but a command event has nothing to veto.
void MyLayout2::OnTitlebarClose(wxCommandEvent&)
{
    if (IsBeingDeleted())
        return;
    m_pending.Ask(PendingSteps::Step::Close);
}

// Runs only from RunStep, after the drives have been stopped. The order counts: the log stops
// taking text, the owner is told, the tiles close, and only then do the serial ports.
void MyLayout2::RunCloseSequence()
{
    // No log text or announcement may reach this frame from here on, whichever
    // thread sends it.
    m_log->StopTaking();
    if (m_owner)
        m_owner->MainFrameClosing();
    // Dropped so that the owner is not called again through this frame.
    m_owner = nullptr;
    m_modes->CloseAllTiles();
    // The camera control no longer writes to them.
    m_sources.CloseSerialPorts();
    // wxWidgets puts off deleting a top-level window until pending events are handled, so the
    // calls that led here can still return into the frame.
    Destroy();
}
