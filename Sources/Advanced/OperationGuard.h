#pragma once
// One camera operation at a time across the advanced-mode window: a read, an
// apply, an editor's send or a keypad's send. The sender's own guard covers
// only the moment a command is in flight; this one covers a whole operation,
// whose pauses and progress updates let other handlers run in between.
//
// Whatever must not happen during an operation (releasing a camera, closing
// the window) goes through WhenIdle, which runs it at once when nothing runs,
// or from the event loop after the operation's handler has returned.
#include <functional>
#include <memory>
#include <vector>

#include <wx/event.h>

class OperationGuard : public wxEvtHandler
{
public:
    // The operation lasts as long as its hold.
    class Hold
    {
    public:
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        friend class OperationGuard;
        explicit Hold(OperationGuard& guard);
        OperationGuard& m_guard;
    };

    OperationGuard() = default;
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;

    // A hold when no operation runs; null otherwise.
    std::unique_ptr<Hold> TryBegin();
    bool IsBusy() const { return m_busy; }

    void WhenIdle(std::function<void()> action);

private:
    void End();
    void RunWaiting();

    bool m_busy = false;
    bool m_runScheduled = false;
    std::vector<std::function<void()>> m_waiting;
};
