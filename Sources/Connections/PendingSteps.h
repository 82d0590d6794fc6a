#pragma once
// What the operator asked for while an exchange with a camera ran. The
// windows let the event loop run while they wait for a camera, so a close, a
// rescan, a change of ticks, the enlarged view's opening or closing or a
// pressed button would otherwise pull the camera table, or the window whose
// handler waits, from under the exchange: each waits here until no exchange
// runs, then they run in the order of Step.
#include <array>
#include <chrono>

class PendingSteps
{
public:
    // In the order they run. A close ends the run: nothing runs after it.
    enum class Step
    {
        Close,
        Rescan,
        Reconcile, // bring every row's connection in line with its tick
        FullView,  // open or close the enlarged view
        CameraMenu,
        EnterAdvanced,
    };
    static constexpr std::size_t kStepCount = 6;
    static constexpr std::chrono::milliseconds kLookAgain{20};

    class Host
    {
    public:
        virtual ~Host() = default;
        // An exchange runs that no step started (a tile's, the keypad's, the
        // advanced window's); it ends without telling anyone.
        virtual bool ExchangeRuns() const = 0;
        // Calls Run once the delay has passed, unless such a call is on its way.
        virtual void LookAgainIn(std::chrono::milliseconds delay) = 0;
        virtual void RunStep(Step step) = 0;
    };

    // Counts an exchange that a step runs, for as long as it lasts. What is
    // asked meanwhile runs when the step has returned, without looking again.
    class OwnExchange
    {
    public:
        explicit OwnExchange(PendingSteps& steps) : m_steps(steps) { ++m_steps.m_ownExchanges; }
        ~OwnExchange() { --m_steps.m_ownExchanges; }
        OwnExchange(const OwnExchange&) = delete;
        OwnExchange& operator=(const OwnExchange&) = delete;

    private:
        PendingSteps& m_steps;
    };

    explicit PendingSteps(Host& host) : m_host(host) {}

    // Asks for the step, then runs what may run.
    void Ask(Step step);
    bool IsAsked(Step step) const { return m_asked[Index(step)]; }
    // True while an exchange runs, a step's or another.
    bool IsBusy() const { return m_ownExchanges > 0 || m_host.ExchangeRuns(); }
    // Runs the asked steps in order while no exchange runs. While another's
    // exchange runs it looks again in kLookAgain; a step's own exchange ends
    // inside this run, which then goes on.
    void Run();

private:
    static std::size_t Index(Step step) { return static_cast<std::size_t>(step); }

    Host& m_host;
    std::array<bool, kStepCount> m_asked{};
    int m_ownExchanges = 0;
};
