#pragma once
// The BASIC page as a row table: its ids, sections and the 23 rows with the
// hooks of its irregular ones (local speeds, jogs, white balance, exposure,
// IMAGE FLIP's reply check, the tally rule).
#include "Settings/PageTable.h"

namespace basic
{
enum Section
{
    MOTION,
    FOCUS,
    ZOOM,
    WHITE_BALANCE,
    EXPOSURE,
    IMAGE,
    MISCELLANEOUS,
    SECTION_COUNT,
};

constexpr int ID_BASIC_SAVE = 9099;
constexpr int ID_BASIC_REVERT = 9100;
constexpr int ID_PT_SPEED = 9102;
constexpr int ID_IMAGE_FLIP = 9105; // switch row: "ON" 9106, "OFF" 9107
constexpr int ID_DIRECTION = 9109;  // "NORMAL" 9110, "INVERSE" 9111
constexpr int ID_FOCUS_MODE = 9113;
constexpr int ID_FOCUS_SPEED = 9115;
constexpr int ID_FOCUS_JOG = 9118;
constexpr int ID_FOCUS_FAR = 9119;  // ">"
constexpr int ID_FOCUS_NEAR = 9120; // "<"
constexpr int ID_ZOOM_SPEED = 9122;
constexpr int ID_ZOOM_JOG = 9125;
constexpr int ID_D_ZOOM = 9127; // "ON" 9128, "OFF" 9129
constexpr int ID_WB_MODE = 9131;
constexpr int ID_R_GAIN = 9133; // ">" 9135, "<" 9136
constexpr int ID_B_GAIN = 9138; // ">" 9140, "<" 9141
constexpr int ID_AE_MODE = 9146;
constexpr int ID_GAIN_LIMIT = 9148;
constexpr int ID_EXP_COMP = 9151;
constexpr int ID_SHUTTER = 9154;
constexpr int ID_IRIS = 9157;
constexpr int ID_GAIN = 9160;
constexpr int ID_BRIGHT = 9163;
constexpr int ID_NR = 9166;
constexpr int ID_APERTURE = 9169;
constexpr int ID_TALLY = 9172;
constexpr int ID_DISPLAY = 9174;

constexpr int REVERT_GAP_MS = 50;
} // namespace basic

PageTable MakeBasicPage();
