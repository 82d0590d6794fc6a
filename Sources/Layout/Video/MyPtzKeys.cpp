/*
 * Turns key events into drives and stops sent through a MyPtzTarget. KeyDown picks the command,
 * Latched sends it and records that the key is driving, and KeyUp sends the stop and clears the
 * latches. KeyUp may run while Latched is still inside target.Drive, which is why releases are
 * counted and the waiting latch is remembered.
 */
#include "Layout/Video/MyPtzKeys.h"

#include <wx/defs.h>

#include "Camera/CameraInfo.h"
#include "Camera/ViscaCommandId.h"
#include "Layout/Video/MyPtzTarget.h"

void MyPtzKeys::Latched(bool* latch, bool zoom, const MyPtzTarget& target, int id, int p1, int p9, int p10)
{
    if (*latch)
        return;
    // Compared again after the drive: 4 before and 5 after means KeyUp ran in between.
    const unsigned releasesBefore = m_releases;
    m_pInFlight = latch;
    const int result = target.Drive(id, p1, p9, p10);
    m_pInFlight = nullptr;
    // A release handled while the drive waited for its reply has already
    // stopped the camera: the key is up, its latch stays clear.
    if (m_releases != releasesBefore)
        return;
    *latch = zoom ? result != -2 : result > 0;
}

void MyPtzKeys::KeyDown(int keyCode, bool control, const MyPtzTarget& target)
{
    // Also guarantees that the record read below is not null.
    if (!target.CanSend())
        return;
    const CameraInfo* record = target.Record();
    const int ptSpeed = record->m_ptSpeed;
    const int zoomSpeed = record->m_zoomSpeed;
    switch (keyCode)
    {
    case WXK_RETURN:
        target.Send(VISCA_MENU_ENTER);
        break;
    case WXK_LEFT:
        Latched(&m_bKeyLeft, false, target, VISCA_PT_LEFT, 0, ptSpeed, ptSpeed);
        break;
    case WXK_RIGHT:
        Latched(&m_bKeyRight, false, target, VISCA_PT_RIGHT, 0, ptSpeed, ptSpeed);
        break;
    case WXK_UP:
        // Both zoom directions share one latch, so the second one sends nothing until a key is
        // released.
        if (control)
            Latched(&m_bKeyZoom, true, target, VISCA_ZOOM_TELE, zoomSpeed, 0, 0);
        else
            Latched(&m_bKeyUp, false, target, VISCA_PT_UP, 0, ptSpeed, ptSpeed);
        break;
    case WXK_DOWN:
        if (control)
            Latched(&m_bKeyZoom, true, target, VISCA_ZOOM_WIDE, zoomSpeed, 0, 0);
        else
            Latched(&m_bKeyDown, false, target, VISCA_PT_DOWN, 0, ptSpeed, ptSpeed);
        break;
    default:
        break;
    }
}

void MyPtzKeys::KeyUp(const MyPtzTarget& target)
{
    ++m_releases;
    if (target.CanSend())
    {
        // A waiting drive has not set its latch yet; only the pointer tells that it was a zoom.
        if (m_bKeyZoom || m_pInFlight == &m_bKeyZoom)
            target.Stop(VISCA_ZOOM_STOP);
        else
            target.Stop(VISCA_PT_STOP, 0, 1, 1);
    }
    m_bKeyUp = m_bKeyDown = m_bKeyLeft = m_bKeyRight = m_bKeyZoom = false;
}

void MyPtzKeys::Release(const MyPtzTarget& target)
{
    if (m_bKeyUp || m_bKeyDown || m_bKeyLeft || m_bKeyRight || m_bKeyZoom || m_pInFlight)
        KeyUp(target);
}
