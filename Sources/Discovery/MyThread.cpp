#include "Discovery/MyThread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <wx/log.h>
#include <wx/utils.h>

#include <map>
#include <mutex>

namespace {
// The system thread of each owner's worker that has unregistered: it still
// runs the toolkit's own thread clean-up for a moment after its destructor.
std::mutex g_endingLock;
std::map<const MyThreadOwner*, pid_t> g_ending;

bool SystemThreadAlive(pid_t tid)
{
    return syscall(SYS_tgkill, getpid(), tid, 0) == 0;
}
}

MyThread::MyThread(MyThreadOwner* owner) : wxThread(wxTHREAD_DETACHED), m_pOwner(owner) {}

void MyThread::UnregisterFromOwner()
{
    if (!m_pOwner)
        return;
    {
        std::lock_guard<std::mutex> hold(g_endingLock);
        g_ending[m_pOwner] = gettid();
    }
    wxCriticalSectionLocker hold(m_pOwner->WorkerLock());
    m_pOwner->ForgetWorker(this);
    m_pOwner = nullptr;
}

void RequestWorkerStop(MyThreadOwner& owner)
{
    wxCriticalSectionLocker hold(owner.WorkerLock());
    if (MyThread* worker = owner.RegisteredWorker())
    {
        if (worker->Delete() != wxTHREAD_NO_ERROR)
            wxLogDebug("Can't delete the thread!");
    }
}

void WaitForWorkerEnd(MyThreadOwner& owner)
{
    for (;;)
    {
        {
            wxCriticalSectionLocker hold(owner.WorkerLock());
            if (!owner.RegisteredWorker())
                break;
        }
        wxMilliSleep(1);
    }
    // Then until its system thread is gone, so nothing the caller tears down
    // next (at exit: the toolkit) is still in use by it. Bounded, in case the
    // thread number has been taken again meanwhile.
    pid_t tid = 0;
    {
        std::lock_guard<std::mutex> hold(g_endingLock);
        auto it = g_ending.find(&owner);
        if (it != g_ending.end())
        {
            tid = it->second;
            g_ending.erase(it);
        }
    }
    for (int i = 0; tid && i < 1000 && SystemThreadAlive(tid); ++i)
        wxMilliSleep(1);
}
