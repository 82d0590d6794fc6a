#pragma once
// What the operator asked of the main window while an exchange with a camera
// ran. The windows let the event loop run while they wait for a camera, so a
// close, a rescan, a change of ticks, the enlarged view's opening or closing or
// a pressed button would otherwise pull the camera table, or the window whose
// handler waits, from under the exchange: each waits in the idle queue, behind
// what was asked before it, until no exchange runs. A step asked again before
// it ran keeps its first turn.
#include <array>

#include "Camera/IdleQueue.h"

class PendingSteps
{
public:
    // A close ends the steps: none runs after it.
    enum class Step
    {
        Close,
        Rescan,
        Reconcile, // bring every row's connection in line with its tick
        FullView,  // open or close the enlarged view
        CameraMenu,
        EnterAdvanced,
        ExitAdvanced,
    };
    static constexpr std::size_t kStepCount = 7;

    class Host
    {
    public:
        virtual ~Host() = default;
        // Asked while an exchange runs: the step waits.
        virtual void StepWaits(Step step) = 0;
        virtual void RunStep(Step step) = 0;
    };

    PendingSteps(Host& host, IdleQueue& queue) : m_host(host), m_queue(queue) {}
    ~PendingSteps() { m_queue.Forget(this); }
    PendingSteps(const PendingSteps&) = delete;
    PendingSteps& operator=(const PendingSteps&) = delete;

    // Asks for the step: it runs from the event loop once its turn has come.
    void Ask(Step step);
    bool IsAsked(Step step) const { return m_asked[Index(step)]; }
    bool ExchangeRuns() const { return m_queue.ExchangeRuns(); }
    IdleQueue& Queue() const { return m_queue; }

private:
    static std::size_t Index(Step step) { return static_cast<std::size_t>(step); }
    void Take(Step step);

    Host& m_host;
    IdleQueue& m_queue;
    std::array<bool, kStepCount> m_asked{};
    bool m_closed = false;
};
