#include "Layout/Video/MyPtzTarget.h"

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"

MyPtzTarget::MyPtzTarget(CameraControl* cameras, CameraInfo* record, const wxString& address)
    : m_pCameras(cameras), m_pRecord(record), m_address(address)
{
}

bool MyPtzTarget::CanSend() const
{
    return m_pCameras && m_pRecord && m_pRecord->m_transport;
}

int MyPtzTarget::Send(int id, int p1, int p9, int p10) const
{
    if (!CanSend())
        return -2;
    return m_pCameras->SendCommand(m_pRecord->m_transport, id, m_address, VISCA_UDP_PORT, static_cast<signed char>(p1),
                                   0, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(p9),
                                   static_cast<unsigned char>(p10));
}
