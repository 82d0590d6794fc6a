#include "Camera/ExchangeGuard.h"

#include "Camera/ViscaCommandId.h"

ExchangeGuard::Send::Send(ExchangeGuard& guard, bool serial, int id)
    : m_guard(guard)
    , m_guarded(!serial || !IsExemptOnSerial(id))
{
    ++m_guard.m_activeSends;
    if (m_guarded)
        ++m_guard.m_inFlight;
}

ExchangeGuard::Send::~Send()
{
    if (m_guarded)
        --m_guard.m_inFlight;
    if (--m_guard.m_activeSends == 0)
        m_guard.SendEnded();
}

bool ExchangeGuard::IsExemptOnSerial(int id)
{
    return id == VISCA_PRESET_RCL || id == VISCA_SWING_RCL || id == VISCA_PATTN_RCL || id == VISCA_GROUP_RCL ||
           id == VISCA_PT_STOP;
}

bool ExchangeGuard::WouldTurnAway(bool serial, int id) const
{
    return InFlight() && (!serial || !IsExemptOnSerial(id));
}

void ExchangeGuard::WhenIdle(std::function<void()> fn)
{
    m_idleWork.push_back(std::move(fn));
    if (!IsBusy())
        SendEnded();
}

void ExchangeGuard::SendEnded()
{
    if (m_idleWork.empty() || m_runScheduled)
        return;
    m_runScheduled = true;
    m_post([this] { RunIdleWork(); });
}

void ExchangeGuard::RunIdleWork()
{
    m_runScheduled = false;
    // A send that started meanwhile asks again when it ends.
    while (!m_idleWork.empty() && !IsBusy())
    {
        std::function<void()> fn = std::move(m_idleWork.front());
        m_idleWork.erase(m_idleWork.begin());
        fn();
    }
}
