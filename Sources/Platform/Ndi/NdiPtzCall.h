#pragma once
// One PTZ request as a receiver sends it and a sender gets it: raw values,
// never clamped.
struct NdiPtzCall
{
    enum Kind
    {
        kPanTiltSpeed = 1, // first: pan, second: tilt
        kZoomSpeed = 2,    // first
        kFocus = 3,        // first
    };
    Kind kind = kPanTiltSpeed;
    float first = 0;
    float second = 0;

    bool operator==(const NdiPtzCall& o) const { return kind == o.kind && first == o.first && second == o.second; }
};
