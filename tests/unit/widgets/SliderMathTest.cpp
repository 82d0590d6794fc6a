#include <gtest/gtest.h>

#include <climits>

#include "Layout/Widgets/SliderMath.h"

namespace {

struct ThumbCase
{
    int width, value, maximum, x;
};

void PrintTo(const ThumbCase& c, std::ostream* os)
{
    *os << "width " << c.width << ", " << c.value << " of " << c.maximum;
}

class ThumbPositions : public testing::TestWithParam<ThumbCase>
{
};

TEST_P(ThumbPositions, RunFromEightToWidthLessEight)
{
    const ThumbCase& c = GetParam();
    EXPECT_EQ(slidermath::ThumbX(c.width, c.value, c.maximum), c.x);
}

INSTANTIATE_TEST_SUITE_P(
    SliderMath, ThumbPositions,
    testing::Values(ThumbCase{102, 10, 20, 51}, ThumbCase{102, 0, 20, 8}, ThumbCase{102, 20, 20, 94},
                    // 86 * 100 / 255 = 33.7: truncated, not rounded.
                    ThumbCase{102, 100, 255, 41}, ThumbCase{88, 1, 2, 44},
                    // One position only: no division by a zero maximum.
                    ThumbCase{102, 0, 0, 8}));

TEST(SliderMathValueAtThumb, ReadsTheValueBackFromThePixel)
{
    // Fewer pixels than steps: 100 is drawn at 41, which reads back as 98.
    EXPECT_EQ(slidermath::ValueAtThumb(102, 41, 255), 98);
    // As many pixels as steps or more: the value drawn.
    EXPECT_EQ(slidermath::ValueAtThumb(102, 51, 20), 10);
    EXPECT_EQ(slidermath::ValueAtThumb(102, 94, 20), 20);
    EXPECT_EQ(slidermath::ValueAtThumb(102, 8, 20), 0);
    // No run to divide by, or a thumb past the end after a resize.
    EXPECT_EQ(slidermath::ValueAtThumb(16, 8, 255), 0);
    EXPECT_EQ(slidermath::ValueAtThumb(50, 94, 20), 20);
}

TEST(SliderMathPixelsPerStep, IsTheTrackOverTheRange)
{
    EXPECT_DOUBLE_EQ(slidermath::PixelsPerStep(94, 0, 20), 4.7);
    EXPECT_DOUBLE_EQ(slidermath::PixelsPerStep(80, 0, 2), 40.0);
}

TEST(SliderMathPixelsPerStep, IsZeroWithoutRangeOrTrack)
{
    EXPECT_EQ(slidermath::PixelsPerStep(94, 0, 0), 0.0);
    EXPECT_EQ(slidermath::PixelsPerStep(0, 0, 20), 0.0);
    EXPECT_EQ(slidermath::PixelsPerStep(-4, 0, 20), 0.0);
}

struct DragCase
{
    const char* what;
    int value, dx;
    double pixelsPerStep;
    int minimum, maximum;
    int expected; // -1: no step
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.what;
}

class DragSteps : public testing::TestWithParam<DragCase>
{
};

TEST_P(DragSteps, MoveByRoundedStepsWithinTheRange)
{
    const DragCase& c = GetParam();
    const auto target = slidermath::DragTarget(c.value, c.dx, c.pixelsPerStep, c.minimum, c.maximum);
    if (c.expected < 0)
        EXPECT_FALSE(target.has_value());
    else
        EXPECT_EQ(target, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SliderMath, DragSteps,
    testing::Values(DragCase{"within a quarter step", 10, 1, 4.7, 0, 20, -1},
                    DragCase{"just past a quarter step rounds to nothing", 10, 2, 4.7, 0, 20, 10},
                    DragCase{"half a step rounds up", 10, 3, 4.7, 0, 20, 11},
                    DragCase{"left by two steps", 10, -9, 4.7, 0, 20, 8},
                    DragCase{"clamped at the maximum", 19, 30, 4.7, 0, 20, 20},
                    DragCase{"clamped at the minimum", 1, -30, 4.7, 0, 20, 0},
                    DragCase{"centre-return to the left end", 1, -44, 40.0, 0, 2, 0},
                    DragCase{"no step without a track", 5, 30, 0.0, 0, 20, -1},
                    // A track of one pixel for 255 steps: far more steps than an int
                    // holds for a tiny unit, still clamped.
                    DragCase{"huge step counts clamp", 3, INT_MAX, 1e-300, 0, 255, 255},
                    DragCase{"huge step counts clamp left", 3, INT_MIN + 1, 1e-300, 0, 255, 0}));

} // namespace
