/*
 * Manages a fixed array of slots in which an empty address marks a free one. Add fills the first
 * free slot and gives it a new transport, Find searches by address, and Release empties the slot
 * again. m_count follows the slots in use.
 */
#include "Camera/CameraTable.h"

#include "Camera/MyVISCASerialPort.h"
#include "Camera/MyVISCAoverIP.h"
#include "Common/CameraTypes.h"
#include "Common/Log.h"
#include "Discovery/MyCameraSource.h"

CameraTable::CameraTable()
{
    for (CameraInfo& slot : m_slots)
        slot.Reset();
}

CameraTable::~CameraTable()
{
    for (CameraInfo& slot : m_slots)
        slot.Reset();
}

CameraInfo* CameraTable::Add(const MyCameraSource& source)
{
    const wxString address = source.m_address;
    if (m_count >= kMaxCameras)
    {
        PostLogMessage("No more camera");
        return nullptr;
    }
    // An empty address would match every free slot.
    if (address.empty())
    {
        PostLogMessage("Camera address is empty.");
        return nullptr;
    }
    CameraInfo* slot = nullptr;
    // The search goes on after a free slot is found, because the address may be listed further
    // down: with slot 0 freed and the camera in slot 1, stopping early would add it twice.
    for (CameraInfo& camera : m_slots)
    {
        if (camera.m_address == address)
        {
            PostLogMessage("Properties info exits.");
            return nullptr;
        }
        if (slot == nullptr && camera.m_address.empty())
            slot = &camera;
    }
    if (slot == nullptr)
    {
        PostLogMessage("No more camera");
        return nullptr;
    }
    slot->m_type = source.m_type;
    slot->m_address = address;
    MyVISCA* transport = nullptr;
    if (source.m_type == CAMERA_TYPE_IP)
        transport = new MyVISCAoverIP;
    else
    {
        transport = new MyVISCASerialPort(source.m_comHandle);
        transport->m_address = address;
    }
    transport->m_type = slot->m_type;
    slot->m_transport = transport;
    ++m_count;
    return slot;
}

CameraInfo* CameraTable::Find(const wxString& address)
{
    // The cast to const selects the other overload; without it this method would call itself.
    return const_cast<CameraInfo*>(static_cast<const CameraTable&>(*this).Find(address));
}

const CameraInfo* CameraTable::Find(const wxString& address) const
{
    if (address.empty())
        return nullptr;
    for (const CameraInfo& camera : m_slots)
        if (camera.m_address == address)
            return &camera;
    return nullptr;
}

void CameraTable::Release(const wxString& address)
{
    CameraInfo* slot = Find(address);
    if (slot == nullptr)
        return;
    // This must come before Reset, which deletes the transport compared here and would leave the
    // current camera pointing at it.
    if (m_current.Record() == slot || m_current.Transport() == slot->m_transport)
        ForgetCurrent();
    slot->Reset();
    --m_count;
}

void CameraTable::ReleaseAll()
{
    for (CameraInfo& slot : m_slots)
        slot.Reset();
    m_count = 0;
    ForgetCurrent();
}
