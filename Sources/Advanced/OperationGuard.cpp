#include "Advanced/OperationGuard.h"

OperationGuard::Hold::Hold(OperationGuard& guard)
    : m_guard(guard)
{
}

OperationGuard::Hold::~Hold()
{
    m_guard.End();
}

std::unique_ptr<OperationGuard::Hold> OperationGuard::TryBegin()
{
    if (m_busy)
        return nullptr;
    m_busy = true;
    return std::unique_ptr<Hold>(new Hold(*this));
}

void OperationGuard::WhenIdle(std::function<void()> action)
{
    if (!m_busy && m_waiting.empty())
    {
        action();
        return;
    }
    m_waiting.push_back(std::move(action));
}

void OperationGuard::End()
{
    m_busy = false;
    if (m_waiting.empty() || m_runScheduled)
        return;
    // Not from here: the operation's caller may still use what they remove.
    m_runScheduled = true;
    CallAfter([this] {
        m_runScheduled = false;
        RunWaiting();
    });
}

void OperationGuard::RunWaiting()
{
    // An operation that began meanwhile runs them when it ends.
    if (m_busy)
        return;
    std::vector<std::function<void()>> waiting;
    waiting.swap(m_waiting);
    for (auto& action : waiting)
        action();
}
