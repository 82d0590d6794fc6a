#pragma once
// The PTZ overlay of a tile and of the enlarged view: a joystick knob in a
// ring, a zoom knob on a vertical bar and a focus knob on a horizontal bar,
// shown while the mouse is over the window. This is its state and
// arithmetic; what a step sends, and to whom, is the window's rule.
#include "Layout/Video/MyTileLayout.h"

class MyPtzOverlay
{
public:
    enum class Part
    {
        kNone,
        kJoystick,
        kZoom,
        kFocus,
    };

    // One drag step: which knob it moved (kNone: none, or the knob went back).
    struct Step
    {
        Part part = Part::kNone;
        float pan = 0;   // joystick: (knob x - centre x) / centre x
        float tilt = 0;  // joystick: (centre y - knob y) / centre y
        float zoom = 0;  // +1 at the top of the bar, 0 in the middle, -1 at the bottom
        float focus = 0; // where the focus knob sits, -0.5 (left) to 0.5 (right)
    };

    // A VISCA drive: the command id and the parameters P1, P9 and P10.
    struct Drive
    {
        int id = 0;
        int p1 = 0;
        int p9 = 0;
        int p10 = 0;
        bool operator==(const Drive& o) const { return id == o.id && p1 == o.p1 && p9 == o.p9 && p10 == o.p10; }
    };

    // The joystick drive of a serial camera: the diagonal of the quadrant,
    // the pure pan or tilt when the other speed rounds to zero, the pan-tilt
    // stop at the centre; pan speed 1..24, tilt speed 1..23.
    static Drive JoystickDrive(float pan, float tilt);
    // ZOOM TELE above the middle, ZOOM WIDE below it, speed |zoom| x 7.
    static Drive ZoomDrive(float zoom);
    // FOCUS NEAR below 0, FOCUS PAR from 0, speed |value| x 7.
    static Drive FocusDrive(float value);

    // Not dragging: which part the mouse is over (only the first hit of ring,
    // zoom bar, focus bar counts).
    void Hover(int x, int y);
    // A press: starts the drag of the hovered part when it hits its knob, and
    // takes the press as the last mouse position; the part whose drag started.
    Part Press(int x, int y);
    // Dragging: moves the knob of the first active drag by the mouse's move;
    // a knob that would leave its ring (twice the radius) or bar stays where it was.
    Step Drag(int x, int y);
    // Moves the focus value by a step from where the knob sits, within -1..1.
    void StepFocus(float focus);
    // A release: every knob back to rest and every drag off (even when the
    // window sends nothing); the drag that was on (focus before joystick
    // before zoom).
    Part Release();
    // A closed tile: the layout forgets its knobs, the flags go off.
    void Close();

    MyTileLayout m_layout;
    TilePoint m_lastMouse;
    bool m_bJoyDrag = false;
    bool m_bJoyHover = false;
    bool m_bOverlay = false;
    bool m_bZoomDrag = false;
    bool m_bZoomHover = false;
    bool m_bFocusDrag = false;
    bool m_bFocusHover = false;
    float m_focusValue = 0; // -1.0 to 1.0
};
