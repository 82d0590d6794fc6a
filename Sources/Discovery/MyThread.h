#pragma once
// Detached worker with an owner. Stopping protocol: the owner calls Delete under
// its lock (Delete does not wait for a detached thread) and wakes whatever the
// worker waits in, then polls under the same lock until the worker's
// destructor has cleared the owner's pointer.
#include <wx/thread.h>

#include <condition_variable>
#include <mutex>

class wxEvtHandler;
class MyThread;

class MyThreadOwner
{
public:
    virtual ~MyThreadOwner() = default;
    virtual wxCriticalSection& WorkerLock() = 0;
    // The worker the owner holds, read under WorkerLock(); null once it is gone.
    virtual MyThread* RegisteredWorker() = 0;
    // Called by the worker's destructor under WorkerLock().
    virtual void ForgetWorker(MyThread* worker) = 0;
    // Where the worker queues its events.
    virtual wxEvtHandler* WorkerEventSink() = 0;
};

class MyThread : public wxThread
{
public:
    explicit MyThread(MyThreadOwner* owner);

    // Returns once every worker whose Entry has returned has also left the
    // toolkit's thread code. The destructor clears the owner's pointer while the
    // toolkit still has work to do on that thread; a process that exits in that
    // window crashes in the toolkit's per-thread clean-up.
    static void WaitForExitingWorkers();

    // Called by the owner under its lock: asks the thread to end and wakes its
    // pauses and the waits it registered.
    wxThreadError RequestStop();

protected:
    void OnExit() override;

    // Sleeps up to ms; false, at once, when a stop was requested.
    bool PauseUnlessStopped(unsigned ms);
    // Wakes the runtime waits the thread is in; runs under the owner's lock,
    // under which the thread keeps what it waits on.
    virtual void WakeWaits() {}

    // The most-derived destructor calls this first, so the owner never reads
    // members that are already being destroyed.
    void UnregisterFromOwner();

    MyThreadOwner* m_pOwner;

private:
    std::mutex m_stopLock;
    std::condition_variable m_stopChanged;
    bool m_stopRequested = false;
};

// Asks the owner's worker to end; returns at once.
void RequestWorkerStop(MyThreadOwner& owner);
// Returns once the worker's destructor has unregistered it (polls 1 ms apart).
void WaitForWorkerEnd(MyThreadOwner& owner);
