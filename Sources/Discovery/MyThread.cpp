/*
 * Ends detached workers in two stages. RequestWorkerStop flags and wakes the worker, and
 * WaitForWorkerEnd polls until its destructor has unregistered it. OnExit then keeps the thread
 * counted until its OS thread ends, which WaitForExitingWorkers waits for.
 */
#include "Discovery/MyThread.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Common/DebugTrace.h"
#include <wx/utils.h>

namespace {
std::mutex g_exitingLock;
std::condition_variable g_exitingDone;
int g_exitingWorkers = 0;
pthread_key_t g_exitKey;
pthread_once_t g_exitKeyOnce = PTHREAD_ONCE_INIT;

// Runs when the worker's OS thread really ends, after all of the toolkit's code on it.
void WorkerThreadEnded(void*)
{
    std::lock_guard<std::mutex> hold(g_exitingLock);
    --g_exitingWorkers;
    g_exitingDone.notify_all();
}

void CreateExitKey()
{
    pthread_key_create(&g_exitKey, &WorkerThreadEnded);
}
}

MyThread::MyThread(MyThreadOwner* owner) : wxThread(wxTHREAD_DETACHED), m_pOwner(owner) {}

void MyThread::OnExit()
{
    pthread_once(&g_exitKeyOnce, &CreateExitKey);
    {
        std::lock_guard<std::mutex> hold(g_exitingLock);
        // Counted before the destructor unregisters the worker, so WaitForExitingWorkers called
        // after WaitForWorkerEnd cannot miss this thread.
        ++g_exitingWorkers;
    }
    // Any non-null value makes the key's destructor run at thread end.
    pthread_setspecific(g_exitKey, this);
}

void MyThread::WaitForExitingWorkers()
{
    std::unique_lock<std::mutex> hold(g_exitingLock);
    g_exitingDone.wait(hold, [] { return g_exitingWorkers == 0; });
}

wxThreadError MyThread::RequestStop()
{
    // Delete comes before the wake-ups, so a woken worker already finds TestDestroy true.
    const wxThreadError result = Delete();
    {
        // Set under the lock the pause tests it under; otherwise the notify could fall between
        // test and sleep and be lost.
        std::lock_guard<std::mutex> hold(m_stopLock);
        m_stopRequested = true;
    }
    m_stopChanged.notify_all();
    WakeWaits();
    return result;
}

bool MyThread::PauseUnlessStopped(unsigned ms)
{
    std::unique_lock<std::mutex> hold(m_stopLock);
    // wait_for returns the flag, hence the negation; a flag set earlier ends the pause without
    // sleeping.
    return !m_stopChanged.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stopRequested; });
}

void MyThread::UnregisterFromOwner()
{
    if (!m_pOwner)
        return;
    wxCriticalSectionLocker hold(m_pOwner->WorkerLock());
    m_pOwner->ForgetWorker(this);
    m_pOwner = nullptr;
}

void RequestWorkerStop(MyThreadOwner& owner)
{
    wxCriticalSectionLocker hold(owner.WorkerLock());
    // The worker needs this same lock to unregister, so it cannot be destroyed during RequestStop.
    if (MyThread* worker = owner.RegisteredWorker())
    {
        if (worker->RequestStop() != wxTHREAD_NO_ERROR)
            DebugTrace("Can't delete the thread!\n");
    }
}

void WaitForWorkerEnd(MyThreadOwner& owner)
{
    for (;;)
    {
        {
            wxCriticalSectionLocker hold(owner.WorkerLock());
            if (!owner.RegisteredWorker())
                return;
        }
        // Slept outside the lock, which the worker's destructor must take to unregister.
        wxMilliSleep(1);
    }
}
