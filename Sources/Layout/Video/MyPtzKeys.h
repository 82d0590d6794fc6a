#pragma once
// Keyboard PTZ over VISCA, the same for a tile and the enlarged view: arrows
// drive pan and tilt, Ctrl with up and down zoom, Enter confirms in the
// camera's menu. A key's latch keeps the auto-repeat of a held key from
// sending its drive again; any key release stops the camera.
class MyPtzTarget;

class MyPtzKeys
{
public:
    // keyCode as the toolkit gives it; sends nothing without a record or its
    // transport. ptSpeed and zoomSpeed are the record's.
    void KeyDown(int keyCode, bool control, int ptSpeed, int zoomSpeed, const MyPtzTarget& target);
    // The zoom stop after a zoom key, the pan-tilt stop otherwise (when
    // there is something to send with); then every latch is cleared.
    void KeyUp(const MyPtzTarget& target);

    bool m_bKeyUp = false;
    bool m_bKeyDown = false;
    bool m_bKeyLeft = false;
    bool m_bKeyRight = false;
    bool m_bKeyZoom = false;
};
