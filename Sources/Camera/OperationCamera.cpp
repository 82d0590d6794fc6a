#include "Camera/OperationCamera.h"

#include "Camera/CameraInfo.h"

OperationCamera::OperationCamera(CameraInfo* record)
    : m_record(record)
{
    if (record == nullptr)
        return;
    m_transport = record->m_transport;
    m_address = record->m_address;
    m_type = record->m_type;
}

bool OperationCamera::Holds() const
{
    // A freed slot has an empty address and no transport; a slot taken again
    // has another address, or the same one with a new transport.
    return m_record != nullptr && m_transport != nullptr && !m_address.empty() &&
           m_record->m_address == m_address && m_record->m_transport == m_transport;
}

bool OperationCamera::Present() const
{
    return Holds() && m_record->m_identified;
}

bool OperationCamera::Is(const CameraInfo* record, const wxString& address) const
{
    return m_record != nullptr && record == m_record && address == m_address;
}
