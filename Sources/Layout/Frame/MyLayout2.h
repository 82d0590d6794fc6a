#pragma once
// The main window: caption bar, tool bar and, below them, the panes (the
// camera list over the property list, the video area over the colour log).
// It owns the windows and the parts that run them: the camera-source table
// with its lists, the view modes, the tool-bar commands, the colour log as
// the program's log, and its own place on the screen.
//
// Handlers that run camera exchanges let the event loop run while they wait;
// a close, a rescan, a change of ticks or a button that needs the camera
// table, arriving meanwhile, waits in the pending steps until the exchange has ended.
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

#include "Connections/CameraSourceTable.h"
#include "Connections/PendingSteps.h"
#include "Layout/Frame/FrameLists.h"
#include "Layout/Frame/FrameLog.h"
#include "Layout/Frame/FrameModes.h"
#include "Layout/Frame/FramePanes.h"
#include "Layout/Frame/FramePlacement.h"
#include "Layout/Frame/FrameSourceView.h"
#include "Layout/Frame/ToolbarCommands.h"
#include "Layout/Frame/WaitSign.h"

class CameraControl;
class MyAdvancedWindow;
class MyColourLog;
class MyListCtrl;
class MySimpleWindow;
class MyTitlebar;
class MyToolbar;
class wxListEvent;
class wxSplitterWindow;

// What the frame needs of the application that creates it.
class MainFrameOwner
{
public:
    virtual ~MainFrameOwner() = default;
    // Called first thing when the frame closes: the owner forgets the frame.
    virtual void MainFrameClosing() = 0;
};

class MyLayout2 : public wxFrame, private PendingSteps::Host
{
public:
    using LayoutMode = FrameModes::LayoutMode;
    static constexpr LayoutMode LAYOUT_MODE_GRID = FrameModes::LAYOUT_MODE_GRID;
    static constexpr LayoutMode LAYOUT_MODE_FULL = FrameModes::LAYOUT_MODE_FULL;
    static constexpr LayoutMode LAYOUT_MODE_ADVANCED = FrameModes::LAYOUT_MODE_ADVANCED;

    // eventSink receives the rescan's stop and restart requests. The camera
    // table listens on and sends to the VISCA ports (tests pass others).
    MyLayout2(MainFrameOwner* owner, wxEvtHandler* eventSink, const wxString& windowName,
              unsigned short viscaListenPort = 52381, unsigned short viscaCameraPort = 52381);
    ~MyLayout2() override;

    // The listed camera sources, shown in the camera list and the tiles.
    CameraSourceTable& Sources() { return m_sources; }
    FrameLists& Lists() const { return *m_lists; }
    // The program's log target while the frame stands.
    FrameLog& Log() const { return *m_log; }
    ToolbarCommands& Commands() const { return *m_commands; }

    // A camera was selected on a tile: it becomes current and the buttons that
    // need a current camera are enabled.
    void CameraSelected(MyCameraSource* source) { m_modes->CameraSelected(source); }
    // Opens or closes the enlarged view of the source (not in advanced mode),
    // once no exchange runs: the view may be the window whose handler waits.
    void ToggleFullView(const MyCameraSource* source) { m_modes->AskFullView(source); }

    int GetLayoutMode() const { return m_modes->Mode(); }
    // The frame keeps its own maximised state; the title bar does not drag it then.
    bool IsMaximized() const override { return m_placement.IsMaximized(); }
    // True while an exchange with a camera is under way.
    bool IsBusy() const { return m_pending.ExchangeRuns(); }

    MyColourLog* GetLogControl() const { return &m_panes->Log(); }
    MyToolbar* GetToolbar() const { return m_pToolbar; }
    MyListCtrl* GetCameraList() const { return &m_panes->CameraList(); }
    MyListCtrl* GetPropertyList() const { return &m_panes->PropertyList(); }
    MySimpleWindow* GetSimpleWindow() const { return &m_panes->Video(); }
    MyAdvancedWindow* GetAdvancedWindow() const { return m_pAdvancedWindow; }
    wxSplitterWindow* GetMainSplitter() const { return &m_panes->MainSplitter(); }
    wxSplitterWindow* GetLeftSplitter() const { return &m_panes->LeftSplitter(); }
    wxSplitterWindow* GetRightSplitter() const { return &m_panes->RightSplitter(); }

private:
    void LayOutWindows();

    void OnLog(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnTitlebarClose(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMinimize(wxCommandEvent& event);
    void OnMaximize(wxCommandEvent& event);

    void OnSourceSelected(wxListEvent& event);
    void OnSourceRowDeleted(wxListEvent& event);
    void OnSourceChecked(wxListEvent& event);
    void OnSourceUnchecked(wxListEvent& event);
    void OnRenameCamera(wxCommandEvent& event);
    void OnDeleteCamera(wxCommandEvent& event);
    void OnCameraFirmwareUpdate(wxCommandEvent& event);

    // The steps behind the handlers.
    // True when the step must wait for stops it made go out first (it is asked again).
    bool StopsGoFirst(PendingSteps::Step step);
    void RunCloseSequence();
    void Rescan();
    CameraControl* Control() const;

    // PendingSteps::Host
    void StepWaits(PendingSteps::Step step) override;
    void RunStep(PendingSteps::Step step) override;

    MainFrameOwner* m_owner;
    wxEvtHandler* m_pEventSink;
    FramePlacement m_placement;
    WaitSign m_waitSign;
    PendingSteps m_pending;
    FrameSourceView m_view;
    CameraSourceTable m_sources;
    MyAdvancedWindow* m_pAdvancedWindow = nullptr;
    MyTitlebar* m_pTitlebar = nullptr;
    MyToolbar* m_pToolbar = nullptr;
    // Made once the windows each works on are.
    std::unique_ptr<FramePanes> m_panes;
    std::unique_ptr<FrameLog> m_log;
    std::unique_ptr<ToolbarCommands> m_commands;
    std::unique_ptr<FrameLists> m_lists;
    std::unique_ptr<FrameModes> m_modes;

    wxDECLARE_EVENT_TABLE();
};
