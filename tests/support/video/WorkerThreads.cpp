#include "support/video/WorkerThreads.h"

#include <fstream>
#include <string>
#include <thread>

#include <wx/dir.h>
#include <wx/log.h>
#include <wx/thread.h>

namespace {

// The toolkit makes some locks on first use, maybe on a worker, and destroys
// them at exit: taking them here orders the workers' use before that.
void TouchToolkitLocks()
{
    class Joinable : public wxThread
    {
    public:
        Joinable() : wxThread(wxTHREAD_JOINABLE) {}
        ExitCode Entry() override { return nullptr; }
    } touch;
    if (touch.Run() == wxTHREAD_NO_ERROR)
        touch.Wait();
    wxLog::FlushActive();
    wxLog::GetComponentLevel(wxString());
}

std::string ThreadName(const wxString& dir)
{
    std::ifstream comm((dir + "/comm").ToStdString());
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

int WorkerThreads::Count()
{
    // Toolkit threads of our own keep the program's name; the libraries'
    // helpers (GLib, D-Bus, dconf) name theirs.
    const std::string own = ThreadName("/proc/self");
    int count = 0;
    wxDir tasks("/proc/self/task");
    if (!tasks.IsOpened())
        return 0;
    wxString task;
    for (bool more = tasks.GetFirst(&task); more; more = tasks.GetNext(&task))
        if (ThreadName("/proc/self/task/" + task) == own)
            ++count;
    return count;
}

WorkerThreads::WorkerThreads()
{
    // Sanitizers start a helper thread with the first thread; count it in.
    std::thread([] {}).join();
    TouchToolkitLocks();
    m_baseline = Count();
}

bool WorkerThreads::WaitUntilGone(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool gone;
    while (!(gone = Count() <= m_baseline) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    TouchToolkitLocks();
    return gone;
}
