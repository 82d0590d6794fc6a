#include "Camera/IdleQueue.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/evtloop.h>

IdleQueue& IdleQueue::Program()
{
    // Never destroyed: a run it posted may still be on its way at exit.
    static IdleQueue* const queue = new IdleQueue([](std::function<void()> run) {
        // The console application: this layer has no window code to know another.
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->CallAfter(std::move(run));
    });
    return *queue;
}

void IdleQueue::Ask(Kind kind, const void* owner, std::function<void()> work)
{
    // The operator's work that runs asks for more (a step's box): that runs
    // inside it, as a call would; asked from a box's own loop, it waits.
    const bool insideTheRunningOne =
        m_menusOpen == 0 && (!m_operatorRuns || wxEventLoopBase::GetActive() == m_operatorLoop);
    if (kind == Kind::Operator && !ExchangeRuns() && Waiting() == 0 && !m_cameraRuns && insideTheRunningOne)
    {
        RunOperatorWork(work);
        PostRun();
        return;
    }
    (kind == Kind::Camera ? m_camera : m_operator).push_back({owner, std::move(work)});
    if (!ExchangeRuns())
        PostRun();
}

void IdleQueue::Forget(const void* owner)
{
    for (std::deque<Work>* queue : {&m_operator, &m_camera})
        queue->erase(std::remove_if(queue->begin(), queue->end(),
                                    [owner](const Work& work) { return work.owner == owner; }),
                     queue->end());
}

void IdleQueue::Ended()
{
    if (--m_running == 0)
        PostRun();
}

void IdleQueue::MenuClosed()
{
    if (--m_menusOpen == 0)
        PostRun();
}

void IdleQueue::PostRun()
{
    if (m_posted || Waiting() == 0)
        return;
    m_posted = true;
    m_post([this] {
        m_posted = false;
        RunWaiting();
    });
}

bool IdleQueue::RunFront(std::deque<Work>& queue)
{
    if (queue.empty() || ExchangeRuns())
        return false;
    const std::function<void()> run = std::move(queue.front().run);
    queue.pop_front();
    if (&queue == &m_operator)
        RunOperatorWork(run);
    else
        run();
    return true;
}

void IdleQueue::RunOperatorWork(const std::function<void()>& work)
{
    const bool wasRunning = m_operatorRuns;
    const wxEventLoopBase* wasLoop = m_operatorLoop;
    m_operatorRuns = true;
    m_operatorLoop = wxEventLoopBase::GetActive();
    work();
    m_operatorRuns = wasRunning;
    m_operatorLoop = wasLoop;
}

void IdleQueue::RunWaiting()
{
    // Work that runs the event loop (a box, an exchange of its own) brings
    // this back from inside it: only the camera core's may run then, and
    // only inside the operator's.
    if (m_cameraRuns)
        return;
    for (;;)
    {
        m_cameraRuns = true;
        while (RunFront(m_camera))
        {
        }
        m_cameraRuns = false;
        if (m_operatorRuns || m_menusOpen > 0 || !m_camera.empty())
            return;
        if (!RunFront(m_operator))
            return;
    }
}
