/*
 * Keeps the knobs' positions and turns mouse movement into normalised values, and those into VISCA
 * drives. Hover must run before Press, because a press only looks at the hovered part, and Press
 * before Drag, because it sets the drag flag and the position from which the first move is
 * measured. Release puts the knobs back to rest.
 */
#include "Layout/Video/MyPtzOverlay.h"

#include <algorithm>
#include <cmath>

#include "Camera/ViscaCommandId.h"

namespace {

bool Within(TilePoint a, int x, int y, int distance)
{
    // The comparison is strict, so a distance of zero is never hit, not even at the centre itself.
    const double dx = x - a.x, dy = y - a.y;
    return std::sqrt(dx * dx + dy * dy) < distance;
}

} // namespace

MyPtzOverlay::Drive MyPtzOverlay::JoystickDrive(float pan, float tilt)
{
    // The factor 3 reaches full speed at a third of the range: pan 0.1 gives 7 (7.2 cut down),
    // while pan 0.5 gives 36 and is clamped to 24.
    const int panSpeed = int(std::fabs(3.0f * pan) * 24.0f);
    const int tiltSpeed = int(std::fabs(3.0f * tilt) * 23.0f);
    if (panSpeed == 0 && tiltSpeed == 0)
        return {VISCA_PT_STOP, 0, 0, 0};
    // The clamp lifts a zero to 1, so the tests below must look at the unclamped speeds.
    const int p9 = std::clamp(panSpeed, 1, 24);
    const int p10 = std::clamp(tiltSpeed, 1, 23);
    // Speeds that round to zero mean no motion on that axis, not the slowest one.
    if (tiltSpeed == 0)
        return {pan > 0 ? VISCA_PT_RIGHT : VISCA_PT_LEFT, 0, p9, p10};
    if (panSpeed == 0)
        return {tilt > 0 ? VISCA_PT_UP : VISCA_PT_DOWN, 0, p9, p10};
    int id;
    if (tilt > 0)
        id = pan > 0 ? VISCA_PT_UP_RIGHT : VISCA_PT_UP_LEFT;
    else
        id = pan > 0 ? VISCA_PT_DOWN_RIGHT : VISCA_PT_DOWN_LEFT;
    return {id, 0, p9, p10};
}

MyPtzOverlay::Drive MyPtzOverlay::ZoomDrive(float zoom)
{
    // The speed is cut down, not rounded: zoom 0.5 gives 3.5 and is sent as 3.
    return {zoom > 0 ? VISCA_ZOOM_TELE : VISCA_ZOOM_WIDE, int(std::fabs(zoom) * 7.0f), 0, 0};
}

MyPtzOverlay::Drive MyPtzOverlay::FocusDrive(float value)
{
    return {value < 0 ? VISCA_FOCUS_NEAR : VISCA_FOCUS_PAR, int(std::fabs(value) * 7.0f), 0, 0};
}

void MyPtzOverlay::Hover(int x, int y)
{
    m_bJoyHover = Within(m_layout.m_ringCenter, x, y, m_layout.m_ringRadius);
    m_bZoomHover = !m_bJoyHover && m_layout.m_zoomBar.Contains(x, y);
    m_bFocusHover = !m_bJoyHover && !m_bZoomHover && m_layout.m_focusBar.Contains(x, y);
}

MyPtzOverlay::Part MyPtzOverlay::Press(int x, int y)
{
    Part started = Part::kNone;
    // The reach is the whole ring radius, twice the radius of the drawn knob. With the knob at
    // rest, a press anywhere inside the ring takes hold of it.
    if (m_bJoyHover && Within(m_layout.m_joyKnob, x, y, m_layout.m_ringRadius))
    {
        m_bJoyDrag = true;
        started = Part::kJoystick;
    }
    else if (m_bZoomHover && Within(m_layout.m_zoomKnob, x, y, m_layout.m_zoomKnobSize))
    {
        m_bZoomDrag = true;
        started = Part::kZoom;
    }
    else if (m_bFocusHover && Within(m_layout.m_focusKnob, x, y, m_layout.m_focusKnobSize))
    {
        m_bFocusDrag = true;
        started = Part::kFocus;
    }
    m_lastMouse = {x, y};
    return started;
}

MyPtzOverlay::Step MyPtzOverlay::Drag(int x, int y)
{
    const int dx = x - m_lastMouse.x, dy = y - m_lastMouse.y;
    MyTileLayout& l = m_layout;
    Step step;
    if (m_bJoyDrag)
    {
        const TilePoint moved{l.m_joyKnob.x + dx, l.m_joyKnob.y + dy};
        // A refused move leaves m_lastMouse alone, so the next move is measured from the last
        // accepted position and the knob stays in step with the pointer. The tests on the centre
        // keep the divisions below from dividing by zero.
        if (Within(l.m_ringCenter, moved.x, moved.y, 2 * l.m_ringRadius) && l.m_ringCenter.x > 0 &&
            l.m_ringCenter.y > 0)
        {
            l.m_joyKnob = moved;
            m_lastMouse = {x, y};
            step.part = Part::kJoystick;
            // With the centre at (200, 150) and the knob at (240, 120), pan is 40 / 200 = 0.2 and
            // tilt is 30 / 150 = 0.2.
            step.pan = float(moved.x - l.m_ringCenter.x) / float(l.m_ringCenter.x);
            step.tilt = float(l.m_ringCenter.y - moved.y) / float(l.m_ringCenter.y);
        }
    }
    else if (m_bZoomDrag)
    {
        const int knobY = l.m_zoomKnob.y + dy;
        if (l.m_zoomBar.Contains(l.m_zoomKnob.x, knobY) && l.m_zoomBar.height > 0)
        {
            l.m_zoomKnob.y = knobY;
            m_lastMouse.y = y;
            step.part = Part::kZoom;
            // For a bar at y 100 with height 200, a knob at y 150 gives 1 - 50 / 100 = 0.5.
            step.zoom = 1.0f - float(knobY - l.m_zoomBar.y) / (float(l.m_zoomBar.height) * 0.5f);
        }
    }
    else if (m_bFocusDrag)
    {
        const int knobX = l.m_focusKnob.x + dx;
        if (l.m_focusBar.Contains(knobX, l.m_focusKnob.y) && l.m_focusBar.width > 0)
        {
            l.m_focusKnob.x = knobX;
            m_lastMouse.x = x;
            step.part = Part::kFocus;
            step.focus = float(knobX - l.m_focusBar.x) / float(l.m_focusBar.width) - 0.5f;
        }
    }
    return step;
}

void MyPtzOverlay::StepFocus(float focus)
{
    // At the right end, focus 0.5 adds 0.125 per call; in the middle the value stays put.
    const float step = std::fabs(5.0f * focus) * 0.05f;
    if (focus < 0)
        m_focusValue -= step;
    else if (focus > 0)
        m_focusValue += step;
    m_focusValue = std::clamp(m_focusValue, -1.0f, 1.0f);
}

MyPtzOverlay::Part MyPtzOverlay::Release()
{
    MyTileLayout& l = m_layout;
    l.m_joyKnob = l.m_ringCenter;
    l.m_zoomKnob.y = l.m_zoomBar.y + l.m_zoomBar.height / 2;
    l.m_focusKnob.x = l.m_focusBar.x + l.m_focusBar.width / 2;
    Part was = Part::kNone;
    // The flags are read before they are cleared below, or the caller could not learn which drive
    // to stop.
    if (m_bFocusDrag)
        was = Part::kFocus;
    else if (m_bJoyDrag)
        was = Part::kJoystick;
    else if (m_bZoomDrag)
        was = Part::kZoom;
    m_bFocusDrag = m_bJoyDrag = m_bZoomDrag = false;
    return was;
}

void MyPtzOverlay::Close()
{
    m_layout.Clear();
    m_bJoyDrag = m_bJoyHover = m_bZoomDrag = m_bZoomHover = m_bFocusDrag = m_bOverlay = false;
}
