#include "Connections/PendingSteps.h"

void PendingSteps::Ask(Step step)
{
    m_asked[Index(step)] = true;
    Run();
}

void PendingSteps::Run()
{
    for (std::size_t next = 0; next < kStepCount;)
    {
        if (!m_asked[next])
        {
            ++next;
            continue;
        }
        if (IsBusy())
        {
            if (m_ownExchanges == 0)
                m_host.LookAgainIn(kLookAgain);
            return;
        }
        m_asked[next] = false;
        const Step step = static_cast<Step>(next);
        m_host.RunStep(step);
        if (step == Step::Close)
            return;
        // A step may ask for one that runs before it.
        next = 0;
    }
}
