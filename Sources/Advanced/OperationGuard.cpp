/*
 * Lets one operation run at a time: TryBegin marks the guard busy, and the hold's destructor frees
 * it.
 */
#include "Advanced/OperationGuard.h"

OperationGuard::Hold::Hold(OperationGuard& guard)
    : m_guard(guard)
    , m_running(guard.m_queue)
{
}

OperationGuard::Hold::~Hold()
{
    m_guard.m_busy = false;
}

std::unique_ptr<OperationGuard::Hold> OperationGuard::TryBegin()
{
    if (m_busy)
        return nullptr;
    m_busy = true;
    return std::unique_ptr<Hold>(new Hold(*this));
}
