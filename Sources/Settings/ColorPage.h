#pragma once
// The COLOR page as a row table: seven colour gains and seven hues, one
// slider each, in colour order MASTER, MAGENTA, RED, YELLOW, GREEN, CYAN,
// BLUE. A model with full colour adjustment shows gains 0..200 over the
// camera's 0..255 and hues 0..255; any other model 0..14 for both, with only
// MASTER enabled (a value beyond a slider's range puts its knob at the end). A slider send counts a reply of another type as done, puts
// back only the slider after a refusal and refreshes nothing; REVERT shows
// each row it sent back instead of resetting the page.
#include "Settings/PageTable.h"

namespace color
{
constexpr int ID_COLOR_SAVE_REVERT = 12041; // SAVE and REVERT alike
constexpr int ID_FIRST_GAIN = 12000;        // colour c at 12000 + 3c
constexpr int ID_FIRST_HUE = 12021;         // colour c at 12021 + 3c
constexpr int GAIN_POSITIONS_MAX = 200;
constexpr int HUE_POSITIONS_MAX = 255;
constexpr int FIXED_POSITIONS_MAX = 14;

int GainId(int colour);
int HueId(int colour);
} // namespace color

PageTable MakeColorPage();

// The gain mappings of a colour-adjustable model: the camera's value for a
// slider position (half up), the position of a value (nearest), both in
// single precision.
int ColorGainOfPosition(int position);
int ColorPositionOfGain(int gain);
