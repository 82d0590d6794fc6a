/*
 * Packs a camera's settings into one fixed-size reply. EncodeSettingsBlock writes the frame and
 * hands the buffer to the encoder of the wanted block, which fills bytes 2 to 14 by absolute
 * index. The small helpers turn the codes that commands store into narrow field values or mask a
 * value to its nibble, and the bytes shared by two blocks have a function of their own so that
 * both blocks agree.
 */
#include "SettingsBlocks.h"

namespace camsim {

namespace {

// Only 02 counts as on; 03 and every other code give 0.
int On(int code) { return code == 0x02 ? 1 : 0; }
int Lo(int v) { return v & 0x0F; }
int Hi(int v) { return (v >> 4) & 0x0F; }

int FocusModeBits(int code) {
  switch (code) {
    case 0x03: return 1;
    case 0x22: return 2;
    default: return 0;  // 02 auto
  }
}

int AeModeBits(int code) {
  switch (code) {
    case 0x0D: return 1;
    case 0x0A: return 2;
    case 0x0B: return 3;
    case 0x03: return 4;
    default: return 0;  // 00 full auto
  }
}

int TallyBits(int code) {
  switch (code) {
    case 0x0F: return 1;
    case 0x00: return 2;
    default: return 0;  // 05 enable
  }
}

int DisplayBits(int code) {
  switch (code) {
    case 0x02: return 1;
    case 0x00: return 2;
    default: return 0;  // 03 off
  }
}

int StabilizerBits(int code) {
  switch (code) {
    case 0x02: return 1;
    case 0x00: return 2;
    default: return 0;  // 03 off
  }
}

int PowerUpBits(int code) {
  switch (code) {
    case 0x02: return 1;
    case 0x00: return 2;
    case 0x01: return 3;
    default: return 0;  // 03 off
  }
}

// Byte 2 of blocks 0 and 1.
int LensByte(const CameraState& s) {
  // With flip 02, ptDirection 03, focus mode 22 and digital zoom 02 this is 80 | 20 | 08 | 01 =
  // A9.
  return On(s.flip) << 7 | (s.ptDirection == 0x03 ? 1 : 0) << 5 | FocusModeBits(s.focusMode) << 2 |
         On(s.digitalZoom);
}

int ExposureModeByte(const CameraState& s) { return AeModeBits(s.aeMode) << 4 | Lo(s.gainLimit); }

// Gain codes start at 1; the block carries code - 1 in four bits.
int GainNibble(const CameraState& s) { return s.gain > 0 ? Lo(s.gain - 1) : 0; }

int ApertureGainByte(const CameraState& s) { return Lo(s.aperture) << 4 | GainNibble(s); }

// Brightness takes the upper five bits and nr the lower three: 10 hex and 2 give 82.
int BrightNrByte(const CameraState& s) { return (s.bright & 0x1F) << 3 | (s.nr & 0x07); }

void EncodeBasic(const CameraState& s, uint8_t* b) {
  b[2] = LensByte(s);
  // The red gain is split over two bytes: wbMode 5 and gain A7 give 5A here and 07 in byte 4.
  b[3] = Lo(s.wbMode) << 4 | Hi(s.redGain);
  b[4] = Lo(s.redGain);
  b[5] = Hi(s.blueGain);
  b[6] = Lo(s.blueGain) << 4;
  b[7] = ExposureModeByte(s);
  b[8] = On(s.expCompOn) << 4 | Hi(s.expComp);
  b[9] = Lo(s.expComp);
  b[10] = s.shutter & 0x1F;
  b[11] = s.iris & 0x1F;
  b[12] = ApertureGainByte(s);
  b[13] = BrightNrByte(s);
  b[14] = TallyBits(s.tally) << 2 | DisplayBits(s.display);
}

void EncodePicture(const CameraState& s, uint8_t* b) {
  // The near limit's first nibble is the code 1..16; the block holds code - 1.
  int nearCode = (s.nearLimit >> 12) & 0x0F;
  b[2] = LensByte(s);
  b[3] = Lo(s.wbMode) << 4 | Hi(s.redGain);
  // A near limit of 5000 hex has code 5 and is stored as 4. Code 0 stays 0, since -1 would be
  // masked to F.
  b[4] = Lo(nearCode > 0 ? nearCode - 1 : 0) << 4 | Lo(s.redGain);
  // Any wdr code but 03 sets its bit, so 02 and 06 look the same here.
  b[5] = On(s.slowShutter) << 6 | On(s.blc) << 5 | (s.wdr != 0x03 ? 1 : 0) << 4 | Hi(s.blueGain);
  b[6] = On(s.hrMode) << 6 | StabilizerBits(s.stabilizer) << 4 | Lo(s.blueGain);
  b[7] = ExposureModeByte(s);
  // The level counts only while defog is on; otherwise the field is 0.
  int defog = s.defog == 0x02 ? (s.defogLevel & 0x03) : 0;
  b[8] = (s.gammaMode & 1) << 6 | defog << 4 | Hi(s.expComp);
  // The effect codes 00, 02 and 04 are halved to 0, 1 and 2 to fit two bits.
  b[9] = ((s.pictureEffect / 2) & 0x03) << 4 | Lo(s.expComp);
  b[10] = On(s.highSensitivity) << 5 | (s.shutter & 0x1F);
  b[11] = On(s.freeze) << 5 | (s.iris & 0x1F);
  b[12] = ApertureGainByte(s);
  b[13] = BrightNrByte(s);
  b[14] = On(s.icr) << 6 | On(s.autoIcr) << 5 | (s.icrThreshold & 0x1F);
}

void EncodeAdvanced(const CameraState& s, uint8_t* b) {
  b[2] = (s.chromaSuppress & 0x03) << 6 | (s.ptDirection == 0x03 ? 1 : 0) << 5;
  b[3] = (s.gammaOffsetSign ? 0x80 : 0) | (s.gammaOffset & 0x7F);
  b[4] = On(s.actionLock);
  b[5] = PowerUpBits(s.powerUpAction);
  b[6] = On(s.smartFlip);
  b[7] = s.presetSpeed & 0xFF;
  b[8] = s.ptMaxSpeed & 0xFF;
  b[9] = On(s.ptWithZoom);
  b[10] = s.acceleration & 0x03;
  b[11] = s.audioInput & 0x03;
  b[12] = s.lineVolume & 0x3F;
  b[13] = s.micVolume & 0x3F;
  b[14] = TallyBits(s.tally) << 2;
}

// Seven 8-bit values; the last one is split across bytes 13 and 14.
void EncodeColours(const std::array<int, 7>& v, uint8_t* b) {
  // The first five values take bytes 2 to 11, one nibble per byte, high nibble first.
  for (int k = 0; k < 5; ++k) {
    b[2 + 2 * k] = Hi(v[k]);
    b[3 + 2 * k] = Lo(v[k]);
  }
  // With v[5] = 3C and v[6] = A5, bytes 12 to 14 become 03, C1 and 45: the top bit of A5 ends byte
  // 13, its next three bits start byte 14, and bit 4 of byte 14 stays 0.
  b[12] = Hi(v[5]);
  b[13] = Lo(v[5]) << 4 | (Hi(v[6]) >> 3);
  b[14] = (Hi(v[6]) & 0x07) << 5 | Lo(v[6]);
}

}  // namespace

Bytes EncodeSettingsBlock(const CameraState& state, int n, uint8_t replyAddress) {
  // The caller passes the block number as it came in the packet, so it is checked here; the empty
  // result becomes a syntax error in SimCamera::Handle.
  if (n < 0 || n >= kSettingsBlockCount) return {};
  Bytes reply(16, 0);
  reply[0] = replyAddress;
  reply[1] = 0x50;
  reply[15] = 0xFF;
  switch (n) {
    case 0: EncodeBasic(state, reply.data()); break;
    case 1: EncodePicture(state, reply.data()); break;
    case 2: EncodeAdvanced(state, reply.data()); break;
    case 3: EncodeColours(state.colorGain, reply.data()); break;
    case 4: EncodeColours(state.colorHue, reply.data()); break;
  }
  return reply;
}

}  // namespace camsim
