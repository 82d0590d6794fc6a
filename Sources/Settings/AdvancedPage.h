#pragma once
// The ADVANCED page as a row table: colour extras, motion, audio and tally,
// 14 rows. Its sliders and boxes count a reply of another type as done and
// put back only themselves after a refusal; its switches refresh MOTION.
// The advanced-mode editor reuses the PRESET SPEED row with its own id base.
#include "Settings/PageTable.h"

namespace advanced
{
enum Section
{
    COLOR,
    MOTION,
    AUDIO,
    MISCELLANEOUS,
    SECTION_COUNT,
};

constexpr int ID_ADVANCED_SAVE = 10999;
constexpr int ID_ADVANCED_REVERT = 11000;
constexpr int ID_CHROMA_SUPPRESS = 11008;
constexpr int ID_GAMMA_OFFSET = 11010;
constexpr int ID_ACTION_LOCK = 11013; // "ON" 11014, "OFF" 11015
constexpr int ID_POWER_UP_ACTION = 11017;
constexpr int ID_SMART_FLIP = 11019; // "ON" 11020, "OFF" 11021
constexpr int ID_DIRECTION = 11023;  // "NORMAL" 11024, "INVERSE" 11025
constexpr int ID_PRESET_SPEED = 11027;
constexpr int ID_PT_MAX_SPEED = 11030;
constexpr int ID_PT_WITH_ZOOM = 11033; // "ON" 11034, "OFF" 11035
constexpr int ID_ACCELERATION = 11037;
constexpr int ID_AUDIO_INPUT = 11048;
constexpr int ID_LINE_VOLUME = 11050;
constexpr int ID_MIC_VOLUME = 11053;
constexpr int ID_TALLY = 11056;

constexpr int GAMMA_OFFSET_ZERO = 16; // the slider position of offset 0
constexpr int PRESET_SPEED_POSITIONS = 48;
} // namespace advanced

PageTable MakeAdvancedPage();

// The camera's preset speed at a slider position (0..47), and the first
// position of a speed (0 for one the table does not hold).
int PresetSpeedAt(int position);
int PresetSpeedPosition(int speed);
// "1/sec" .. "360/sec"
wxString PresetSpeedText(int speed);
// The PRESET SPEED row (slider id 11027 before the id base) in section.
SettingRow PresetSpeedRow(int section);
