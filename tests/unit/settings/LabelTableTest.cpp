// The camera-value label tables: their texts and lengths, the checked
// accessor, and the position-code rules.
#include <gtest/gtest.h>

#include "Camera/CameraInfo.h"
#include "Settings/LabelTable.h"

namespace
{
// The table is held by reference, so it must outlive the case. The size is written out by hand,
// which makes an added or dropped entry fail the test.
struct TableCase
{
    const char* name;
    const LabelTable& table;
    int size;
    const char* first;
    const char* last;
};

// Lets the test framework print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const TableCase& c)
{
    return os << c.name;
}

const TableCase kTables[] = {
    {"ShutterSpeedsA", ShutterSpeedsA, 22, "1/1", "1/10000"},
    {"IrisValues", IrisValues, 14, "CLOSE", "F1.6"},
    {"GainValues", GainValues, 15, "0dB", "50.0dB"},
    {"GainLimitValues", GainLimitValues, 12, "10.7dB", "50.0dB"},
    {"FocusDistancesA", FocusDistancesA, 15, "Over Inf", "1cm"},
    {"FocusDistancesB", FocusDistancesB, 7, "Over Inf", "50cm"},
    {"WhiteBalanceModes", WhiteBalanceModes, 10, "AUTO", "SODIUM OUT AUTO"},
    {"HoldOnOffValues", HoldOnOffValues, 4, "HOLD", "OFF"},
    {"ShutterSpeedsB", ShutterSpeedsB, 22, "1/1", "1/10000"},
    {"ExposureCompValues", ExposureCompValues, 15, "-10.5dB", "+10.5dB"},
    {"LevelValues", LevelValues, 6, "Off", "5"},
    {"AEModes", AEModes, 14, "FULL AUTO", "BRIGHT"},
    {"OffLowMidHighValues", OffLowMidHighValues, 4, "OFF", "HIGH"},
    {"PictureEffects", PictureEffects, 5, "OFF", "B/W"},
    {"PowerUpActions", PowerUpActions, 4, "OFF", "PRESET1"},
    {"SpeedValues", SpeedValues, 3, "HIGH", "MIDDLE"},
    {"PositionModes", PositionModes, 5, "HOME", "PATTERN"},
    {"AudioInputs", AudioInputs, 3, "OFF", "MIC"},
};

class LabelTables : public ::testing::TestWithParam<TableCase>
{
};

// Checks both ends of each table and the indexes just beyond them. At must give an empty text
// there, because positions worked out from camera codes can fall outside the table.
TEST_P(LabelTables, HoldTheirTextsAndShowNothingOutsideThemselves)
{
    const TableCase& c = GetParam();
    EXPECT_EQ(c.table.Size(), c.size);
    EXPECT_EQ(c.table.At(0), c.first);
    EXPECT_EQ(c.table.At(c.size - 1), c.last);
    EXPECT_EQ(c.table.At(c.size), "");
    EXPECT_EQ(c.table.At(-1), "");
    // A very large index catches an accessor that checks for the next entry alone.
    EXPECT_EQ(c.table.At(1 << 30), "");
}

INSTANTIATE_TEST_SUITE_P(All, LabelTables, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// Some entries inside a table are empty on purpose. They hold their place so that later entries
// keep their index: HoldOnOffValues has nothing at 1 and "ON" at 2.
TEST(LabelTable, MiddleEntriesAndEmptyOnesAreTexts)
{
    EXPECT_EQ(ShutterSpeedsA.At(14), "1/725");
    EXPECT_EQ(IrisValues.At(3), "F9.6");
    EXPECT_EQ(FocusDistancesA.At(7), "2.0m");
    EXPECT_EQ(FocusDistancesB.At(4), "2m");
    EXPECT_EQ(WhiteBalanceModes.At(7), "SODIUM AUTO");
    EXPECT_EQ(HoldOnOffValues.At(1), "");
    EXPECT_EQ(HoldOnOffValues.At(2), "ON");
    // With the entries 0, 3, 10, 11 and 13 checked by text, these nine account for the whole
    // fourteen-entry table.
    for (int empty : {1, 2, 4, 5, 6, 7, 8, 9, 12})
        EXPECT_EQ(AEModes.At(empty), "") << empty;
    EXPECT_EQ(AEModes.At(3), "MANUAL");
    EXPECT_EQ(AEModes.At(10), "SHUTTER PRI");
    EXPECT_EQ(AEModes.At(11), "IRIS PRI");
    EXPECT_EQ(PictureEffects.At(1), "");
    EXPECT_EQ(PictureEffects.At(2), "NEG.ARG");
    EXPECT_EQ(PictureEffects.At(3), "");
}

// Above 4 the position is the code less 4, so 5 gives 1 and 17 gives 13. Codes 0 to 4 share
// position 0, and the way back picks 0 for it, not 4. Code 18 gives 14, one past the last entry,
// and so shows nothing.
TEST(LabelTable, IrisCodesFourAndBelowAreClosedAndFiveIsF14)
{
    for (int code = 0; code <= 4; ++code)
        EXPECT_EQ(IrisValues.At(IrisPosition(code)), "CLOSE") << code;
    EXPECT_EQ(IrisValues.At(IrisPosition(5)), "F14");
    EXPECT_EQ(IrisValues.At(IrisPosition(17)), "F1.6");
    EXPECT_EQ(IrisValues.At(IrisPosition(18)), "");
    EXPECT_EQ(IrisCode(0), 0);
    EXPECT_EQ(IrisCode(1), 5);
    EXPECT_EQ(IrisCode(13), 17);
}

// Gain positions are the code less 1 and gain limit positions the code less 4, with no clamping at
// the low end. Gain code 0 and limit code 3 therefore both fall to -1 and show nothing, unlike the
// iris codes below 5.
TEST(LabelTable, GainAndGainLimitRules)
{
    EXPECT_EQ(GainValues.At(GainPosition(1)), "0dB");
    EXPECT_EQ(GainCode(0), 1);
    EXPECT_EQ(GainValues.At(GainPosition(16)), "");
    EXPECT_EQ(GainValues.At(GainPosition(0)), "");
    EXPECT_EQ(GainLimitValues.At(GainLimitPosition(4)), "10.7dB");
    EXPECT_EQ(GainLimitCode(11), 15);
    EXPECT_EQ(GainLimitValues.At(GainLimitPosition(3)), "");
    EXPECT_EQ(ShutterSpeedsA.At(22), "");
    EXPECT_EQ(WhiteBalanceModes.At(10), "");
}

// The two series use different tables and different code steps, so position, text and code must be
// asked for with the same camera record.
TEST(LabelTable, NearLimitScaleFollowsTheSeriesName)
{
    CameraInfo zqk;
    zqk.m_seriesName = "ZQK-1713";
    CameraInfo other;
    other.m_seriesName = "VX";
    EXPECT_TRUE(IsZqkSeries(zqk));
    EXPECT_FALSE(IsZqkSeries(other));

    EXPECT_EQ(NearLimitPosition(zqk, 8), 4);
    EXPECT_EQ(NearLimitTexts(zqk).At(NearLimitPosition(zqk, 8)), "2m");
    EXPECT_EQ(NearLimitPosition(zqk, 5), 0);
    EXPECT_EQ(NearLimitTexts(zqk).At(NearLimitPosition(zqk, 5)), "Over Inf");
    // Code 16 lands on position 0 here and shows "Over Inf", while the other series runs off its
    // table and shows nothing.
    EXPECT_EQ(NearLimitPosition(zqk, 16), 0);
    // The codes are not evenly spaced: position 3 is code 6, 4 is 8 and 6 is 13. Position 7 is
    // past the seven entries and gives -1.
    EXPECT_EQ(NearLimitCode(zqk, 3), 6);
    EXPECT_EQ(NearLimitCode(zqk, 6), 13);
    EXPECT_EQ(NearLimitCode(zqk, 7), -1);

    // The other series is a plain shift by one: code 8 is position 7, and position 14 is code 15.
    EXPECT_EQ(NearLimitPosition(other, 8), 7);
    EXPECT_EQ(NearLimitTexts(other).At(NearLimitPosition(other, 8)), "2.0m");
    EXPECT_EQ(NearLimitCode(other, 14), 15);
    EXPECT_EQ(NearLimitTexts(other).At(NearLimitPosition(other, 16)), "");
}
} // namespace
