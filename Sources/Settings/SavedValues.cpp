/*
 * Moves saved camera values between the page's snapshot and a map keyed by address, so that an
 * address held in the snapshot is not also held in the map.
 */
#include "Settings/SavedValues.h"

#include "Camera/CameraInfo.h"
#include "Camera/OperationCamera.h"

namespace
{
bool SameCamera(const CameraInfo& a, const CameraInfo& b)
{
    // Two empty addresses do not match, so a blank snapshot belongs to no camera.
    return !a.m_address.empty() && a.m_address == b.m_address && a.m_transport == b.m_transport;
}
} // namespace

SavedValues::SavedValues(CameraInfo& shown)
    : m_shown(shown)
{
}

void SavedValues::Bring(const CameraInfo& record)
{
    if (SameCamera(m_shown, record))
        return;
    // A camera re-added at the same address starts without saved values.
    if (m_shown.m_address != record.m_address)
        KeepShownAside();
    auto aside = m_aside.find(record.m_address);
    if (aside != m_aside.end() && SameCamera(aside->second, record))
        m_shown = aside->second;
    else
        m_shown = CameraInfo();
    // An entry with the same address but another transport is dropped here too, not only one just
    // restored.
    if (aside != m_aside.end())
        m_aside.erase(aside);
}

void SavedValues::Take(const CameraInfo& record, SavedCopy copy)
{
    if (m_shown.m_address != record.m_address)
        KeepShownAside();
    // The snapshot is about to hold newer values for this address.
    m_aside.erase(record.m_address);
    if (copy == SavedCopy::Whole)
        m_shown = record;
    else
        m_shown.SetSavedValues(record);
}

bool SavedValues::AreOf(const OperationCamera& camera) const
{
    return camera.Record() != nullptr && !m_shown.m_address.empty() && m_shown.m_address == camera.Address();
}

void SavedValues::KeepShownAside()
{
    if (!m_shown.m_address.empty())
        m_aside[m_shown.m_address] = m_shown;
}
