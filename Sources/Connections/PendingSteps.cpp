/*
 * Ask marks a step and queues Take, which runs it through the host; a repeat while the mark stands
 * adds nothing.
 */
#include "Connections/PendingSteps.h"

void PendingSteps::Ask(Step step)
{
    if (m_closed || IsAsked(step))
        return;
    m_asked[Index(step)] = true;
    if (m_queue.ExchangeRuns())
        m_host.StepWaits(step);
    m_queue.Ask(IdleQueue::Kind::Operator, this, [this, step] { Take(step); });
}

void PendingSteps::Take(Step step)
{
    if (m_closed || !IsAsked(step))
        return;
    // Cleared first: a step that asks for itself again while it runs must be queued anew.
    m_asked[Index(step)] = false;
    m_host.RunStep(step);
    // A close that waits for stops asks for itself again.
    if (step == Step::Close && !IsAsked(Step::Close))
        m_closed = true;
}
