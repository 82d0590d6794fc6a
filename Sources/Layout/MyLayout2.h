#pragma once
// The main window: caption bar, tool bar and, below them, three splitters: the
// camera list over the property list on the left, the video area over the
// colour log on the right. It shows the camera-source table (the list, the
// tiles) and keeps the view mode (grid, one camera enlarged, advanced mode);
// its colour log is the toolkit's log target while it exists.
//
// Handlers that run camera exchanges let the event loop run while they wait;
// a close, a rescan, a change of ticks or a button that needs the camera
// table, arriving meanwhile, waits in the pending steps until the exchange has ended.
#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

#include "Common/Log.h"
#include "Connections/CameraSourceTable.h"
#include "Connections/PendingSteps.h"
#include "Layout/Frame/FrameSourceView.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/Frame/FrameModes.h"

class BrowserLauncher;
class CameraControl;
class MyAdvancedWindow;
class MyListCtrl;
class MySimpleWindow;
class MyTitlebar;
class MyToolbar;
class wxBoxSizer;
class wxListEvent;
class wxLog;
class wxPanel;
class wxSplitterEvent;
class wxSplitterWindow;
class MyColourLog;

// What the frame needs of the application that creates it.
class MainFrameOwner
{
public:
    virtual ~MainFrameOwner() = default;
    // Called first thing when the frame closes: the owner forgets the frame.
    virtual void MainFrameClosing() = 0;
};

class MyLayout2 : public wxFrame, public LogTarget, private PendingSteps::Host
{
public:
    using LayoutMode = FrameModes::LayoutMode;
    static constexpr LayoutMode LAYOUT_MODE_GRID = FrameModes::LAYOUT_MODE_GRID;
    static constexpr LayoutMode LAYOUT_MODE_FULL = FrameModes::LAYOUT_MODE_FULL;
    static constexpr LayoutMode LAYOUT_MODE_ADVANCED = FrameModes::LAYOUT_MODE_ADVANCED;
    static constexpr int kMaxSources = CameraSourceTable::kMaxSources;
    static constexpr int kMaxCamerasPerLine = CameraSourceTable::kMaxCamerasPerLine;
    static constexpr int ID_CAMERA_LIST = 6006;
    static constexpr int ID_PROPERTY_LIST = 6007;

    // eventSink receives the rescan's stop and restart requests. The camera
    // table listens on and sends to the VISCA ports (tests pass others).
    MyLayout2(MainFrameOwner* owner, wxEvtHandler* eventSink, const wxString& windowName,
              unsigned short viscaListenPort = 52381, unsigned short viscaCameraPort = 52381);
    ~MyLayout2() override;

    // Copies the record into the source table and the camera list. Returns the
    // new number of sources, -1 when the table is full, -3 when the ADDRESS is
    // already listed (each with a log line). id goes to the list row: -1 for a
    // network camera, the camera number on its line for a serial one.
    int AddCameraSource(const MyCameraSource* source, int id) { return m_sources.Add(*source, id); }
    // Fills the property list with the source's figures.
    void ShowSourceInfo(const MyCameraSource* source);

    int GetSourceCount() const { return m_sources.Count(); }
    MyCameraSource& GetSource(int index) { return m_sources.At(index); }
    // Index of the first used entry with that ADDRESS, or -1.
    int FindSource(const wxString& address) const { return m_sources.Find(address); }
    // NAMEs of the serial sources that hold COM port comPort open (ticked cameras).
    wxArrayString SourcesHoldingPort(int comPort) const { return m_sources.HoldingPort(comPort); }
    MyCameraSource* GetCurrentSource() const { return m_sources.Current(); }

    // A camera was selected on a tile: it becomes current and the buttons that
    // need a current camera are enabled.
    void CameraSelected(MyCameraSource* source) { m_modes->CameraSelected(source); }
    // Opens or closes the enlarged view of the source (not in advanced mode),
    // once no exchange runs: the view may be the window whose handler waits.
    void ToggleFullView(const MyCameraSource* source);

    int GetLayoutMode() const { return m_modes->Mode(); }
    // The frame keeps its own maximised state; the title bar does not drag it then.
    bool IsMaximized() const override { return m_maximized; }
    // True while an exchange with a camera is under way.
    bool IsBusy() const { return m_pending.IsBusy(); }

    // Replaces the way the web page is opened.
    void SetBrowserLauncher(std::unique_ptr<BrowserLauncher> launcher);

    MyColourLog* GetLogControl() const { return m_pLogCtrl; }
    MyTitlebar* GetTitlebar() const { return m_pTitlebar; }
    MyToolbar* GetToolbar() const { return m_pToolbar; }
    MyListCtrl* GetCameraList() const { return m_pCameraList; }
    MyListCtrl* GetPropertyList() const { return m_pPropertyList; }
    MySimpleWindow* GetSimpleWindow() const { return m_pSimpleWindow; }
    MyAdvancedWindow* GetAdvancedWindow() const { return m_pAdvancedWindow; }
    wxSplitterWindow* GetMainSplitter() const { return m_pMainSplitter; }
    wxSplitterWindow* GetLeftSplitter() const { return m_pLeftSplitter; }
    wxSplitterWindow* GetRightSplitter() const { return m_pRightSplitter; }

    // LogTarget: queues MYEVT_LOG to this frame, the line's kind as its number.
    void QueueLogText(const wxString& text) override;
    void QueueLogLine(const LogMessage& line) override;

private:
    void Init(unsigned short viscaListenPort, unsigned short viscaCameraPort);
    void BindToolbar();
    wxRect WorkArea() const;

    void OnLog(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnTitlebarClose(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMinimize(wxCommandEvent& event);
    void OnMaximize(wxCommandEvent& event);
    void OnPaintSash(wxPaintEvent& event);
    void OnSashMoved(wxSplitterEvent& event);

    void OnSourceSelected(wxListEvent& event);
    void OnSourceRowDeleted(wxListEvent& event);
    void OnSourceChecked(wxListEvent& event);
    void OnSourceUnchecked(wxListEvent& event);
    void OnRenameCamera(wxCommandEvent& event);
    void OnDeleteCamera(wxCommandEvent& event);
    void OnCameraFirmwareUpdate(wxCommandEvent& event);

    void OnRescan(wxCommandEvent& event);
    void OnAddSerialCamera(wxCommandEvent& event);
    void OnFirmwareUpdate(wxCommandEvent& event);
    void OnWebPage(wxCommandEvent& event);
    void OnBandwidthToggle(wxCommandEvent& event);
    void OnOsdMenu(wxCommandEvent& event);
    void OnToggleSourcePane(wxCommandEvent& event);
    void OnToggleLogPane(wxCommandEvent& event);
    void OnEnterAdvancedMode(wxCommandEvent& event);
    void OnExitAdvancedMode(wxCommandEvent& event);
    void OnFullView(wxCommandEvent& event);
    void OnInfo(wxCommandEvent& event);

    // The steps behind the handlers.
    // True when the step must wait for stops it made go out first (it is asked again).
    bool StopsGoFirst(PendingSteps::Step step);
    void RunCloseSequence();
    void Rescan();
    void OnPendingTimer(wxTimerEvent& event);
    CameraControl* CameraTable() const;
    bool FromCameraList(const wxCommandEvent& event) const;
    // Shows the update dialog for the source (null: the dialog lists the ports).
    void RunUpdateDialog(const wxString& title, const MyCameraSource* source);

    // PendingSteps::Host
    bool ExchangeRuns() const override;
    void LookAgainIn(std::chrono::milliseconds delay) override;
    void RunStep(PendingSteps::Step step) override;

    MainFrameOwner* m_owner;
    wxEvtHandler* m_pEventSink;
    wxPanel* m_pLeftPanel = nullptr;
    wxPanel* m_pRightPanel = nullptr;
    wxSplitterWindow* m_pMainSplitter = nullptr;
    wxSplitterWindow* m_pLeftSplitter = nullptr;
    wxSplitterWindow* m_pRightSplitter = nullptr;
    wxBoxSizer* m_pBodySizer = nullptr;
    MyListCtrl* m_pCameraList = nullptr;
    MyListCtrl* m_pPropertyList = nullptr;
    MySimpleWindow* m_pSimpleWindow = nullptr;
    MyColourLog* m_pLogCtrl = nullptr;
    MyAdvancedWindow* m_pAdvancedWindow = nullptr;
    MyTitlebar* m_pTitlebar = nullptr;
    MyToolbar* m_pToolbar = nullptr;
    bool m_logPaneShown = true;
    bool m_sourcePaneShown = true;
    wxLog* m_pPreviousLogTarget = nullptr;
    bool m_maximized = true;
    wxRect m_restoreRect;
    wxRect m_maximizedRect;
    std::unique_ptr<BrowserLauncher> m_pBrowser;

    wxTimer m_pendingTimer;
    PendingSteps m_pending;
    FrameSourceView m_view;
    CameraSourceTable m_sources;
    std::unique_ptr<FrameModes> m_modes; // made once the windows it switches are
    wxString m_fullViewAddress;          // the source whose enlarged view was asked for

    wxDECLARE_EVENT_TABLE();
};
