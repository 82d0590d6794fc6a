#pragma once
// What an overlay drag step and its release send: a network camera through
// NDI's PTZ calls on the tile's receiver, a serial camera by VISCA drives.
#include "Layout/Video/MyPtzOverlay.h"

class MyPtzTarget;
class MyTileVideo;

// PTZ call for the step (the focus call takes the negated focus value);
// false when there was no receiver (or no video) to send to.
bool SteerNetwork(const MyPtzOverlay::Step& step, float focusValue, MyTileVideo* video);
void SteerSerial(const MyPtzOverlay::Step& step, float focusValue, const MyPtzTarget& target);

// After a release: the zero pan-tilt or zoom speed through the receiver and,
// when the receiver has gone meanwhile, the VISCA pan-tilt or zoom stop, so
// the camera never keeps moving. A focus drag needs no stop.
void StopNetwork(MyPtzOverlay::Part released, MyTileVideo* video, const MyPtzTarget& fallback);
// FOCUS STOP, the pan-tilt stop or ZOOM STOP for the drag that ended.
void StopSerial(MyPtzOverlay::Part released, const MyPtzTarget& target);
