#pragma once
// The PICTURE page as a row table: its ids, sections and the 29 rows, with the
// hooks of its irregular ones (near limit, zoom speed, white balance, the
// shared exposure rows, BLC's exposure-mode rule, day/night's automatic flag,
// defog's level). Ids are the page's own; the advanced-mode editor runs the
// same table with its column's id base.
#include "Settings/ExposureRows.h"
#include "Settings/PageTable.h"

namespace picture
{
enum Section
{
    FOCUS,
    ZOOM,
    WHITE_BALANCE,
    EXPOSURE,
    PICTURE,
    IMAGE,
    SECTION_COUNT,
};

constexpr int ID_PICTURE_SAVE = 9999;
constexpr int ID_PICTURE_REVERT = 10000;
constexpr int ID_FOCUS_MODE = 10002;
constexpr int ID_NEAR_LIMIT = 10004;
constexpr int ID_D_ZOOM = 10010; // "ON" 10011, "OFF" 10012
constexpr int ID_ZOOM_SPEED = 10014;
constexpr int ID_WB_MODE = 10017;
constexpr int ID_R_GAIN = 10019;
constexpr int ID_B_GAIN = 10022;
constexpr int ID_AE_MODE = 10028;
constexpr int ID_GAIN_LIMIT = 10030;
constexpr int ID_EXP_COMP = 10033;
constexpr int ID_SHUTTER = 10036;
constexpr int ID_IRIS = 10039;
constexpr int ID_GAIN = 10042;
constexpr int ID_BRIGHT = 10045;
constexpr int ID_SLOW_SHUTTER = 10048; // "ON" 10049, "OFF" 10050
constexpr int ID_BLC = 10052;          // "ON" 10053, "OFF" 10054
constexpr int ID_WDR = 10056;          // "VE" 10057, "OFF" 10058
constexpr int ID_HR_MODE = 10060;      // "ON" 10061, "OFF" 10062
constexpr int ID_IMAGE_STABILIZER = 10064;
constexpr int ID_DAY_NIGHT = 10066;
constexpr int ID_THRESHOLD = 10068;
constexpr int ID_IMAGE_FLIP = 10071;       // "ON" 10072, "OFF" 10073
constexpr int ID_DEFOG = 10075;
constexpr int ID_PICTURE_EFFECT = 10077;
constexpr int ID_HIGH_SENSITIVITY = 10079; // "ON" 10080, "OFF" 10081
constexpr int ID_NR = 10083;
constexpr int ID_GAMMA_MODE = 10086;       // "STANDARD" 10087, "STRAIGHT" 10088
constexpr int ID_APERTURE = 10090;
constexpr int ID_FREEZE_IN_PRESET = 10093; // "ON" 10094, "OFF" 10095

// DAY/NIGHT as one code: the automatic flag set reads as this, otherwise the
// camera's day (3) or night (2) code.
constexpr int DAY_NIGHT_AUTO = 0x100;

constexpr const char* BLC_REFUSED = "Only working with the full auto exposure mode.";
} // namespace picture

// The page's exposure rules: block 0 re-read after a change.
ExposureOptions PictureExposure();

// How a table user other than the page runs the rows.
struct PictureOptions
{
    ExposureOptions exposure = PictureExposure();
    // BLC is refused outside FULL AUTO exposure.
    bool blcNeedsFullAuto = true;
    // The page's white-balance hooks (model rule, gain re-read after a mode
    // change); without them the user adds its own.
    bool pageWhiteBalance = true;
};

PageTable MakePicturePage(const PictureOptions& options = PictureOptions());
