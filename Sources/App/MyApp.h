#pragma once
// The application object: start-up and shut-down, the NDI discovery thread it
// owns, and the program-wide requests to select a camera or toggle the full view.
#include <wx/app.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>

#include "Discovery/MyThread.h"
#include "Layout/Frame/MyLayout2.h"

class CNDIDetectThread;

// The main frame while it is shown; null before and once it starts closing.
extern std::atomic<MyLayout2*> g_pMainFrame;

class MyApp : public wxApp, public MyThreadOwner, public MainFrameOwner
{
public:
    bool OnInit() override;
    int OnExit() override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    // Notes when the operator last did something (see OnIdleBuild).
    int FilterEvent(wxEvent& event) override;

    void StopDetectThread();

    // True once the standard --help was shown: the program then ends cleanly.
    static bool HelpWasShown() { return s_helpShown; }

    MyLayout2* GetFrame() const { return m_pFrame; }
    CNDIDetectThread* GetDetectThread();

    // MyThreadOwner
    wxCriticalSection& WorkerLock() override { return m_detectLock; }
    MyThread* RegisteredWorker() override;
    void ForgetWorker(MyThread* worker) override;
    wxEvtHandler* WorkerEventSink() override { return this; }

    // MainFrameOwner
    void MainFrameClosing() override;

private:
    void StartDetectThread();
    // Builds what the window holds hidden ahead of its first use, a piece per
    // idle pass, once the window stands with its properties panel and while
    // the operator has left it alone for a moment: a piece holds the window
    // up for a while.
    void OnIdleBuild(wxIdleEvent& event);

    void OnSourceFound(wxCommandEvent& event);
    void OnDetectionEnded(wxCommandEvent& event);
    void OnRestart(wxCommandEvent& event);
    void OnStopDetection(wxCommandEvent& event);
    void OnSelectCamera(wxCommandEvent& event);
    void OnFullView(wxCommandEvent& event);

    wxCriticalSection m_detectLock;
    CNDIDetectThread* m_pDetectThread = nullptr;
    MyLayout2* m_pFrame = nullptr;
    std::chrono::steady_clock::time_point m_lastInput;
    // Wakes the loop for the next piece once the operator has been still long enough.
    wxTimer m_buildTimer;
    static bool s_helpShown;

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(MyApp);
