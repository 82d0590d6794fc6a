/*
 * Answers one VISCA packet at a time from a simulated camera state. SimCamera::Handle checks the
 * frame, strips the address byte and the FF, and looks the rest up in a table of commands or of
 * inquiries. A matching entry runs its action on a Context: a command action changes the state and
 * returns whether it accepts the values, an inquiry action returns the value bytes. Most actions
 * come from small factories that take a pointer to a CameraState field; the others are lambdas in
 * the tables. Replies are returned with their delays, and sending them is left to the caller.
 */
#include "SimCamera.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <sstream>

#include "SettingsBlocks.h"

namespace camsim {

namespace {

using Clock = SimCamera::Clock;

// What an action may use during one call. It holds references to the camera's state and to the
// local variables of Handle, so an action must not keep it after returning.
struct Context {
  CameraState& s;
  const VersionInfo& version;
  const std::vector<int>& v;  // the variable bytes of the pattern, in order
  Clock::time_point now;
};

// A packet body (the bytes between the address byte and FF) written as hex
// pairs; "pp" takes any byte, "0p" a byte below 0x10.
struct Pattern {
  std::vector<int> fixed;  // -1 any byte, -2 a nibble
  explicit Pattern(const char* text) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
      if (token == "pp") {
        fixed.push_back(-1);
      } else if (token == "0p") {
        fixed.push_back(-2);
      } else {
        // Any other token must be a hex number, or std::stoi throws while the table is being
        // built, at its first use.
        fixed.push_back(std::stoi(token, nullptr, 16));
      }
    }
  }
  // Lengths must be equal, which keeps apart entries with the same start, such as 01 04 47 with
  // four nibbles and with eight. The vars are filled on the way, so they are complete only when
  // the result is true; after a mismatch they may hold part of the packet.
  bool Match(const Bytes& body, std::vector<int>* vars) const {
    if (body.size() != fixed.size()) return false;
    vars->clear();
    for (size_t i = 0; i < body.size(); ++i) {
      int f = fixed[i];
      if (f >= 0) {
        if (body[i] != f) return false;
      } else {
        if (f == -2 && body[i] > 0x0F) return false;
        vars->push_back(body[i]);
      }
    }
    return true;
  }
};

using CommandAction = std::function<bool(Context&)>;
using InquiryAction = std::function<Bytes(Context&)>;

struct CommandEntry {
  Pattern pattern;
  CommandAction action;
};
struct InquiryEntry {
  Pattern pattern;
  InquiryAction action;
};

using Field = int CameraState::*;

bool OneOf(int value, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), value) != codes.end();
}

// Sets a field to the first variable byte when it is one of the codes.
CommandAction Code(Field f, std::initializer_list<int> codes) {
  // An initializer_list does not own its values, and the action lives on in a static table, so the
  // codes are copied into a vector that the lambda captures.
  std::vector<int> allowed(codes);
  return [f, allowed](Context& c) {
    if (std::find(allowed.begin(), allowed.end(), c.v[0]) == allowed.end()) return false;
    c.s.*f = c.v[0];
    return true;
  };
}

// 02 is on and 03 is off; any other value makes the action return false, which Handle answers with
// a syntax error.
CommandAction Switch(Field f) { return Code(f, {0x02, 0x03}); }

// On/off commands whose 10 toggles the switch.
CommandAction Toggle(Field f) {
  return [f](Context& c) {
    if (c.v[0] == 0x10) {
      // Anything but 02 counts as off here, so a toggle always leaves one of the two valid codes.
      c.s.*f = c.s.*f == 0x02 ? 0x03 : 0x02;
      return true;
    }
    if (!OneOf(c.v[0], {0x02, 0x03})) return false;
    c.s.*f = c.v[0];
    return true;
  };
}

// Stores the byte without a check of its own; the pattern is the only limit, 0 to 0F for "0p" and
// 0 to FF for "pp".
CommandAction Value(Field f) {
  return [f](Context& c) {
    c.s.*f = c.v[0];
    return true;
  };
}

// The first nibble is the most significant: 01 02 03 04 gives 1234 hex. The caller must make sure
// that v holds from + count values, and the pattern must use "0p" for them, since a larger byte
// would spill into the nibble before it.
int JoinNibbles(const std::vector<int>& v, size_t from, size_t count) {
  int value = 0;
  for (size_t i = 0; i < count; ++i) value = value << 4 | v[from + i];
  return value;
}

// The count must match the number of "0p" in the entry's pattern: 2 covers 0 to FF, 4 covers 0 to
// FFFF.
CommandAction Nibbles(Field f, size_t count) {
  return [f, count](Context& c) {
    c.s.*f = JoinNibbles(c.v, 0, count);
    return true;
  };
}

// Reset / up / down of a level (00 / 02 / 03).
CommandAction Step(Field f, int min, int max) {
  return [f, min, max](Context& c) {
    // Resets take their value from a default-constructed state, so the defaults are defined in
    // CameraState alone.
    static const CameraState defaults;
    switch (c.v[0]) {
      case 0x00: c.s.*f = defaults.*f; return true;
      // A step at the limit leaves the value there and is still accepted: gain at 10 hex stays at
      // 10 and the command is completed as usual.
      case 0x02: c.s.*f = std::min(c.s.*f + 1, max); return true;
      case 0x03: c.s.*f = std::max(c.s.*f - 1, min); return true;
      default: return false;
    }
  };
}

// For commands that are acknowledged and completed but change nothing in the state.
bool Accept(Context&) { return true; }

// The reverse of JoinNibbles: 1234 hex with count 4 gives 01 02 03 04. Bits above the wanted
// nibbles are dropped.
Bytes NibblesOf(int value, int count) {
  Bytes out;
  for (int i = count - 1; i >= 0; --i) out.push_back((value >> (4 * i)) & 0x0F);
  return out;
}

// The answer is the stored code itself, so an inquiry returns what the command put there, cut to
// one byte.
InquiryAction ByteOf(Field f) {
  return [f](Context& c) { return Bytes{static_cast<uint8_t>(c.s.*f)}; };
}

InquiryAction NibblesAnswer(Field f, int count) {
  return [f, count](Context& c) { return NibblesOf(c.s.*f, count); };
}

// The "00 00 0p 0q" answers of the direct values.
InquiryAction LevelOf(Field f) {
  // A value of A7 is answered as 00 00 0A 07, the same layout as in the direct commands that set
  // it.
  return [f](Context& c) {
    Bytes out{0, 0};
    Bytes n = NibblesOf(c.s.*f & 0xFF, 2);
    out.insert(out.end(), n.begin(), n.end());
    return out;
  };
}

// Pan-tilt drive speeds to units per second.
constexpr double kPanUnitsPerSpeed = 40;
constexpr double kTiltUnitsPerSpeed = 40;
// Zoom and focus speed 0..7 to units per second.
double LensRate(int speed) { return (speed + 1) * 800.0; }

// Reads a 16-bit value as two's complement: 7FFF stays 32767, 8000 becomes -32768 and FFFF becomes
// -1.
int Signed16(int v) { return v >= 0x8000 ? v - 0x10000 : v; }

// Pan direction 01 gives a negative rate and 02 a positive one; for tilt it is the other way
// round. Direction 03 gives 0. Both axes are set on each call, so a pan speed of 5 with directions
// 01 and 03 drives pan at -200 units per second and gives tilt a rate of 0.
void DrivePanTilt(Context& c, int panSpeed, int tiltSpeed, int panDir, int tiltDir) {
  double pan = panDir == 0x01 ? -panSpeed * kPanUnitsPerSpeed : panDir == 0x02 ? panSpeed * kPanUnitsPerSpeed : 0;
  double tilt = tiltDir == 0x01 ? tiltSpeed * kTiltUnitsPerSpeed : tiltDir == 0x02 ? -tiltSpeed * kTiltUnitsPerSpeed : 0;
  c.s.pan.Drive(pan, c.now);
  c.s.tilt.Drive(tilt, c.now);
}

// Must be asked before DrivePanTilt, which would take an unknown direction as rate 0 instead of
// refusing it.
bool ValidDirections(int panDir, int tiltDir) {
  return panDir >= 0x01 && panDir <= 0x03 && tiltDir >= 0x01 && tiltDir <= 0x03;
}

// v[from..from+7]: four pan and four tilt nibbles.
void MovePanTilt(Context& c, size_t from, bool relative) {
  int pan = Signed16(JoinNibbles(c.v, from, 4));
  int tilt = Signed16(JoinNibbles(c.v, from + 4, 4));
  if (relative) {
    // A relative move starts from where the axis is at this moment, not from the target of an
    // earlier move.
    pan += c.s.pan.Position(c.now);
    tilt += c.s.tilt.Position(c.now);
  }
  c.s.pan.MoveTo(pan, c.now);
  c.s.tilt.MoveTo(tilt, c.now);
}

bool DriveLens(Axis& axis, Context& c) {
  int b = c.v[0];
  if (b == 0x00) {
    axis.Stop(c.now);
  } else if (b == 0x02 || b == 0x03) {
    // The plain 02 and 03 forms carry no speed and use speed 3, which is 3200 units per second.
    axis.Drive(b == 0x02 ? LensRate(3) : -LensRate(3), c.now);
  } else if ((b & 0xF0) == 0x20 || (b & 0xF0) == 0x30) {
    // The low nibble is the speed, capped at 7: 25 gives 4800 units per second, and 2F is treated
    // like 27 and gives 6400. The high nibble 2 or 3 chooses the direction.
    double rate = LensRate(std::min(b & 0x0F, 7));
    axis.Drive((b & 0xF0) == 0x20 ? rate : -rate, c.now);
  } else {
    return false;
  }
  return true;
}

// The first variable byte chooses clear (00), store (01) or recall (02), the second is the preset
// number. Any other operation is refused with nothing changed.
bool Preset(Context& c) {
  int number = c.v[1];
  switch (c.v[0]) {
    case 0x00:
      c.s.presets.erase(number);
      return true;
    case 0x01:
      // Storing takes all four axes at the same instant, and storing a number again replaces its
      // old position.
      c.s.presets[number] = PresetPosition{c.s.pan.Position(c.now), c.s.tilt.Position(c.now),
                                           c.s.zoom.Position(c.now), c.s.focus.Position(c.now)};
      return true;
    case 0x02: {
      auto it = c.s.presets.find(number);
      // Recalling a number that was never stored moves nothing, but it is still accepted and
      // remembered as the last preset.
      if (it != c.s.presets.end()) {
        c.s.pan.MoveTo(it->second.pan, c.now);
        c.s.tilt.MoveTo(it->second.tilt, c.now);
        c.s.zoom.MoveTo(it->second.zoom, c.now);
        c.s.focus.MoveTo(it->second.focus, c.now);
      }
      c.s.lastPreset = number;
      return true;
    }
    default:
      return false;
  }
}

const std::vector<CommandEntry>& Commands() {
  // Built once, on the first call, and shared by all cameras, so the actions hold no camera and
  // reach it only through the Context. Handle stops at the first entry that matches, even when its
  // action refuses the values; an entry that overlaps another of the same length has to come
  // before it to be reached.
  static const std::vector<CommandEntry> table = {
      {Pattern("01 04 00 0p"), Switch(&CameraState::power)},
      {Pattern("01 14 08 0p"), Code(&CameraState::updateMode, {0x00, 0x01, 0x02})},
      // Lens
      {Pattern("01 04 07 pp"), [](Context& c) { return DriveLens(c.s.zoom, c); }},
      {Pattern("01 04 08 pp"), [](Context& c) { return DriveLens(c.s.focus, c); }},
      {Pattern("01 04 06 0p"), Switch(&CameraState::digitalZoom)},
      {Pattern("01 04 38 pp"), Code(&CameraState::focusMode, {0x02, 0x03, 0x22})},
      {Pattern("01 04 18 0p"),
       [](Context& c) {
         // 02 sends the focus to the upper end of its range; 01 is accepted without any effect.
         if (c.v[0] == 0x02) c.s.focus.MoveTo(c.s.focus.Max(), c.now);
         return OneOf(c.v[0], {0x01, 0x02});
       }},
      {Pattern("01 04 58 0p"), Switch(&CameraState::afSensitivity)},
      {Pattern("01 04 57 0p"), Code(&CameraState::afMode, {0x00, 0x01, 0x02})},
      {Pattern("01 04 11 0p"), Code(&CameraState::irCorrection, {0x00, 0x01})},
      {Pattern("01 04 19 0p"), [](Context& c) { return OneOf(c.v[0], {0x01, 0x03}); }},
      {Pattern("01 04 47 0p 0p 0p 0p"),
       [](Context& c) {
         c.s.zoom.MoveTo(JoinNibbles(c.v, 0, 4), c.now);
         return true;
       }},
      {Pattern("01 04 48 0p 0p 0p 0p"),
       [](Context& c) {
         c.s.focus.MoveTo(JoinNibbles(c.v, 0, 4), c.now);
         return true;
       }},
      {Pattern("01 04 47 0p 0p 0p 0p 0p 0p 0p 0p"),
       [](Context& c) {
         // The first four nibbles are the zoom target, the last four the focus target, both
         // started at the same time.
         c.s.zoom.MoveTo(JoinNibbles(c.v, 0, 4), c.now);
         c.s.focus.MoveTo(JoinNibbles(c.v, 4, 4), c.now);
         return true;
       }},
      {Pattern("01 04 28 0p 0p 0p 0p"), Nibbles(&CameraState::nearLimit, 4)},
      {Pattern("01 04 27 0p 0p 0p 0p"), Nibbles(&CameraState::afInterval, 4)},
      // White balance
      {Pattern("01 04 35 0p"), Code(&CameraState::wbMode, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {Pattern("01 04 10 05"), Accept},
      {Pattern("01 04 03 0p"), Step(&CameraState::redGain, 0, 0xFF)},
      {Pattern("01 04 04 0p"), Step(&CameraState::blueGain, 0, 0xFF)},
      {Pattern("01 04 43 00 00 0p 0p"), Nibbles(&CameraState::redGain, 2)},
      {Pattern("01 04 44 00 00 0p 0p"), Nibbles(&CameraState::blueGain, 2)},
      // Exposure
      {Pattern("01 04 39 pp"), Code(&CameraState::aeMode, {0x00, 0x03, 0x0A, 0x0B, 0x0D})},
      {Pattern("01 04 5D pp"), Value(&CameraState::aeResponse)},
      {Pattern("01 04 5A 0p"), Switch(&CameraState::slowShutter)},
      {Pattern("01 04 0A 0p"), Step(&CameraState::shutter, 0, 0x1F)},
      {Pattern("01 04 0B 0p"), Step(&CameraState::iris, 0, 0x1F)},
      {Pattern("01 04 0C 0p"), Step(&CameraState::gain, 1, 0x10)},
      {Pattern("01 04 0D 0p"), Step(&CameraState::bright, 0, 0x1F)},
      {Pattern("01 04 0E 0p"), Step(&CameraState::expComp, 0, 0xFF)},
      {Pattern("01 04 2C 0p"), Value(&CameraState::gainLimit)},
      {Pattern("01 04 3E 0p"), Switch(&CameraState::expCompOn)},
      {Pattern("01 04 4A 00 00 0p 0p"), Nibbles(&CameraState::shutter, 2)},
      {Pattern("01 04 4B 00 00 0p 0p"), Nibbles(&CameraState::iris, 2)},
      {Pattern("01 04 4C 00 00 0p 0p"), Nibbles(&CameraState::gain, 2)},
      {Pattern("01 04 4D 00 00 0p 0p"), Nibbles(&CameraState::bright, 2)},
      {Pattern("01 04 4E 00 00 0p 0p"), Nibbles(&CameraState::expComp, 2)},
      {Pattern("01 04 59 0p"), Switch(&CameraState::spotAe)},
      {Pattern("01 04 29 0p 0p 0p 0p"), Nibbles(&CameraState::spotAePosition, 4)},
      // Picture
      {Pattern("01 04 33 0p"), Switch(&CameraState::blc)},
      {Pattern("01 04 3D 0p"), Code(&CameraState::wdr, {0x02, 0x03, 0x06})},
      {Pattern("01 04 02 0p"), Step(&CameraState::aperture, 0, 0x0F)},
      {Pattern("01 04 42 00 00 0p 0p"), Nibbles(&CameraState::aperture, 2)},
      {Pattern("01 04 52 0p"), Switch(&CameraState::hrMode)},
      {Pattern("01 04 53 pp"), Value(&CameraState::nr)},
      {Pattern("01 04 5B pp"), Value(&CameraState::gammaMode)},
      {Pattern("01 04 1E 00 00 00 0p 0p 0p"),
       [](Context& c) {
         // The first nibble is the sign flag and the other two are the amount: 01 01 00 stores
         // sign 1 and offset 10 hex. The check comes before the writes, so a refused packet leaves
         // both fields alone.
         if (c.v[0] > 1) return false;
         c.s.gammaOffsetSign = c.v[0];
         c.s.gammaOffset = JoinNibbles(c.v, 1, 2);
         return true;
       }},
      {Pattern("01 04 5E 0p"), Switch(&CameraState::highSensitivity)},
      {Pattern("01 14 06 0p"), Switch(&CameraState::freeze)},
      {Pattern("01 04 63 0p"), Code(&CameraState::pictureEffect, {0x00, 0x02, 0x04})},
      {Pattern("01 04 66 0p"), Switch(&CameraState::flip)},
      {Pattern("01 04 01 0p"), Switch(&CameraState::icr)},
      {Pattern("01 04 51 0p"), Switch(&CameraState::autoIcr)},
      {Pattern("01 04 21 00 00 0p 0p"), Nibbles(&CameraState::icrThreshold, 2)},
      {Pattern("01 04 34 0p"), Code(&CameraState::stabilizer, {0x00, 0x02, 0x03})},
      {Pattern("01 04 37 0p 0p"),
       [](Context& c) {
         if (!OneOf(c.v[0], {0x02, 0x03})) return false;
         c.s.defog = c.v[0];
         // Switching defog off also clears the level, so a later inquiry answers 03 00 whatever
         // level the packet carried.
         c.s.defogLevel = c.v[0] == 0x02 ? c.v[1] : 0;
         return true;
       }},
      {Pattern("01 04 5F 0p"), Value(&CameraState::chromaSuppress)},
      {Pattern("01 04 1F 49 00 0p 0p 0p"),
       [](Context& c) {
         // The first nibble is the index into seven values, so 7 to F must be refused before the
         // array is touched.
         if (c.v[0] > 6) return false;
         c.s.colorGain[c.v[0]] = JoinNibbles(c.v, 1, 2);
         return true;
       }},
      {Pattern("01 04 1F 4F 00 0p 0p 0p"),
       [](Context& c) {
         if (c.v[0] > 6) return false;
         c.s.colorHue[c.v[0]] = JoinNibbles(c.v, 1, 2);
         return true;
       }},
      {Pattern("01 04 49 00 00 00 0p"), Accept},
      {Pattern("01 04 4F 00 00 00 0p"), Accept},
      // System
      {Pattern("01 7E 01 0A 01 pp"), Code(&CameraState::tally, {0x05, 0x0F, 0x00})},
      {Pattern("01 14 05 0p"), Code(&CameraState::display, {0x00, 0x02, 0x03})},
      {Pattern("01 7E 01 18 0p"), Switch(&CameraState::infoDisplay)},
      {Pattern("01 04 75 pp"), Toggle(&CameraState::mute)},
      {Pattern("01 06 06 pp"), Toggle(&CameraState::menu)},
      {Pattern("11 06 06 03"),
       [](Context& c) {
         c.s.menu = 0x03;
         return true;
       }},
      {Pattern("01 7E 01 02 00 01"), Accept},
      {Pattern("01 06 08 pp"), Toggle(&CameraState::irReceive)},
      {Pattern("01 7D 01 pp 00 00"),
       [](Context& c) {
         if (!OneOf(c.v[0], {0x03, 0x13})) return false;
         // This command has codes of its own; 03 and 13 are translated to the 02 and 03 that the
         // other switches store.
         c.s.irReceiveReturn = c.v[0] == 0x03 ? 0x02 : 0x03;
         return true;
       }},
      {Pattern("01 06 35 00 pp"), Value(&CameraState::videoSystem)},
      {Pattern("01 04 40 0p 0p 0p 0p"), Nibbles(&CameraState::powerAutoOff, 4)},
      {Pattern("01 04 22 0p 0p 0p 0p"), Nibbles(&CameraState::cameraId, 4)},
      {Pattern("01 14 01 pp"), Value(&CameraState::audioInput)},
      {Pattern("01 14 02 pp"), Value(&CameraState::lineVolume)},
      {Pattern("01 14 03 pp"), Value(&CameraState::micVolume)},
      // Motion
      {Pattern("11 04 08 pp"), Value(&CameraState::presetSpeed)},
      {Pattern("11 04 09 pp"), Value(&CameraState::ptMaxSpeed)},
      {Pattern("01 04 3F 0p pp"), Preset},
      {Pattern("11 04 01 0p pp"), [](Context& c) { return c.v[0] <= 0x02; }},
      {Pattern("11 04 02 0p pp"), [](Context& c) { return c.v[0] <= 0x02; }},
      {Pattern("11 04 03 0p pp"), [](Context& c) { return c.v[0] <= 0x02; }},
      {Pattern("01 16 00 0p"), Switch(&CameraState::ptWithZoom)},
      {Pattern("01 16 08 0p"), Switch(&CameraState::actionLock)},
      {Pattern("11 04 06 0p"), Switch(&CameraState::smartFlip)},
      {Pattern("11 04 07 0p"), Code(&CameraState::powerUpAction, {0x00, 0x01, 0x02, 0x03})},
      {Pattern("01 16 07 0p"), Switch(&CameraState::ptDirection)},
      {Pattern("01 16 09 pp"), Value(&CameraState::acceleration)},
      {Pattern("01 06 01 pp pp pp pp"),
       [](Context& c) {
         // The packet gives pan speed, tilt speed, pan direction and tilt direction in this order.
         // The directions are checked first, so a bad packet does not disturb a movement under
         // way.
         if (!ValidDirections(c.v[2], c.v[3])) return false;
         DrivePanTilt(c, c.v[0], c.v[1], c.v[2], c.v[3]);
         return true;
       }},
      {Pattern("01 16 01 pp pp pp pp pp"),
       [](Context& c) {
         // The same order as in the shorter drive command; the fifth byte has to be there for the
         // pattern to match but does not affect the movement.
         if (!ValidDirections(c.v[2], c.v[3])) return false;
         DrivePanTilt(c, c.v[0], c.v[1], c.v[2], c.v[3]);
         return true;
       }},
      {Pattern("01 16 04 00 00 pp pp 00 00 00 00"),
       [](Context& c) {
         if (!ValidDirections(c.v[0], c.v[1])) return false;
         // This form carries directions only, so the speeds are fixed: 0C gives 480 units per
         // second for pan and 0A gives 400 for tilt.
         DrivePanTilt(c, 0x0C, 0x0A, c.v[0], c.v[1]);
         return true;
       }},
      {Pattern("01 06 01 pp"),
       [](Context& c) {
         if (!OneOf(c.v[0], {0x04, 0x05})) return false;  // home, reset
         // Both codes do the same here, sending pan and tilt to position 0.
         c.s.pan.MoveTo(0, c.now);
         c.s.tilt.MoveTo(0, c.now);
         return true;
       }},
      {Pattern("01 06 02 pp pp 0p 0p 0p 0p 0p 0p 0p 0p"),
       [](Context& c) {
         // The position starts after the two bytes in front of it, hence index 2. Those bytes are
         // matched but do not change how the axes move.
         MovePanTilt(c, 2, false);
         return true;
       }},
      {Pattern("01 06 03 pp pp 0p 0p 0p 0p 0p 0p 0p 0p"),
       [](Context& c) {
         MovePanTilt(c, 2, true);
         return true;
       }},
      {Pattern("01 16 02 pp pp 0p 0p 0p 0p 0p 0p 0p 0p pp"),
       [](Context& c) {
         MovePanTilt(c, 2, false);
         return true;
       }},
      {Pattern("01 16 03 pp pp 0p 0p 0p 0p 0p 0p 0p 0p pp"),
       [](Context& c) {
         MovePanTilt(c, 2, true);
         return true;
       }},
      {Pattern("01 16 05 pp pp 0p 0p 0p 0p 0p 0p 0p 0p pp pp pp pp"),
       [](Context& c) {
         // The four bytes after the position must be present for a match and have no influence on
         // the target.
         MovePanTilt(c, 2, false);
         return true;
       }},
      {Pattern("01 16 06 pp pp 0p 0p 0p 0p 0p 0p 0p 0p pp pp pp pp"),
       [](Context& c) {
         MovePanTilt(c, 2, true);
         return true;
       }},
      {Pattern("01 06 07 00 0p 0p 0p 0p 0p 0p 0p 0p 0p"), Accept},  // limit set
      {Pattern("01 06 07 01 0p 07 0F 0F 0F 07 0F 0F 0F"), Accept},  // limit clear
  };
  return table;
}

const std::vector<InquiryEntry>& Inquiries() {
  // Built on first use like the command table. An action returns only the value bytes, and Handle
  // adds the frame; an empty result means that the inquiry is refused, as for a colour index above
  // 6.
  static const std::vector<InquiryEntry> table = {
      {Pattern("09 00 02"),
       [](Context& c) {
         const VersionInfo& v = c.version;
         // Vendor and rom are 16-bit numbers sent high byte first; the other four values take one
         // byte each, seven bytes in all.
         return Bytes{static_cast<uint8_t>(v.vendor >> 8), static_cast<uint8_t>(v.vendor),
                      static_cast<uint8_t>(v.family),      static_cast<uint8_t>(v.model),
                      static_cast<uint8_t>(v.rom >> 8),    static_cast<uint8_t>(v.rom),
                      static_cast<uint8_t>(v.sockets)};
       }},
      {Pattern("09 04 47"), [](Context& c) { return NibblesOf(c.s.zoom.Position(c.now), 4); }},
      {Pattern("09 04 48"), [](Context& c) { return NibblesOf(c.s.focus.Position(c.now), 4); }},
      {Pattern("09 06 12"),
       [](Context& c) {
         // Positions can be negative, so they are cut to 16 bits first: -1 becomes FFFF and is
         // sent as 0F 0F 0F 0F, which Signed16 turns back into -1 when a client sends it in an
         // absolute move.
         Bytes out = NibblesOf(c.s.pan.Position(c.now) & 0xFFFF, 4);
         Bytes tilt = NibblesOf(c.s.tilt.Position(c.now) & 0xFFFF, 4);
         out.insert(out.end(), tilt.begin(), tilt.end());
         return out;
       }},
      {Pattern("09 04 28"), NibblesAnswer(&CameraState::nearLimit, 4)},
      {Pattern("09 04 22"), NibblesAnswer(&CameraState::cameraId, 4)},
      {Pattern("09 04 06"), ByteOf(&CameraState::digitalZoom)},
      {Pattern("09 04 38"), ByteOf(&CameraState::focusMode)},
      {Pattern("09 04 58"), ByteOf(&CameraState::afSensitivity)},
      {Pattern("09 04 35"), ByteOf(&CameraState::wbMode)},
      {Pattern("09 04 43"), LevelOf(&CameraState::redGain)},
      {Pattern("09 04 44"), LevelOf(&CameraState::blueGain)},
      {Pattern("09 04 39"), ByteOf(&CameraState::aeMode)},
      {Pattern("09 04 5A"), ByteOf(&CameraState::slowShutter)},
      {Pattern("09 04 4A"), LevelOf(&CameraState::shutter)},
      {Pattern("09 04 4B"), LevelOf(&CameraState::iris)},
      {Pattern("09 04 4C"), LevelOf(&CameraState::gain)},
      {Pattern("09 04 2C"), ByteOf(&CameraState::gainLimit)},
      {Pattern("09 04 4D"), LevelOf(&CameraState::bright)},
      {Pattern("09 04 3E"), ByteOf(&CameraState::expCompOn)},
      {Pattern("09 04 4E"), LevelOf(&CameraState::expComp)},
      {Pattern("09 04 33"), ByteOf(&CameraState::blc)},
      {Pattern("09 04 3D"), ByteOf(&CameraState::wdr)},
      {Pattern("09 04 42"), LevelOf(&CameraState::aperture)},
      {Pattern("09 04 52"), ByteOf(&CameraState::hrMode)},
      {Pattern("09 04 34"), ByteOf(&CameraState::stabilizer)},
      {Pattern("09 04 37"),
       [](Context& c) {
         return Bytes{static_cast<uint8_t>(c.s.defog), static_cast<uint8_t>(c.s.defogLevel)};
       }},
      {Pattern("09 04 53"), ByteOf(&CameraState::nr)},
      {Pattern("09 04 5B"), ByteOf(&CameraState::gammaMode)},
      {Pattern("09 04 5E"), ByteOf(&CameraState::highSensitivity)},
      {Pattern("09 14 06"), ByteOf(&CameraState::freeze)},
      {Pattern("09 04 63"), ByteOf(&CameraState::pictureEffect)},
      {Pattern("09 04 01"), ByteOf(&CameraState::icr)},
      {Pattern("09 04 51"), ByteOf(&CameraState::autoIcr)},
      {Pattern("09 04 21"), LevelOf(&CameraState::icrThreshold)},
      {Pattern("09 04 3F"), ByteOf(&CameraState::lastPreset)},
      {Pattern("09 04 5F"), ByteOf(&CameraState::chromaSuppress)},
      {Pattern("09 04 1F 49 0p"),
       [](Context& c) { return c.v[0] > 6 ? Bytes{} : NibblesOf(c.s.colorGain[c.v[0]] & 0xFF, 2); }},
      {Pattern("09 04 1F 4F 0p"),
       [](Context& c) { return c.v[0] > 6 ? Bytes{} : NibblesOf(c.s.colorHue[c.v[0]] & 0xFF, 2); }},
      {Pattern("09 04 1E"),
       [](Context& c) {
         // Three zero bytes, the sign and two nibbles, matching the layout of the command that
         // sets the offset.
         return Bytes{0, 0, 0, static_cast<uint8_t>(c.s.gammaOffsetSign),
                      static_cast<uint8_t>((c.s.gammaOffset >> 4) & 0x0F), static_cast<uint8_t>(c.s.gammaOffset & 0x0F)};
       }},
      {Pattern("09 16 08"), ByteOf(&CameraState::actionLock)},
      {Pattern("19 04 07"), ByteOf(&CameraState::powerUpAction)},
      {Pattern("19 04 06"), ByteOf(&CameraState::smartFlip)},
      {Pattern("09 16 07"), ByteOf(&CameraState::ptDirection)},
      {Pattern("19 04 08"), ByteOf(&CameraState::presetSpeed)},
      {Pattern("09 16 09"), ByteOf(&CameraState::acceleration)},
      {Pattern("09 14 01"), ByteOf(&CameraState::audioInput)},
      {Pattern("09 14 02"), ByteOf(&CameraState::lineVolume)},
      {Pattern("09 14 03"), ByteOf(&CameraState::micVolume)},
      {Pattern("09 14 05"), ByteOf(&CameraState::display)},
      {Pattern("09 04 75"), ByteOf(&CameraState::mute)},
      {Pattern("09 06 08"), ByteOf(&CameraState::irReceive)},
      {Pattern("09 04 66"), ByteOf(&CameraState::flip)},
      {Pattern("19 04 09"), ByteOf(&CameraState::ptMaxSpeed)},
      {Pattern("09 16 00"), ByteOf(&CameraState::ptWithZoom)},
      {Pattern("09 7E 01 0A 01"), ByteOf(&CameraState::tally)},
      {Pattern("09 06 06"), ByteOf(&CameraState::menu)},
  };
  return table;
}

// Puts the address byte in front and FF behind: 90 with 60 02 becomes 90 60 02 FF.
Bytes Wrap(uint8_t replyAddress, std::initializer_list<uint8_t> middle) {
  Bytes out;
  out.reserve(middle.size() + 2);
  out.push_back(replyAddress);
  for (uint8_t b : middle) out.push_back(b);
  out.push_back(0xFF);
  return out;
}

}  // namespace

// The words that the traffic log shows for a sent reply. The last return is reached only by a
// value outside the enumeration.
const char* KindName(Reply::Kind kind) {
  switch (kind) {
    case Reply::Kind::Ack: return "ack";
    case Reply::Kind::Completion: return "completion";
    case Reply::Kind::Answer: return "answer";
    case Reply::Kind::Error: return "error";
  }
  return "?";
}

SimCamera::SimCamera(const VersionInfo& version) : m_version(version) {}

// Looks at the length and the second byte only, so it also tells a command from an inquiry in a
// packet that Handle will refuse. It does not check the address or the ending FF.
bool SimCamera::IsCommand(const Bytes& p) { return p.size() >= 3 && (p[1] == 0x01 || p[1] == 0x11); }

bool SimCamera::IsInquiry(const Bytes& p) { return p.size() >= 3 && (p[1] == 0x09 || p[1] == 0x19); }

Reply SimCamera::SyntaxError(uint8_t replyAddress) const {
  // Also used by the serial line when a fault rule refuses a packet, so such a refusal looks the
  // same and waits as long as one from Handle.
  return Reply{Reply::Kind::Error, Wrap(replyAddress, {0x60, 0x02}), m_replyDelayMs};
}

std::vector<Reply> SimCamera::Handle(const Bytes& packet, uint8_t replyAddress, Clock::time_point now) {
  const Reply syntaxError = SyntaxError(replyAddress);
  // The length is tested first because front and back must not be called on an empty packet.
  // Exactly one FF, at the end, means that the bytes hold a single packet with no terminator
  // inside the body.
  bool wellFormed = packet.size() >= 3 && (packet.front() & 0x80) && packet.front() != 0xFF && packet.back() == 0xFF &&
                    std::count(packet.begin(), packet.end(), 0xFF) == 1;
  if (!wellFormed) return {syntaxError};

  // 81 01 04 00 02 FF leaves 01 04 00 02, the form in which the patterns are written.
  Bytes body(packet.begin() + 1, packet.end() - 1);
  std::vector<int> vars;
  if (IsCommand(packet)) {
    for (const CommandEntry& e : Commands()) {
      if (!e.pattern.Match(body, &vars)) continue;
      Context c{m_state, m_version, vars, now};
      // The packet has the right form but a value that is not allowed; leaving the loop leads to
      // the syntax error below.
      if (!e.action(c)) break;
      // The state has already changed at this point; the delays only decide when the client hears
      // of it. Both count from the arrival, so a reply delay of 5 and a completion delay of 10
      // give 5 and 15 ms. The 1 in 41 and 51 is the socket number, the same in both so that a
      // client can pair them.
      return {Reply{Reply::Kind::Ack, Wrap(replyAddress, {0x41}), m_replyDelayMs},
              Reply{Reply::Kind::Completion, Wrap(replyAddress, {0x51}), m_replyDelayMs + m_completionDelayMs}};
    }
    return {syntaxError};
  }
  if (IsInquiry(packet)) {
    // Settings blocks are kept out of the table because their encoder returns a whole reply with
    // address and FF, while table actions return bare values that are wrapped afterwards.
    if (body.size() == 4 && body[0] == 0x19 && body[1] == 0x7E && body[2] == 0x7E) {
      Bytes block = EncodeSettingsBlock(m_state, body[3], replyAddress);
      if (block.empty()) return {syntaxError};
      return {Reply{Reply::Kind::Answer, block, m_replyDelayMs}};
    }
    for (const InquiryEntry& e : Inquiries()) {
      if (!e.pattern.Match(body, &vars)) continue;
      Context c{m_state, m_version, vars, now};
      Bytes value = e.action(c);
      // An empty value is a refusal, so it must not be sent as an answer without data.
      if (value.empty()) break;
      Bytes answer{replyAddress, 0x50};
      answer.insert(answer.end(), value.begin(), value.end());
      answer.push_back(0xFF);
      return {Reply{Reply::Kind::Answer, answer, m_replyDelayMs}};
    }
  }
  // Reached by packets that are neither command nor inquiry, by inquiries without an entry and by
  // refused ones, so each packet gets at least one reply.
  return {syntaxError};
}

}  // namespace camsim
