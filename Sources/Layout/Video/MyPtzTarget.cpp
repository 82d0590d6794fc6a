/*
 * Sends commands for one camera, found anew by its address at each use, so no record pointer is
 * kept that could outlive its table entry. A null control is allowed: Record then gives null and
 * the sending methods give -2.
 */
#include "Layout/Video/MyPtzTarget.h"

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"

MyPtzTarget::MyPtzTarget(CameraControl* control, const wxString& address)
    : m_pControl(control), m_address(address)
{
}

CameraInfo* MyPtzTarget::Record() const
{
    return m_pControl ? m_pControl->FindCamera(m_address) : nullptr;
}

bool MyPtzTarget::CanSend() const
{
    const CameraInfo* record = Record();
    return record && record->m_transport;
}

int MyPtzTarget::Send(int id, int p1, int p9, int p10) const
{
    const CameraInfo* record = Record();
    if (!record || !record->m_transport)
        return -2;
    // The seven zeros fill P2 to P8. P1 keeps its sign in the narrowing, while P9 and P10 are
    // unsigned.
    return m_pControl->SendCommand(record->m_transport, id, m_address, VISCA_UDP_PORT, static_cast<signed char>(p1),
                                   0, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(p9),
                                   static_cast<unsigned char>(p10));
}

int MyPtzTarget::Drive(int id, int p1, int p9, int p10) const
{
    return m_pControl ? m_pControl->SendDrive(m_address, id, p1, p9, p10) : -2;
}

int MyPtzTarget::Stop(int id, int p1, int p9, int p10) const
{
    return m_pControl ? m_pControl->SendStop(m_address, id, p1, p9, p10) : -2;
}
