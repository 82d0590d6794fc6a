#pragma once
// Where a tile draws its picture and its PTZ overlay: the aspect-fitted picture
// rectangle, the joystick ring, the zoom and focus bars with their knobs, and
// the offsets of a serial camera's text. The enlarged view uses the same
// layout over its own size.
#include "Layout/Video/TileGeometry.h"

class MyTileLayout
{
public:
    // The picture of vw x vh fitted into cw x ch, centred; false (rect
    // unchanged) while any of the four is 0. scale is the shrink factor, never
    // above 1.
    static bool Fit(int cw, int ch, int vw, int vh, TileRect* rect, float* scale);

    // Recomputes everything for a tile of cw x ch showing a picture of
    // vw x vh (a serial tile passes its own size); leaves the layout unchanged
    // and returns false while any of the four is 0.
    bool Calc(int cw, int ch, int vw, int vh);

    // What a closed tile forgets: knobs, ring, picture offset and text offsets
    // go to 0; the bars, the focus knob and the picture size stay.
    void Clear();

    TileRect m_videoRect;
    TilePoint m_ringCenter;
    int m_ringRadius = 0;
    TilePoint m_joyKnob;
    TileRect m_zoomBar;
    TilePoint m_zoomKnob;
    int m_zoomKnobSize = 0;
    TileRect m_focusBar;
    TilePoint m_focusKnob;
    int m_focusKnobSize = 0;
    int m_textBase = 0;
    int m_textStep = 0;
};
