/*
 * Turns camera codes into display text and slider positions into camera codes. Each text array is
 * wrapped in a LabelTable that knows its length, so At can turn away a bad index. The conversion
 * functions below come in pairs, one for each direction, and the order of the texts must agree
 * with them. The near-limit functions first look at the camera's series name, which picks both the
 * text table and the code rule.
 */
#include "Settings/LabelTable.h"

#include <iterator>

#include "Camera/CameraInfo.h"

wxString LabelTable::At(int index) const
{
    if (index < 0 || index >= m_size)
        return wxString();
    return wxString::FromAscii(m_texts[index]);
}

namespace
{
const char* const kShutterSpeedsA[] = {"1/1",   "1/2",   "1/4",   "1/8",    "1/15",   "1/30",
                                       "1/60",  "1/90",  "1/100", "1/125",  "1/180",  "1/250",
                                       "1/350", "1/500", "1/725", "1/1000", "1/1500", "1/2000",
                                       "1/3000", "1/4000", "1/6000", "1/10000"};
const char* const kIrisValues[] = {"CLOSE", "F14", "F11", "F9.6", "F8", "F6.8", "F5.6",
                                   "F4.8",  "F4",  "F3.4", "F2.8", "F2.4", "F2", "F1.6"};
const char* const kGainValues[] = {"0dB",    "3.1dB",  "7.1dB",  "10.7dB", "14.3dB",
                                   "17.8dB", "21.4dB", "25.0dB", "28.6dB", "32.1dB",
                                   "35.7dB", "39.3dB", "42.8dB", "46.4dB", "50.0dB"};
const char* const kGainLimitValues[] = {"10.7dB", "14.3dB", "17.8dB", "21.4dB",
                                        "25.0dB", "28.6dB", "32.1dB", "35.7dB",
                                        "39.3dB", "42.8dB", "46.4dB", "50.0dB"};
const char* const kFocusDistancesA[] = {"Over Inf", "20m",  "10m",  "6m",   "4.2m",
                                        "3.1m",     "2.5m", "2.0m", "1.65m", "1.4m",
                                        "1.2m",     "0.8m", "30cm", "11cm", "1cm"};
const char* const kFocusDistancesB[] = {"Over Inf", "10m", "5m", "3m", "2m", "1m", "50cm"};
const char* const kWhiteBalanceModes[] = {"AUTO",     "INDOOR",      "OUTDOOR", "ONE PUSH",
                                          "ATW",      "MANUAL",      "OUT AUTO", "SODIUM AUTO",
                                          "SODIUM",   "SODIUM OUT AUTO"};
// Indexed by code, so the empty text at 1 keeps ON at 2 and OFF at 3; removing a gap would shift
// every later label.
const char* const kHoldOnOffValues[] = {"HOLD", "", "ON", "OFF"};
const char* const kShutterSpeedsB[] = {"1/1",   "1/2",   "1/3",    "1/6",    "1/12",   "1/25",
                                       "1/50",  "1/75",  "1/100",  "1/120",  "1/150",  "1/215",
                                       "1/300", "1/420", "1/600",  "1/1000", "1/1250", "1/1750",
                                       "1/2500", "1/3500", "1/6000", "1/10000"};
const char* const kExposureCompValues[] = {"-10.5dB", "-9dB",   "-7.5dB", "-6dB",  "-4.5dB",
                                           "-3dB",    "-1.5dB", "0dB",    "+1.5dB", "+3dB",
                                           "+4.5dB",  "+6dB",   "+7.5dB", "+9dB",  "+10.5dB"};
const char* const kLevelValues[] = {"Off", "1", "2", "3", "4", "5"};
const char* const kAEModes[] = {"FULL AUTO", "", "", "MANUAL", "", "", "", "", "", "",
                                "SHUTTER PRI", "IRIS PRI", "", "BRIGHT"};
const char* const kOffLowMidHighValues[] = {"OFF", "LOW", "MID", "HIGH"};
const char* const kPictureEffects[] = {"OFF", "", "NEG.ARG", "", "B/W"};
const char* const kPowerUpActions[] = {"OFF", "ON", "HOME", "PRESET1"};
const char* const kSpeedValues[] = {"HIGH", "LOW", "MIDDLE"};
const char* const kPositionModes[] = {"HOME", "PRESET", "SWING", "GROUP", "PATTERN"};
const char* const kAudioInputs[] = {"OFF", "LINE", "MIC"};

// ZQK near-limit codes by position.
constexpr int kNearLimitCodes[] = {2, 3, 4, 6, 8, 12, 13};
} // namespace

// A const object at namespace scope is private to its source file unless declared extern first, so
// these need the header's declarations. The array length is deduced by the constructor, and adding
// a text grows Size() by itself.
const LabelTable ShutterSpeedsA(kShutterSpeedsA);
const LabelTable IrisValues(kIrisValues);
const LabelTable GainValues(kGainValues);
const LabelTable GainLimitValues(kGainLimitValues);
const LabelTable FocusDistancesA(kFocusDistancesA);
const LabelTable FocusDistancesB(kFocusDistancesB);
const LabelTable WhiteBalanceModes(kWhiteBalanceModes);
const LabelTable HoldOnOffValues(kHoldOnOffValues);
const LabelTable ShutterSpeedsB(kShutterSpeedsB);
const LabelTable ExposureCompValues(kExposureCompValues);
const LabelTable LevelValues(kLevelValues);
const LabelTable AEModes(kAEModes);
const LabelTable OffLowMidHighValues(kOffLowMidHighValues);
const LabelTable PictureEffects(kPictureEffects);
const LabelTable PowerUpActions(kPowerUpActions);
const LabelTable SpeedValues(kSpeedValues);
const LabelTable PositionModes(kPositionModes);
const LabelTable AudioInputs(kAudioInputs);

int IrisCode(int position)
{
    // Codes 1 to 4 are never produced: position 1 (F14) gives 5 and position 13 (F1.6) gives 17.
    return position == 0 ? 0 : position + 4;
}

int IrisPosition(int code)
{
    // Code 17 gives position 13, F1.6. Codes 1 to 4 fall back to CLOSE, so converting them back
    // yields 0 and not the code that came in.
    return code > 4 ? code - 4 : 0;
}

int GainCode(int position)
{
    return position + 1;
}

int GainPosition(int code)
{
    // Code 0 gives -1, for which At returns an empty text.
    return code - 1;
}

int GainLimitCode(int position)
{
    // The limit texts start at the fourth gain: position 0 here is 10.7dB with code 4, the same
    // code GainCode gives for 10.7dB at its position 3.
    return position + 4;
}

int GainLimitPosition(int code)
{
    return code - 4;
}

bool IsZqkSeries(const CameraInfo& camera)
{
    return camera.m_seriesName.Contains("ZQK");
}

const LabelTable& NearLimitTexts(const CameraInfo& camera)
{
    return IsZqkSeries(camera) ? FocusDistancesB : FocusDistancesA;
}

int NearLimitCode(const CameraInfo& camera, int position)
{
    // Only the ZQK branch checks the range; here position 14 gives 15, and so would any larger
    // position simply add one.
    if (!IsZqkSeries(camera))
        return position + 1;
    if (position < 0 || position >= static_cast<int>(std::size(kNearLimitCodes)))
        return -1;
    return kNearLimitCodes[position];
}

int NearLimitPosition(const CameraInfo& camera, int code)
{
    if (!IsZqkSeries(camera))
        return code - 1;
    // The codes have gaps, so the position is searched for: code 8 is found at 4, which reads 2m,
    // while code 5 is missing and ends at 0, Over Inf.
    for (int p = 0; p < static_cast<int>(std::size(kNearLimitCodes)); ++p)
        if (kNearLimitCodes[p] == code)
            return p;
    return 0;
}
