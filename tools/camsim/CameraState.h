#pragma once
// Everything one simulated camera remembers, in the camera's own codes: the
// bytes its commands carry and its inquiries answer (02 on / 03 off for
// switches, the mode codes of the mode commands, plain numbers for levels).
// The settings blocks are encoded from these values, never stored.
#include <array>
#include <map>

#include "Axis.h"

namespace camsim {

struct PresetPosition {
  int pan = 0;
  int tilt = 0;
  int zoom = 0;
  int focus = 0;
};

struct CameraState {
  // Lens
  int power = 0x02;
  int digitalZoom = 0x03;
  int focusMode = 0x02;  // 02 auto, 03 manual, 22 auto/manual
  int afSensitivity = 0x02;
  int afMode = 0x00;
  int afInterval = 0x0000;
  int irCorrection = 0x00;
  int nearLimit = 0x1000;  // four nibbles, as FOCUS N-LIMIT carries them
  // White balance
  int wbMode = 0x00;
  int redGain = 0x80;
  int blueGain = 0x80;
  // Exposure
  int aeMode = 0x00;  // 00 auto, 03 manual, 0A shutter, 0B iris, 0D bright
  int aeResponse = 0x01;
  int slowShutter = 0x03;
  int shutter = 0x0A;
  int iris = 0x0B;
  int gain = 0x07;
  int gainLimit = 0x0F;
  int bright = 0x10;
  int expCompOn = 0x03;
  int expComp = 0x07;
  int spotAe = 0x03;
  int spotAePosition = 0x0000;
  // Picture
  int blc = 0x03;
  int wdr = 0x03;  // 02 WDR, 03 off, 06 WD VE
  int aperture = 0x08;
  int hrMode = 0x03;
  int nr = 0x02;
  int gammaMode = 0x00;
  int gammaOffsetSign = 0;  // 0 plus, 1 minus
  int gammaOffset = 0x00;   // magnitude
  int highSensitivity = 0x03;
  int freeze = 0x03;
  int pictureEffect = 0x00;  // 00 off, 02 neg.art, 04 b/w
  int flip = 0x03;
  int icr = 0x03;  // 02 night, 03 day
  int autoIcr = 0x03;
  int icrThreshold = 0x08;
  int stabilizer = 0x03;  // 02 on, 03 off, 00 hold
  int defog = 0x03;
  int defogLevel = 0x00;
  int chromaSuppress = 0x00;
  std::array<int, 7> colorGain{{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}};
  std::array<int, 7> colorHue{{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}};
  // System and motion
  int tally = 0x05;  // 05 enable, 0F always on, 00 always off
  int display = 0x03;  // 00 auto, 02 on, 03 off
  int infoDisplay = 0x03;
  int mute = 0x03;
  int menu = 0x03;
  int irReceive = 0x02;
  int irReceiveReturn = 0x03;
  int videoSystem = 0x00;
  int powerAutoOff = 0x0000;
  int cameraId = 0x0000;
  int presetSpeed = 0x18;
  int ptMaxSpeed = 0x12;
  int ptWithZoom = 0x03;
  int ptDirection = 0x02;  // 02 normal, 03 inverse
  int actionLock = 0x03;
  int smartFlip = 0x03;
  int powerUpAction = 0x03;  // 02 on, 03 off, 00 preset 1, 01 home
  int acceleration = 0x01;
  int audioInput = 0x00;
  int lineVolume = 0x20;
  int micVolume = 0x20;
  int lastPreset = 0x00;
  int updateMode = -1;  // the firmware-update mode last asked for, -1 none

  // Pan and tilt are signed, sent as 16-bit two's complement nibbles.
  Axis pan{-0x0990, 0x0990, 0};
  Axis tilt{-0x0400, 0x0C00, 0};
  Axis zoom{0x0000, 0x4000, 0};
  Axis focus{0x0000, 0x4000, 0x1000};
  std::map<int, PresetPosition> presets;
};

}  // namespace camsim
