#include "Discovery/MyThread.h"

#include <wx/log.h>
#include <wx/utils.h>

MyThread::MyThread(MyThreadOwner* owner) : wxThread(wxTHREAD_DETACHED), m_pOwner(owner) {}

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
                return;
        }
        wxMilliSleep(1);
    }
}
