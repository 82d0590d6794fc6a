// The overlay's arithmetic: serial drives from the joystick, zoom and focus,
// hover, press, drag limits and release, on the 320 x 240 layout of a 16:9
// picture (ring at (160, 120), R 48, zoom bar (224, 72, 24, 96), focus bar
// (112, 184, 136, 27)).
#include <gtest/gtest.h>

#include "Camera/ViscaCommandId.h"
#include "Layout/Video/MyPtzOverlay.h"

// Found by argument lookup: the drive is a member type of a class at global scope.
static void PrintTo(const MyPtzOverlay::Drive& d, std::ostream* out)
{
    *out << std::hex << "{0x" << d.id << std::dec << ", P1 " << d.p1 << ", P9 " << d.p9 << ", P10 " << d.p10 << "}";
}

namespace {

using Part = MyPtzOverlay::Part;
using Drive = MyPtzOverlay::Drive;

// Each row pairs a knob offset with the drive it must give. The offsets are fractions of half the
// tile, 160 px across and 120 px up, so 40 px to the right is 0.25; right and up are positive.
struct JoystickCase
{
    const char* what;
    float pan, tilt;
    Drive drive;
};

// When both axes move, one of the four diagonal commands is expected; with one axis idle, the idle
// axis still carries speed 1. The stop alone has 0 for both speeds. The 3 px diagonal must not
// round down to no movement, so it gives 1 and 1.
const JoystickCase kJoystick[] = {
    {"95 px right of a 320 px tile: pure pan, fastest", 95.0f / 160, 0, {VISCA_PT_RIGHT, 0, 24, 1}},
    {"pure left", -40.0f / 160, 0, {VISCA_PT_LEFT, 0, 18, 1}},
    {"pure up", 0, 30.0f / 120, {VISCA_PT_UP, 0, 1, 17}},
    {"pure down", 0, -30.0f / 120, {VISCA_PT_DOWN, 0, 1, 17}},
    {"tilt rounding to zero is no tilt", 40.0f / 160, 0.5f / 120, {VISCA_PT_RIGHT, 0, 18, 1}},
    {"centre: stop, not a drive", 0, 0, {VISCA_PT_STOP, 0, 0, 0}},
    {"up right", 40.0f / 160, 30.0f / 120, {VISCA_PT_UP_RIGHT, 0, 18, 17}},
    {"up left", -40.0f / 160, 30.0f / 120, {VISCA_PT_UP_LEFT, 0, 18, 17}},
    {"down right", 40.0f / 160, -30.0f / 120, {VISCA_PT_DOWN_RIGHT, 0, 18, 17}},
    {"down left", -40.0f / 160, -30.0f / 120, {VISCA_PT_DOWN_LEFT, 0, 18, 17}},
    {"slowest diagonal", 3.0f / 160, -3.0f / 120, {VISCA_PT_DOWN_RIGHT, 0, 1, 1}},
    {"speeds top out at 24 and 23", 1.0f, 1.0f, {VISCA_PT_UP_RIGHT, 0, 24, 23}},
};

class JoystickDrives : public testing::TestWithParam<JoystickCase>
{
};

TEST_P(JoystickDrives, SerialDriveFromTheKnob)
{
    EXPECT_EQ(MyPtzOverlay::JoystickDrive(GetParam().pan, GetParam().tilt), GetParam().drive) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Knob, JoystickDrives, testing::ValuesIn(kJoystick));

// The sign only picks the command; the speed is 7 times the size of the value with the fraction
// cut off. 0.5 gives 3.5 and so 3, and -0.6 gives 4.2 and so 4.
TEST(PtzOverlay, ZoomAndFocusDrives)
{
    EXPECT_EQ(MyPtzOverlay::ZoomDrive(1.0f), (Drive{VISCA_ZOOM_TELE, 7, 0, 0}));
    EXPECT_EQ(MyPtzOverlay::ZoomDrive(0.5f), (Drive{VISCA_ZOOM_TELE, 3, 0, 0}));
    EXPECT_EQ(MyPtzOverlay::ZoomDrive(-0.5f), (Drive{VISCA_ZOOM_WIDE, 3, 0, 0}));
    // Zero has no direction of its own: zoom puts it with the negative side and focus with the
    // positive side, both at speed 0.
    EXPECT_EQ(MyPtzOverlay::ZoomDrive(0.0f), (Drive{VISCA_ZOOM_WIDE, 0, 0, 0}));
    EXPECT_EQ(MyPtzOverlay::FocusDrive(-0.6f), (Drive{VISCA_FOCUS_NEAR, 4, 0, 0}));
    EXPECT_EQ(MyPtzOverlay::FocusDrive(0.0f), (Drive{VISCA_FOCUS_PAR, 0, 0, 0}));
    EXPECT_EQ(MyPtzOverlay::FocusDrive(1.0f), (Drive{VISCA_FOCUS_PAR, 7, 0, 0}));
}

class Overlay : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on the layout's
    // coordinates.
    void SetUp() override { ASSERT_TRUE(m_overlay.m_layout.Calc(320, 240, 1920, 1080)); }
    MyPtzOverlay m_overlay;
};

TEST_F(Overlay, HoverTakesOnlyTheFirstHit)
{
    m_overlay.Hover(160, 120);
    EXPECT_TRUE(m_overlay.m_bJoyHover);
    EXPECT_FALSE(m_overlay.m_bZoomHover);
    // This point is about 79 px from the ring's centre, outside R = 48 but inside the zoom bar, so
    // the joystick's flag must go off as the zoom's goes on.
    m_overlay.Hover(236, 100);
    EXPECT_FALSE(m_overlay.m_bJoyHover);
    EXPECT_TRUE(m_overlay.m_bZoomHover);
    m_overlay.Hover(150, 190);
    EXPECT_TRUE(m_overlay.m_bFocusHover);
    m_overlay.Hover(10, 10);
    EXPECT_FALSE(m_overlay.m_bJoyHover || m_overlay.m_bZoomHover || m_overlay.m_bFocusHover);
}

// Press relies on the flags the last Hover set, so each press follows a Hover over the same
// control. Release comes between them so that no earlier drag is still on.
TEST_F(Overlay, PressStartsTheDragOfTheHoveredKnobOnly)
{
    m_overlay.Hover(160, 120);
    EXPECT_EQ(m_overlay.Press(170, 125), Part::kJoystick);
    m_overlay.Release();
    m_overlay.Hover(236, 80);
    EXPECT_EQ(m_overlay.Press(236, 80), Part::kNone) << "on the bar, 40 px from the knob of 22";
    // 10 px from the knob's centre at (236, 120), so this press takes hold of it.
    EXPECT_EQ(m_overlay.Press(236, 110), Part::kZoom);
    m_overlay.Release();
    m_overlay.Hover(180, 197);
    EXPECT_EQ(m_overlay.Press(180, 197), Part::kFocus);
    EXPECT_EQ(m_overlay.m_lastMouse, (TilePoint{180, 197}));
}

TEST_F(Overlay, JoystickMovesWithinTwiceTheRadiusAndReturnsOnRelease)
{
    m_overlay.Hover(160, 120);
    ASSERT_EQ(m_overlay.Press(160, 120), Part::kJoystick);
    // The offset is 255 - 160 = 95 px, divided by half the tile's width, 160. The knob may leave
    // the ring of 48 px, as the limit is twice that.
    MyPtzOverlay::Step step = m_overlay.Drag(255, 120);
    EXPECT_EQ(step.part, Part::kJoystick);
    EXPECT_FLOAT_EQ(step.pan, 95.0f / 160);
    EXPECT_FLOAT_EQ(step.tilt, 0.0f);
    EXPECT_EQ(m_overlay.m_layout.m_joyKnob, (TilePoint{255, 120}));

    step = m_overlay.Drag(257, 120);
    EXPECT_EQ(step.part, Part::kNone) << "97 px from the centre is outside 2R = 96";
    EXPECT_EQ(m_overlay.m_layout.m_joyKnob, (TilePoint{255, 120}));
    // A refused step must leave both the knob and the remembered mouse position at the last
    // accepted point.
    EXPECT_EQ(m_overlay.m_lastMouse, (TilePoint{255, 120}));

    EXPECT_EQ(m_overlay.Release(), Part::kJoystick);
    EXPECT_EQ(m_overlay.m_layout.m_joyKnob, (TilePoint{160, 120}));
    EXPECT_FALSE(m_overlay.m_bJoyDrag);
}

// The value is the distance from the bar's middle over half its height: (120 - 96) / 48 = 0.5,
// with up positive. At y = 0 the mouse is above the bar's top at 72, so the step is refused and
// the knob keeps its place.
TEST_F(Overlay, ZoomKnobStaysOnItsBar)
{
    m_overlay.Hover(236, 120);
    ASSERT_EQ(m_overlay.Press(236, 120), Part::kZoom);
    MyPtzOverlay::Step step = m_overlay.Drag(236, 96);
    EXPECT_EQ(step.part, Part::kZoom);
    EXPECT_FLOAT_EQ(step.zoom, 0.5f);
    step = m_overlay.Drag(236, 0);
    EXPECT_EQ(step.part, Part::kNone);
    EXPECT_EQ(m_overlay.m_layout.m_zoomKnob.y, 96);
    m_overlay.Release();
    EXPECT_EQ(m_overlay.m_layout.m_zoomKnob.y, 120);
}

// The knob's offset is a rate, not the focus value itself: (214 - 112) / 136 - 0.5 = 0.25, and one
// step adds 0.25 * 5 * 0.05 = 0.0625 to the value.
TEST_F(Overlay, FocusValueStepsFromWhereTheKnobSitsAndStaysWithinOne)
{
    m_overlay.Hover(180, 197);
    ASSERT_EQ(m_overlay.Press(180, 197), Part::kFocus);
    MyPtzOverlay::Step step = m_overlay.Drag(214, 197);
    ASSERT_EQ(step.part, Part::kFocus);
    EXPECT_FLOAT_EQ(step.focus, (214.0f - 112) / 136 - 0.5f);
    m_overlay.StepFocus(step.focus);
    EXPECT_FLOAT_EQ(m_overlay.m_focusValue, 0.25f * 5 * 0.05f);
    // Each call adds 0.125, so eight calls reach the limit from 0.0625; the rest show that the sum
    // is held at 1 and does not build up beyond it.
    for (int i = 0; i < 100; ++i)
        m_overlay.StepFocus(0.5f);
    EXPECT_FLOAT_EQ(m_overlay.m_focusValue, 1.0f);
    for (int i = 0; i < 100; ++i)
        m_overlay.StepFocus(-0.5f);
    EXPECT_FLOAT_EQ(m_overlay.m_focusValue, -1.0f);
    // A knob at rest adds nothing, and the value stays where the last step left it.
    m_overlay.StepFocus(0.0f);
    EXPECT_FLOAT_EQ(m_overlay.m_focusValue, -1.0f);
}

TEST_F(Overlay, ReleaseEndsEveryDragAndNamesTheOneThatWasOn)
{
    // The flags are set by hand to have all three on at once. Release then names the focus, and
    // must clear the other two as well or a later mouse move would go on dragging them.
    m_overlay.m_bJoyDrag = m_overlay.m_bZoomDrag = m_overlay.m_bFocusDrag = true;
    EXPECT_EQ(m_overlay.Release(), Part::kFocus);
    EXPECT_FALSE(m_overlay.m_bJoyDrag || m_overlay.m_bZoomDrag || m_overlay.m_bFocusDrag);
    EXPECT_EQ(m_overlay.Release(), Part::kNone);
}

} // namespace
