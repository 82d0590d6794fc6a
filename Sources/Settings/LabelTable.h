#pragma once
// The fixed texts the settings pages show for camera values (shutter speeds,
// iris stops, gains, focus distances, mode names), and the rules between a
// control's position and the camera's code where the two differ.
//
// Every lookup goes through LabelTable::At, which gives "" for an index
// outside the table: a camera code with no text shows nothing and never
// reads past the end.
#include <wx/string.h>

class CameraInfo;

class LabelTable
{
public:
    template <int N>
    constexpr explicit LabelTable(const char* const (&texts)[N])
        : m_texts(texts)
        , m_size(N)
    {
    }

    // The text at index, "" outside 0..Size()-1 (and for the empty entries).
    wxString At(int index) const;
    constexpr int Size() const { return m_size; }

private:
    const char* const* m_texts;
    int m_size;
};

// Read by the pages and the settings editor.
extern const LabelTable ShutterSpeedsA;   // position = shutter code
extern const LabelTable IrisValues;       // IrisCode / IrisPosition
extern const LabelTable GainValues;       // GainCode / GainPosition
extern const LabelTable GainLimitValues;  // GainLimitCode / GainLimitPosition
extern const LabelTable FocusDistancesA;  // NearLimitCode / NearLimitPosition, most cameras
extern const LabelTable FocusDistancesB;  // the same for "ZQK" series cameras
extern const LabelTable WhiteBalanceModes; // position = white-balance code
extern const LabelTable HoldOnOffValues;  // position = stabilizer code

// Part of the same set; nothing reads them.
extern const LabelTable ShutterSpeedsB;
extern const LabelTable ExposureCompValues;
extern const LabelTable LevelValues;
extern const LabelTable AEModes;
extern const LabelTable OffLowMidHighValues;
extern const LabelTable PictureEffects;
extern const LabelTable PowerUpActions;
extern const LabelTable SpeedValues;
extern const LabelTable PositionModes;
extern const LabelTable AudioInputs;

// Position <-> code. Positions are not clamped: a code outside its table
// gives a position whose text is "" (and which a slider refuses).
int IrisCode(int position);      // 0 -> 0 ("CLOSE"), p -> p + 4
int IrisPosition(int code);      // codes 4 and below -> 0
int GainCode(int position);      // p + 1
int GainPosition(int code);      // c - 1
int GainLimitCode(int position); // p + 4
int GainLimitPosition(int code); // c - 4

// The near-limit scale depends on the camera: a series name containing "ZQK"
// selects FocusDistancesB over the seven codes 2, 3, 4, 6, 8, 12, 13; any
// other camera FocusDistancesA with code = position + 1.
bool IsZqkSeries(const CameraInfo& camera);
const LabelTable& NearLimitTexts(const CameraInfo& camera);
int NearLimitCode(const CameraInfo& camera, int position); // -1 outside the ZQK scale
int NearLimitPosition(const CameraInfo& camera, int code); // ZQK: codes off the scale -> 0
