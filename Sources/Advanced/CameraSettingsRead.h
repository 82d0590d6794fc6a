#pragma once
// Reading an advanced-mode column's camera into its live record (its slot of
// the camera control): the pan-tilt, zoom and focus positions, the picture
// block, the colour-gain and colour-hue blocks and the preset speed.
#include "Advanced/OperationGuard.h"

class CameraSender;
class CameraInfo;

// True only when the picture block, both colour blocks and the preset speed
// were read (each block gets up to 11 tries, back to back). The positions are
// taken as they come; a zoom or focus reply of the wrong shape stores -1,
// a pan-tilt reply whose position bytes are not nibbles stores nothing.
// A failure leaves what the steps before it stored. A record that is not
// identified, or whose transport is gone (a camera released meanwhile), gets
// nothing sent and false. A full read sets the record's m_settingsRead.
bool ReadCameraSettings(CameraSender& sender, CameraInfo& live, const OperationGuard::Hold& operation);
