#pragma once
// Keyboard PTZ over VISCA, the same for a tile and the enlarged view: arrows
// drive pan and tilt, Ctrl with up and down zoom, Enter confirms in the
// camera's menu. A key's latch keeps the auto-repeat of a held key from
// sending its drive again; any key release stops the camera, also when the
// release comes while a drive still waits for its reply (the stop then goes
// out when that exchange ends).
class MyPtzTarget;

class MyPtzKeys
{
public:
    // keyCode as the toolkit gives it; sends nothing without a record or its
    // transport. Drives go at the record's pan-tilt and zoom speeds.
    void KeyDown(int keyCode, bool control, const MyPtzTarget& target);
    // The zoom stop after a zoom key, the pan-tilt stop otherwise (when
    // there is something to send with); then every latch is cleared.
    void KeyUp(const MyPtzTarget& target);
    // The key's own release may never come (the window lost the keyboard,
    // closes or loses its camera): a key that was driving (or whose drive
    // waits) is released as by KeyUp.
    void Release(const MyPtzTarget& target);

    bool m_bKeyUp = false;
    bool m_bKeyDown = false;
    bool m_bKeyLeft = false;
    bool m_bKeyRight = false;
    bool m_bKeyZoom = false;

private:
    // Sends a drive unless its latch is set; an arrow latches on a positive
    // result, a zoom key whenever its camera is in the table (a refused -1
    // too, and a drive kept during another exchange, which goes out later
    // and must be ended by the zoom stop, not the pan-tilt one).
    void Latched(bool* latch, bool zoom, const MyPtzTarget& target, int id, int p1, int p9, int p10);

    unsigned m_releases = 0;        // key releases so far
    bool* m_pInFlight = nullptr;    // the latch of the drive waiting for its reply
};
