#pragma once
// What the program knows of one camera: how it is reached, what it is, and the
// last known value of every setting the pages show, as the camera codes it.
//
// A record is a plain value: copies (page snapshots, working copies) carry the
// transport pointer but never own it, and destroying a record destroys only
// its strings. Only a slot of the camera control owns its transport, and only
// Reset deletes it, so Reset is for table slots alone.
#include <wx/string.h>

class MyVISCA;

class CameraInfo
{
public:
    static constexpr int COLOR_COUNT = 7; // MASTER, MAGENTA, RED, YELLOW, GREEN, CYAN, BLUE
    static constexpr int BLOCK_PAYLOAD_LENGTH = 16;
    static constexpr int VERSION_PAYLOAD_LENGTH = 10;

    // Strings empty, every value zero, no transport.
    CameraInfo() = default;
    CameraInfo(const CameraInfo&) = default;
    CameraInfo& operator=(const CameraInfo&) = default;
    ~CameraInfo() = default;

    // Frees a table slot: deletes the transport, then gives every field its
    // construction value (identity included, so a reused slot shows nothing of
    // the camera it held) and the drive speeds pan-tilt 9, zoom 4, focus 4.
    void Reset();

    // The snapshot copy: every field but the series name and the two model
    // flags, which no snapshot user reads.
    void SetSavedValues(const CameraInfo& record);

    // Identity from the payload of the version inquiry: model, series name and
    // flags from the model table, ROM text from bytes 6 and 7. False, with the
    // record unchanged, unless the payload is the reply's whole form: y0 50,
    // the vendor's two bytes, family, model, the ROM's two bytes, sockets, FF.
    bool DecodeVersionReply(const unsigned char* payload, int length);

    // The settings blocks. Each takes the 16-byte payload of its inquiry and
    // returns false, with the record unchanged, for any other length. A bit
    // pattern the camera does not define leaves its field as it was.
    bool DecodeBasicBlock(const unsigned char* payload, int length);    // block 0
    bool DecodePictureBlock(const unsigned char* payload, int length);  // block 1
    bool DecodeAdvancedBlock(const unsigned char* payload, int length); // block 2
    bool DecodeColorGainBlock(const unsigned char* payload, int length); // block 3
    bool DecodeColorHueBlock(const unsigned char* payload, int length);  // block 4
    // Block 1 carries EXP. COMP.'s level without its on flag; the mode
    // inquiry's answer (y0 50 02/03 FF) gives it, so the field means the same
    // whichever block it came from. False, with the record unchanged, for any
    // other answer.
    bool DecodeExpCompMode(const unsigned char* payload, int length);

    int m_type = 0; // CAMERA_TYPE_IP, CAMERA_TYPE_SERIAL, 0 in a free slot
    wxString m_address; // empty in a free slot

    bool m_identified = false; // answered the version inquiry
    // Identified, but block 0 did not come then: it is read when the camera is shown.
    bool m_basicBlockUnread = false;
    // Advanced mode read every setting it reads (positions, picture and
    // colour blocks, preset speed) since this camera took the slot.
    bool m_settingsRead = false;
    int m_panPos = 0;   // positions as four nibbles, 0x0p0q0r0s
    int m_tiltPos = 0;
    int m_zoomPos = 0;
    int m_focusPos = 0;
    int m_focusMode = 0;  // 2 AUTO, 3 MANUAL, 34 semi-auto
    int m_focusSpeed = 0; // kept by the program, never sent as a setting
    int m_nearLimit = 0;  // 1..16
    int m_afSensitivity = 0;
    bool m_digitalZoom = false;
    int m_zoomSpeed = 0; // kept by the program
    int m_wbMode = 0;    // 0 AUTO .. 9 SODIUM OUT AUTO
    int m_redGain = 0;
    int m_blueGain = 0;
    int m_wbExtra = 0;
    int m_aeMode = 0; // 0 FULL AUTO, 3 MANUAL, 10 SHUTTER PRI, 11 IRIS PRI, 13 BRIGHT
    int m_gainLimit = 0;
    int m_expComp = 0; // -1: compensation off
    int m_shutter = 0;
    int m_iris = 0;
    int m_gain = 0; // 1..16
    int m_bright = 0;
    bool m_slowShutter = false;
    bool m_blc = false;
    bool m_wdr = false;
    bool m_hrMode = false;
    int m_imageStabilizer = 0; // 3 OFF, 2 ON, 0 HOLD
    int m_dayNight = 0;        // 2 NIGHT, 3 DAY
    bool m_dayNightAuto = false;
    int m_icrThreshold = 0;
    bool m_imageFlip = false;
    int m_defog = 0;
    int m_pictureEffect = 0; // 0 OFF, 2 NEG.ART, 4 B/W
    bool m_highSensitivity = false;
    int m_nr = 0;
    int m_gammaMode = 0;
    int m_aperture = 0;
    bool m_freezeInPreset = false;
    bool m_actionLock = false;
    int m_powerUpAction = 0; // 3 OFF, 2 ON, 0 PRESET1, 1 HOME
    bool m_smartFlip = false;
    int m_ptDirection = 0; // 2 NORMAL, 3 INVERSE
    int m_presetSpeed = 0; // a signed byte
    int m_ptMaxSpeed = 0;  // a signed byte
    int m_ptSpeed = 0;     // kept by the program
    bool m_ptWithZoom = false;
    int m_acceleration = 0;
    int m_colorGain[COLOR_COUNT] = {};
    int m_colorHue[COLOR_COUNT] = {};
    int m_chromaSuppress = 0;
    int m_gammaOffset = 0;
    int m_audioInput = 0;
    int m_lineVolume = 0;
    int m_micVolume = 0;
    int m_tally = 0;   // 5 ENABLE, 15 ALWAYS ON, 0 ALWAYS OFF
    int m_display = 0; // 3, 2 or 0

    wxString m_model; // "NO MODEL" when the model table does not know the camera
    wxString m_romVersion;
    wxString m_seriesName;
    MyVISCA* m_transport = nullptr; // owned only by a table slot
    bool m_colorAdjustable = false;
    bool m_tallyCapable = false;
};
