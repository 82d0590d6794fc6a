#pragma once
// Camera settings by name, for the control channel: a test can read what a
// command did to the camera, or put the camera into a known state. Names are
// the CameraState members; colorGain0..6 and colorHue0..6 are the colours,
// pan, tilt, zoom and focus the motor positions.
#include <string>
#include <vector>

#include "Axis.h"
#include "CameraState.h"

namespace camsim {

bool GetStateField(CameraState& state, const std::string& name, Axis::Clock::time_point now, int* value);
bool SetStateField(CameraState& state, const std::string& name, int value, Axis::Clock::time_point now);
std::vector<std::string> StateFieldNames();

}  // namespace camsim
