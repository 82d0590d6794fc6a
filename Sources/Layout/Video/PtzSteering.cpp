/*
 * Turns overlay drag steps and releases into camera commands. The network functions call the
 * tile's receiver and report or handle its absence; the serial ones translate the step into a
 * VISCA drive or stop for the target.
 */
#include "Layout/Video/PtzSteering.h"

#include "Camera/ViscaCommandId.h"
#include "Layout/Video/MyPtzTarget.h"
#include "Layout/Video/MyTileVideo.h"

using Part = MyPtzOverlay::Part;

bool SteerNetwork(const MyPtzOverlay::Step& step, float focusValue, MyTileVideo* video)
{
    if (!video)
        return false;
    switch (step.part)
    {
    case Part::kJoystick:
        // NDI counts a pan to the left as positive, so a positive step.pan turns the camera right:
        // pan 0.2 and tilt 0.1 send -0.6 and 0.3.
        return video->PtzPanTiltSpeed(-3.0f * step.pan, 3.0f * step.tilt);
    case Part::kZoom:
        return video->PtzZoomSpeed(step.zoom);
    case Part::kFocus:
        // This is a position, not a speed, so StopNetwork has nothing to send for it.
        return video->PtzFocus(-focusValue);
    case Part::kNone:
        break;
    }
    return false;
}

void SteerSerial(const MyPtzOverlay::Step& step, float focusValue, const MyPtzTarget& target)
{
    MyPtzOverlay::Drive drive;
    switch (step.part)
    {
    case Part::kJoystick:
        drive = MyPtzOverlay::JoystickDrive(step.pan, step.tilt);
        break;
    case Part::kZoom:
        drive = MyPtzOverlay::ZoomDrive(step.zoom);
        break;
    case Part::kFocus:
        drive = MyPtzOverlay::FocusDrive(focusValue);
        break;
    case Part::kNone:
        // Leaves before the call below, so an unfilled drive is not sent.
        return;
    }
    target.Drive(drive.id, drive.p1, drive.p9, drive.p10);
}

void StopNetwork(Part released, MyTileVideo* video, const MyPtzTarget& fallback)
{
    // The zero speed is sent inside the condition; the VISCA stop follows if that found no
    // receiver.
    if (released == Part::kJoystick && !(video && video->PtzPanTiltSpeed(0.0f, 0.0f)))
        fallback.Stop(VISCA_PT_STOP);
    else if (released == Part::kZoom && !(video && video->PtzZoomSpeed(0.0f)))
        fallback.Stop(VISCA_ZOOM_STOP);
}

void StopSerial(Part released, const MyPtzTarget& target)
{
    switch (released)
    {
    case Part::kFocus:
        target.Stop(VISCA_FOCUS_STOP);
        break;
    case Part::kJoystick:
        target.Stop(VISCA_PT_STOP);
        break;
    case Part::kZoom:
        target.Stop(VISCA_ZOOM_STOP);
        break;
    case Part::kNone:
        break;
    }
}
