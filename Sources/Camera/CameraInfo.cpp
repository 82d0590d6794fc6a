/*
 * Turns the payloads of a camera's inquiry replies into the fields of its record. Each decoder
 * checks the form of the whole payload before it writes, so a refused reply changes nothing, then
 * unpacks nibbles and bit groups, with small tables for coded modes. Blocks 0 and 1 overlap in
 * many settings but place some bits differently, so their decoders cannot be exchanged. Reset and
 * SetSavedValues handle the record as a whole.
 */
#include "Camera/CameraInfo.h"

#include "Camera/CameraModelTable.h"
#include "Camera/MyVISCA.h"
#include "Camera/ViscaReplyForm.h"

namespace
{
// Can mark a gap because no code in the tables is -1.
constexpr int kUnchanged = -1;

int Low(unsigned char b)
{
    return b & 0x0F;
}

int High(unsigned char b)
{
    return b >> 4;
}

bool Bit(unsigned char b, int n)
{
    return (b >> n) & 1;
}

// A two-bit code through its table; kUnchanged keeps the field.
void Map2(int& field, int code, const int (&values)[4])
{
    // The mask lets callers pass a shifted byte with other bits above the code: 0x0A >> 2 gives 2,
    // which is focus mode 34.
    if (values[code & 3] != kUnchanged)
        field = values[code & 3];
}

// The exposure mode's three-bit code; 5 to 7 are not defined.
void MapAeMode(int& field, unsigned char b)
{
    // Indexed by bits 4 to 6; 0x25 gives code 2, so mode 10, while its low nibble 5 is the gain
    // limit read by the callers.
    static const int values[8] = {0, 13, 10, 11, 3, kUnchanged, kUnchanged, kUnchanged};
    const int code = (b >> 4) & 7;
    if (values[code] != kUnchanged)
        field = values[code];
}

const int kFocusModes[4] = {2, 3, 34, kUnchanged};
const int kTallyModes[4] = {5, 15, 0, kUnchanged};

// Flip, pan-tilt direction, focus mode and D-ZOOM share byte 2 of blocks 0 and 1.
void DecodeLensByte(CameraInfo& r, unsigned char b)
{
    r.m_imageFlip = Bit(b, 7);
    r.m_ptDirection = Bit(b, 5) ? 3 : 2;
    Map2(r.m_focusMode, b >> 2, kFocusModes);
    r.m_digitalZoom = Bit(b, 0);
}

// Blocks 3 and 4 pack seven 8-bit values the same way.
void DecodeColorValues(const unsigned char* p, int (&values)[CameraInfo::COLOR_COUNT])
{
    for (int k = 0; k < 5; ++k)
        values[k] = Low(p[2 + 2 * k]) * 16 + Low(p[3 + 2 * k]);
    // The last two values are packed tighter. With p[13] = 0x21 and p[14] = 0x4A, the sixth takes
    // its low nibble 2 from p[13]; the seventh is (1 * 8 + 2) * 16 + 10 = 170.
    values[5] = Low(p[12]) * 16 + High(p[13]);
    values[6] = ((p[13] & 1) * 8 + (p[14] >> 5)) * 16 + Low(p[14]);
}

bool IsBlock(const unsigned char* payload, int length)
{
    // The length is tested first; the decoders then index up to p[14] without further checks.
    return length == CameraInfo::BLOCK_PAYLOAD_LENGTH && IsInquiryAnswer(payload, length);
}
} // namespace

void CameraInfo::Reset()
{
    // Before the assignment, which clears the pointer and would leak the transport. Copies of this
    // record still hold the old pointer and must not use it afterwards.
    delete m_transport;
    *this = CameraInfo();
    m_ptSpeed = 9;
    m_zoomSpeed = 4;
    m_focusSpeed = 4;
}

void CameraInfo::SetSavedValues(const CameraInfo& record)
{
    // Set aside and put back around a whole assignment, so a field added to the class later is
    // copied without a change here.
    const wxString seriesName = m_seriesName;
    const bool colorAdjustable = m_colorAdjustable;
    const bool tallyCapable = m_tallyCapable;
    *this = record;
    m_seriesName = seriesName;
    m_colorAdjustable = colorAdjustable;
    m_tallyCapable = tallyCapable;
}

bool CameraInfo::DecodeVersionReply(const unsigned char* payload, int length)
{
    // Babble of reply-like bytes on a line must not pass for a camera.
    if (length != VERSION_PAYLOAD_LENGTH || !IsInquiryAnswer(payload, length))
        return false;
    const CameraModel row = CameraModelTable::Lookup(payload[4], payload[5]);
    m_model = row.name;
    m_seriesName = row.seriesName;
    m_colorAdjustable = row.colorAdjustable;
    m_tallyCapable = row.tallyCapable;
    // Bytes 0x01 and 0x2A give "012a". m_identified is not set here; that is left to the caller.
    m_romVersion = wxString::Format("%02x%02x", payload[6], payload[7]);
    return true;
}

bool CameraInfo::DecodeBasicBlock(const unsigned char* p, int length)
{
    if (!IsBlock(p, length))
        return false;
    DecodeLensByte(*this, p[2]);
    m_wbMode = High(p[3]);
    m_redGain = Low(p[3]) * 16 + Low(p[4]);
    // The low nibble is the high half of p[6] here, but the low half in block 1.
    m_blueGain = Low(p[5]) * 16 + High(p[6]);
    MapAeMode(m_aeMode, p[7]);
    m_gainLimit = Low(p[7]);
    // Bit 4 is the on flag: 0x10, 0x07 gives level 7, and 0x00, 0x07 gives -1.
    m_expComp = Bit(p[8], 4) ? Low(p[8]) * 16 + Low(p[9]) : -1;
    m_shutter = p[10] & 0x1F;
    m_iris = p[11] & 0x1F;
    m_aperture = High(p[12]);
    m_gain = Low(p[12]) + 1;
    // Five bits and three share the byte: 0xA3 is bright 20 and noise reduction 3.
    m_bright = p[13] >> 3;
    m_nr = p[13] & 7;
    Map2(m_tally, p[14] >> 2, kTallyModes);
    Map2(m_display, p[14], {3, 2, 0, kUnchanged});
    return true;
}

bool CameraInfo::DecodeExpCompMode(const unsigned char* p, int length)
{
    constexpr unsigned char kOn = 0x02;
    constexpr unsigned char kOff = 0x03;
    if (length != 4 || p[1] != 0x50 || p[3] != 0xFF || (p[2] != kOn && p[2] != kOff))
        return false;
    // On leaves the level as it is, so this must follow DecodePictureBlock; the other way round
    // the block's level would overwrite the -1.
    if (p[2] == kOff)
        m_expComp = -1;
    return true;
}

bool CameraInfo::DecodePictureBlock(const unsigned char* p, int length)
{
    if (!IsBlock(p, length))
        return false;
    DecodeLensByte(*this, p[2]);
    m_wbMode = High(p[3]);
    m_nearLimit = High(p[4]) + 1;
    m_redGain = Low(p[3]) * 16 + Low(p[4]);
    m_slowShutter = Bit(p[5], 6);
    m_blc = Bit(p[5], 5);
    m_wdr = Bit(p[5], 4);
    m_hrMode = Bit(p[6], 6);
    Map2(m_imageStabilizer, p[6] >> 4, {3, 2, 0, kUnchanged});
    m_blueGain = Low(p[5]) * 16 + Low(p[6]);
    MapAeMode(m_aeMode, p[7]);
    m_gainLimit = Low(p[7]);
    m_gammaMode = Bit(p[8], 6);
    m_defog = (p[8] >> 4) & 3;
    m_expComp = Low(p[8]) * 16 + Low(p[9]);
    // Doubled to match the field's codes: 0, 1, 2 become 0, 2, 4.
    m_pictureEffect = ((p[9] >> 4) & 3) * 2;
    m_highSensitivity = Bit(p[10], 5);
    m_shutter = p[10] & 0x1F;
    m_freezeInPreset = Bit(p[11], 5);
    m_iris = p[11] & 0x1F;
    m_aperture = High(p[12]);
    m_gain = Low(p[12]) + 1;
    m_bright = p[13] >> 3;
    m_nr = p[13] & 7;
    m_dayNight = Bit(p[14], 6) ? 2 : 3;
    m_dayNightAuto = Bit(p[14], 5);
    m_icrThreshold = p[14] & 0x1F;
    return true;
}

bool CameraInfo::DecodeAdvancedBlock(const unsigned char* p, int length)
{
    if (!IsBlock(p, length))
        return false;
    m_chromaSuppress = p[2] >> 6;
    m_ptDirection = Bit(p[2], 5) ? 3 : 2;
    // Sign and magnitude, not two's complement: 0x85 is -5.
    m_gammaOffset = Bit(p[3], 7) ? -(p[3] & 0x7F) : (p[3] & 0x7F);
    m_actionLock = Bit(p[4], 0);
    Map2(m_powerUpAction, p[5], {3, 2, 0, 1});
    m_smartFlip = Bit(p[6], 0);
    // Two's complement, unlike the gamma offset: 0xFF is -1.
    m_presetSpeed = static_cast<signed char>(p[7]);
    m_ptMaxSpeed = static_cast<signed char>(p[8]);
    m_ptWithZoom = Bit(p[9], 0);
    m_acceleration = p[10] & 3;
    m_audioInput = p[11] & 3;
    m_lineVolume = p[12] & 0x3F;
    m_micVolume = p[13] & 0x3F;
    Map2(m_tally, p[14] >> 2, kTallyModes);
    return true;
}

bool CameraInfo::DecodeColorGainBlock(const unsigned char* p, int length)
{
    if (!IsBlock(p, length))
        return false;
    // Gain and hue replies have the same form, so the check cannot tell them apart; the caller
    // must match the decoder to the inquiry it sent.
    DecodeColorValues(p, m_colorGain);
    return true;
}

bool CameraInfo::DecodeColorHueBlock(const unsigned char* p, int length)
{
    if (!IsBlock(p, length))
        return false;
    DecodeColorValues(p, m_colorHue);
    return true;
}
