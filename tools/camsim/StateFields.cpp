/*
 * Maps text names to parts of a CameraState, for reading, writing and listing. A name is tried in
 * turn as a motor axis, as a colour element and as a plain int member from one table of member
 * pointers. The getter and setter share these lookups, so a name that can be read can also be
 * written. The lookups return pointers into the caller's state, and nothing is copied or kept
 * between calls except the constant table.
 */
#include "StateFields.h"

#include <utility>

namespace camsim {

namespace {

using Field = int CameraState::*;

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Only int members fit the Field type; axes and colour arrays need the lookups below.
const std::vector<std::pair<const char*, Field>>& Fields() {
// The text and the member come from one token, so they cannot drift apart: CAMSIM_FIELD(gain)
// becomes {"gain", &CameraState::gain}.
#define CAMSIM_FIELD(name) {#name, &CameraState::name}
  static const std::vector<std::pair<const char*, Field>> fields = {
      CAMSIM_FIELD(power),          CAMSIM_FIELD(digitalZoom),     CAMSIM_FIELD(focusMode),
      CAMSIM_FIELD(afSensitivity),  CAMSIM_FIELD(afMode),          CAMSIM_FIELD(afInterval),
      CAMSIM_FIELD(irCorrection),   CAMSIM_FIELD(nearLimit),       CAMSIM_FIELD(wbMode),
      CAMSIM_FIELD(redGain),        CAMSIM_FIELD(blueGain),        CAMSIM_FIELD(aeMode),
      CAMSIM_FIELD(aeResponse),     CAMSIM_FIELD(slowShutter),     CAMSIM_FIELD(shutter),
      CAMSIM_FIELD(iris),           CAMSIM_FIELD(gain),            CAMSIM_FIELD(gainLimit),
      CAMSIM_FIELD(bright),         CAMSIM_FIELD(expCompOn),       CAMSIM_FIELD(expComp),
      CAMSIM_FIELD(spotAe),         CAMSIM_FIELD(spotAePosition),  CAMSIM_FIELD(blc),
      CAMSIM_FIELD(wdr),            CAMSIM_FIELD(aperture),        CAMSIM_FIELD(hrMode),
      CAMSIM_FIELD(nr),             CAMSIM_FIELD(gammaMode),       CAMSIM_FIELD(gammaOffsetSign),
      CAMSIM_FIELD(gammaOffset),    CAMSIM_FIELD(highSensitivity), CAMSIM_FIELD(freeze),
      CAMSIM_FIELD(pictureEffect),  CAMSIM_FIELD(flip),            CAMSIM_FIELD(icr),
      CAMSIM_FIELD(autoIcr),        CAMSIM_FIELD(icrThreshold),    CAMSIM_FIELD(stabilizer),
      CAMSIM_FIELD(defog),          CAMSIM_FIELD(defogLevel),      CAMSIM_FIELD(chromaSuppress),
      CAMSIM_FIELD(tally),          CAMSIM_FIELD(display),         CAMSIM_FIELD(infoDisplay),
      CAMSIM_FIELD(mute),           CAMSIM_FIELD(menu),            CAMSIM_FIELD(irReceive),
      CAMSIM_FIELD(irReceiveReturn), CAMSIM_FIELD(videoSystem),    CAMSIM_FIELD(powerAutoOff),
      CAMSIM_FIELD(cameraId),       CAMSIM_FIELD(presetSpeed),     CAMSIM_FIELD(ptMaxSpeed),
      CAMSIM_FIELD(ptWithZoom),     CAMSIM_FIELD(ptDirection),     CAMSIM_FIELD(actionLock),
      CAMSIM_FIELD(smartFlip),      CAMSIM_FIELD(powerUpAction),   CAMSIM_FIELD(acceleration),
      CAMSIM_FIELD(audioInput),     CAMSIM_FIELD(lineVolume),      CAMSIM_FIELD(micVolume),
      CAMSIM_FIELD(lastPreset),     CAMSIM_FIELD(updateMode),
  };
#undef CAMSIM_FIELD
  return fields;
}

Axis* AxisNamed(CameraState& s, const std::string& name) {
  if (name == "pan") return &s.pan;
  if (name == "tilt") return &s.tilt;
  if (name == "zoom") return &s.zoom;
  if (name == "focus") return &s.focus;
  return nullptr;
}

// colorGain3 -> the element; null for any other name.
int* ColourNamed(CameraState& s, const std::string& name) {
  for (auto [prefix, array] : {std::pair<const char*, std::array<int, 7>*>{"colorGain", &s.colorGain},
                               std::pair<const char*, std::array<int, 7>*>{"colorHue", &s.colorHue}}) {
    std::string p = prefix;
    // The length test comes first, so back() is never called on an empty name. "colorGain3" has 9
    // + 1 characters and its last one gives index 3; "colorGain7" fails the digit range and
    // "colorGain12" the length.
    if (name.size() == p.size() + 1 && name.compare(0, p.size(), p) == 0 && name.back() >= '0' && name.back() <= '6')
      return &(*array)[name.back() - '0'];
  }
  return nullptr;
}

}  // namespace

// Returns false for an unknown name and leaves *value untouched. An axis is asked for its position
// at the given time, so the caller's clock reading matters for a motor.
bool GetStateField(CameraState& s, const std::string& name, Axis::Clock::time_point now, int* value) {
  if (Axis* a = AxisNamed(s, name)) {
    *value = a->Position(now);
    return true;
  }
  if (int* c = ColourNamed(s, name)) {
    *value = *c;
    return true;
  }
  for (const auto& f : Fields()) {
    if (name == f.first) {
      *value = s.*(f.second);
      return true;
    }
  }
  return false;
}

bool SetStateField(CameraState& s, const std::string& name, int value, Axis::Clock::time_point now) {
  if (Axis* a = AxisNamed(s, name)) {
    // An axis is not a plain int, so the new position goes through MoveTo together with the time.
    a->MoveTo(value, now);
    return true;
  }
  if (int* c = ColourNamed(s, name)) {
    *c = value;
    return true;
  }
  for (const auto& f : Fields()) {
    if (name == f.first) {
      // The value is stored as given, with no range check, so a test can set any int.
      s.*(f.second) = value;
      return true;
    }
  }
  return false;
}

// Lists the table first, then the axes, then the colours in pairs. The axis names and the count of
// seven repeat what AxisNamed and ColourNamed accept, so a change there has to be made here too.
std::vector<std::string> StateFieldNames() {
  std::vector<std::string> names;
  for (const auto& f : Fields()) names.push_back(f.first);
  for (const char* a : {"pan", "tilt", "zoom", "focus"}) names.push_back(a);
  for (int k = 0; k < 7; ++k) {
    names.push_back("colorGain" + std::to_string(k));
    names.push_back("colorHue" + std::to_string(k));
  }
  return names;
}

}  // namespace camsim
