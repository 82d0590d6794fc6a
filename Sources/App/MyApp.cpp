/*
 * Starts the program, runs its discovery thread and shuts both down in order. Start-up readies the
 * toolkit and the NDI runtime, shows the frame, then starts the thread; a source found comes in as
 * a command event with its name, which is looked up in the thread's list and entered in the
 * frame's source table. Requests to select a camera or toggle the full view go through that same
 * table. Hidden pages are built in idle passes meanwhile. A null m_pFrame marks a frame that is
 * gone, so camera events that arrive late change nothing.
 */
#include "App/MyApp.h"

#include <wx/cmdline.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/utils.h>

#include "Common/DebugTrace.h"
#include "Common/Events.h"
#include "Common/Log.h"
#include "Common/OutsideTextWx.h"
#include "Discovery/NDIDetectThread.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Platform/Ndi/NdiLog.h"
#include "Platform/Ndi/NdiRuntime.h"

std::atomic<MyLayout2*> g_pMainFrame{nullptr};
bool MyApp::s_helpShown = false;

namespace
{
constexpr auto kStillBeforeBuilding = std::chrono::milliseconds(500);
}

// clang-format off
wxBEGIN_EVENT_TABLE(MyApp, wxApp)
    EVT_COMMAND(wxID_ANY, MYEVT_SOURCE_FOUND, MyApp::OnSourceFound)
    EVT_COMMAND(wxID_ANY, MYEVT_DETECTION_ENDED, MyApp::OnDetectionEnded)
    EVT_COMMAND(wxID_ANY, MYEVT_RESTART_DETECTION, MyApp::OnRestart)
    EVT_COMMAND(wxID_ANY, MYEVT_STOP_DETECTION, MyApp::OnStopDetection)
    EVT_COMMAND(wxID_ANY, MYEVT_SELECT_CAMERA, MyApp::OnSelectCamera)
    EVT_COMMAND(wxID_ANY, MYEVT_FULL_VIEW, MyApp::OnFullView)
wxEND_EVENT_TABLE()
// clang-format on

bool MyApp::OnInit()
{
    // The base class parses the command line here and returns false after --help too, which is why
    // OnCmdLineHelp leaves a mark for main().
    if (!wxApp::OnInit())
        return false;
    ReadDebugTraceSwitch();
    wxInitAllImageHandlers();
    wxSocketBase::Initialize();
    // No window here handles idle or update-UI events, and live video wakes
    // the loop hundreds of times a second: sending both to every control of
    // the settings pages on each wake cost more than painting the pictures.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    // The runtime's own complaints (refused network input, bad configuration lines).
    HoldLogUntilTarget();
    NdiSetLogHandler([](const std::string& line) { PostLogMessage(OwnTextFromBytes(line)); });
    // A failure is reported by the discovery thread, which tries again.
    NDIlib_initialize();

    m_pFrame = new MyLayout2(this, this, "frame");
    m_pFrame->Freeze();
    m_pFrame->Show();
    m_pFrame->Thaw();

    g_pMainFrame = m_pFrame;
    SetLogTarget(&m_pFrame->Log());
    Bind(wxEVT_IDLE, &MyApp::OnIdleBuild, this);
    m_buildTimer.SetOwner(this);
    // The handler has nothing to do: the timer event only has to wake the loop, and the idle pass
    // that follows runs OnIdleBuild again.
    Bind(wxEVT_TIMER, [](wxTimerEvent&) {}, m_buildTimer.GetId());

    StartDetectThread();
    return true;
}

int MyApp::FilterEvent(wxEvent& event)
{
    // The pointer and the keys only: the program's own command events (log
    // text, list changes) say nothing about the operator.
    if (dynamic_cast<wxMouseEvent*>(&event) || dynamic_cast<wxKeyEvent*>(&event))
        m_lastInput = std::chrono::steady_clock::now();
    return Event_Skip;
}

void MyApp::OnIdleBuild(wxIdleEvent& event)
{
    event.Skip();
    if (!m_pFrame)
    {
        Unbind(wxEVT_IDLE, &MyApp::OnIdleBuild, this);
        m_buildTimer.Stop();
        return;
    }
    // The panel comes with one of the video area's first timer ticks.
    if (!m_pFrame->GetSimpleWindow()->Control())
        return;
    const auto still = std::chrono::steady_clock::now() - m_lastInput;
    if (still < kStillBeforeBuilding)
    {
        // For input 200 ms ago the timer is set to 300 + 1 ms; the extra one makes up for the
        // fraction the cast cuts off, so the loop does not wake just short of the limit. Newer
        // input does not move a running timer: the pass it wakes sets it again.
        if (!m_buildTimer.IsRunning())
            m_buildTimer.StartOnce(
                int(std::chrono::duration_cast<std::chrono::milliseconds>(kStillBeforeBuilding - still).count()) + 1);
        return;
    }
    // One piece per pass, so input gets its turn in between; once nothing is left to build the
    // handler takes itself off.
    if (m_pFrame->GetAdvancedWindow()->BuildNextColumn())
        event.RequestMore();
    else
        Unbind(wxEVT_IDLE, &MyApp::OnIdleBuild, this);
}

int MyApp::OnExit()
{
    wxBusyCursor busy;
    // The frame's pointers go first, so the steps below no longer reach it. The runtime is
    // destroyed only after the workers have ended, since a thread still inside it would lose it in
    // mid-call.
    MainFrameClosing();
    StopDetectThread();
    MyThread::WaitForExitingWorkers();
    NDIlib_destroy();
    NdiSetLogHandler(nullptr);
    return 0;
}

bool MyApp::OnCmdLineHelp(wxCmdLineParser& parser)
{
    s_helpShown = true;
    return wxApp::OnCmdLineHelp(parser);
}

void MyApp::MainFrameClosing()
{
    SetLogTarget(nullptr);
    g_pMainFrame = nullptr;
    m_pFrame = nullptr;
}

MyThread* MyApp::RegisteredWorker()
{
    return m_pDetectThread;
}

void MyApp::ForgetWorker(MyThread* worker)
{
    // Clears the pointer only for the worker registered now, so an older one that ends late cannot
    // wipe out its successor. Takes no lock itself; WorkerLock() gives callers the one to hold.
    if (m_pDetectThread == worker)
        m_pDetectThread = nullptr;
}

CNDIDetectThread* MyApp::GetDetectThread()
{
    wxCriticalSectionLocker hold(m_detectLock);
    return m_pDetectThread;
}

void MyApp::StartDetectThread()
{
    auto* thread = new CNDIDetectThread(this);
    {
        // Registered before it runs: a thread that ended at once could otherwise be forgotten
        // before it was entered, and the pointer would stay behind.
        wxCriticalSectionLocker hold(m_detectLock);
        m_pDetectThread = thread;
    }
    if (thread->Run() != wxTHREAD_NO_ERROR)
    {
        wxLogError("Can't create the thread!");
        {
            wxCriticalSectionLocker hold(m_detectLock);
            m_pDetectThread = nullptr;
        }
        // A thread that never ran does not delete itself, so it is deleted here, after the pointer
        // to it is gone.
        delete thread;
    }
}

void MyApp::StopDetectThread()
{
    RequestWorkerStop(*this);
    WaitForWorkerEnd(*this);
}

void MyApp::OnStopDetection(wxCommandEvent&)
{
    if (GetDetectThread())
        StopDetectThread();
}

void MyApp::OnRestart(wxCommandEvent&)
{
    wxBusyCursor busy;
    if (GetDetectThread())
        StopDetectThread();
    DebugTrace("###################### Restart the detection thread.\n");
    StartDetectThread();
}

void MyApp::OnDetectionEnded(wxCommandEvent&) {}

void MyApp::OnSourceFound(wxCommandEvent& event)
{
    wxCriticalSectionLocker hold(m_detectLock);
    if (!m_pDetectThread || !m_pFrame)
        return;
    if (m_pFrame->Sources().Count() >= CameraSourceTable::kMaxSources)
    {
        PostLogMessage("Too many cameras.");
        return;
    }
    const wxString& name = event.GetString();
    const unsigned count = m_pDetectThread->GetSourceCount();
    for (unsigned i = 0; i < count; ++i)
    {
        const MyCameraSource& record = m_pDetectThread->GetSource(i);
        if (record.m_name != name)
        {
            wxMilliSleep(5);
            continue;
        }
        // The first record of that name decides: one without an address or URL is reported and not
        // added, and later records of the same name are not looked at.
        if (!record.m_name.empty() && !record.m_address.empty() && !record.m_url.empty())
            m_pFrame->Sources().Add(record, -1);
        else
            PostLogMessage("!!!!!!!!!!!!!!!!!!!!!!!Source information seems wrong.");
        return;
    }
}

void MyApp::OnSelectCamera(wxCommandEvent& event)
{
    if (!m_pFrame)
        return;
    const int index = m_pFrame->Sources().Find(event.GetString());
    if (index >= 0)
        m_pFrame->CameraSelected(&m_pFrame->Sources().At(index));
}

void MyApp::OnFullView(wxCommandEvent& event)
{
    if (m_pFrame)
    {
        // Only the video area changes, so only it is frozen.
        wxWindow* area = m_pFrame->GetSimpleWindow();
        area->Freeze();
        const int index = m_pFrame->Sources().Find(event.GetString());
        if (index >= 0)
        {
            m_pFrame->ToggleFullView(&m_pFrame->Sources().At(index));
            m_pFrame->Update();
        }
        area->Thaw();
    }
    // Passes the event on to further handlers, whether or not a camera was found.
    event.Skip();
}
