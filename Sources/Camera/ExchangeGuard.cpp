/*
 * Counts sends through the lifetime of a scoped object and decides from the guarded count whether
 * a new command must wait outside.
 */
#include "Camera/ExchangeGuard.h"

#include "Camera/ViscaCommandId.h"

ExchangeGuard::Send::Send(ExchangeGuard& guard, bool serial, int id)
    : m_guard(guard)
    , m_guarded(!serial || !IsExemptOnSerial(id))
    , m_running(guard.m_queue)
{
    ++m_guard.m_activeSends;
    if (m_guarded)
        ++m_guard.m_inFlight;
}

ExchangeGuard::Send::~Send()
{
    if (m_guarded)
        --m_guard.m_inFlight;
    --m_guard.m_activeSends;
}

bool ExchangeGuard::IsExemptOnSerial(int id)
{
    return id == VISCA_PRESET_RCL || id == VISCA_SWING_RCL || id == VISCA_PATTN_RCL || id == VISCA_GROUP_RCL ||
           id == VISCA_PT_STOP;
}

// While a guarded command is in flight, VISCA_PT_STOP passes on a serial line but is turned away
// on a network one.
bool ExchangeGuard::WouldTurnAway(bool serial, int id) const
{
    return InFlight() && (!serial || !IsExemptOnSerial(id));
}
