// Which editor rows a comparison of two records marks.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Advanced/SettingsComparison.h"
#include "Camera/CameraInfo.h"

namespace
{
// change edits a copy of the base record, and rows lists the row numbers expected to be marked.
// The lists are compared as vectors, so their order counts.
struct CompareCase
{
    const char* name;
    std::function<void(CameraInfo&)> change;
    std::vector<int> rows;
};

// Makes GoogleTest print the case's name when it fails.
std::ostream& operator<<(std::ostream& os, const CompareCase& c)
{
    return os << c.name;
}

class Comparison : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(Comparison, MarksTheRowsWhoseValuesDiffer)
{
    CameraInfo a;
    // Non-default base values, so that a case can also set a field to zero and still produce a
    // difference, as it does with m_panPos.
    a.m_focusMode = 2;
    a.m_dayNight = 3;
    a.m_panPos = 0x00010203;
    CameraInfo b = a;
    GetParam().change(b);
    EXPECT_EQ(DifferingRows(a, b), GetParam().rows);
    // Swapping the records must mark the same rows: the comparison has no direction.
    EXPECT_EQ(DifferingRows(b, a), GetParam().rows);
}

// Day/night mode and its automatic flag share row 10065, so the flag alone is enough to mark it.
// The last case changes fields that belong to no compared row and expects an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, Comparison,
    ::testing::Values(
        CompareCase{"Equal", [](CameraInfo&) {}, {}},
        CompareCase{"FocusModeAndFreeze",
                    [](CameraInfo& r) {
                        r.m_focusMode = 34;
                        r.m_freezeInPreset = true;
                    },
                    {10001, 10092}},
        CompareCase{"AutomaticFlagAloneMarksDayNight", [](CameraInfo& r) { r.m_dayNightAuto = true; }, {10065}},
        CompareCase{"ZoomSpeedAndStabilizerAreCompared",
                    [](CameraInfo& r) {
                        r.m_zoomSpeed = 7;
                        r.m_imageStabilizer = 2;
                    },
                    {10013, 10063}},
        CompareCase{"PositionsPresetSpeedColoursAndIdentityAreNot",
                    [](CameraInfo& r) {
                        r.m_panPos = 0;
                        r.m_zoomPos = 5;
                        r.m_presetSpeed = 9;
                        r.m_colorGain[3] = 1;
                        r.m_colorHue[0] = 1;
                        r.m_address = "elsewhere";
                        r.m_seriesName = "ZQK-1713";
                        r.m_ptSpeed = 23;
                    },
                    {}}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// Sets 21 numbers and 8 switches, one for each of the 29 rows. m_dayNightAuto is left out because
// m_dayNight already marks their common row. This works only while no listed field defaults to 1
// or true.
TEST(ComparisonRows, EveryRowDiffersWhenEverySettingDoes)
{
    CameraInfo a;
    CameraInfo b;
    int* ints[] = {&b.m_focusMode, &b.m_nearLimit, &b.m_zoomSpeed, &b.m_wbMode, &b.m_redGain, &b.m_blueGain,
                   &b.m_aeMode, &b.m_gainLimit, &b.m_expComp, &b.m_shutter, &b.m_iris, &b.m_gain, &b.m_bright,
                   &b.m_imageStabilizer, &b.m_dayNight, &b.m_icrThreshold, &b.m_defog, &b.m_pictureEffect,
                   &b.m_nr, &b.m_gammaMode, &b.m_aperture};
    for (int* field : ints)
        *field = 1;
    for (bool* field : {&b.m_digitalZoom, &b.m_slowShutter, &b.m_blc, &b.m_wdr, &b.m_hrMode, &b.m_imageFlip,
                        &b.m_highSensitivity, &b.m_freezeInPreset})
        *field = true;
    const std::vector<int> all(std::begin(ComparedRows()), std::end(ComparedRows()));
    // Equality with the whole list shows that each compared row can be marked, once and in the
    // order of ComparedRows().
    EXPECT_EQ(DifferingRows(a, b), all);
    EXPECT_EQ(all.size(), 29u);
    EXPECT_EQ(all.front(), 10001);
    EXPECT_EQ(all.back(), 10092);
}
} // namespace
