#pragma once
// One camera operation at a time across the advanced-mode window: a read, an
// apply, an editor's send or a keypad's send. The sender's own guard covers
// only the moment a command is in flight; this one covers a whole operation,
// whose pauses and progress updates let other handlers run in between. For
// as long as it runs, an exchange runs for the idle queue: what must not
// happen during an operation (releasing a camera, leaving the window,
// closing) waits there.
#include <memory>

#include "Camera/IdleQueue.h"

class OperationGuard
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
        IdleQueue::Running m_running;
    };

    explicit OperationGuard(IdleQueue& queue = IdleQueue::Program()) : m_queue(queue) {}
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;

    // A hold when no operation runs; null otherwise.
    std::unique_ptr<Hold> TryBegin();
    bool IsBusy() const { return m_busy; }

private:
    IdleQueue& m_queue;
    bool m_busy = false;
};
