/*
 * Checks which values and reasons a MySlider reports, the value it ends on and where it draws its
 * thumb. A table of cases hands made-up events straight to the slider's handlers, which keeps
 * pixel positions exact, while a second fixture sends pointer and keyboard input to a slider on
 * screen. In both, the reports are collected by the Recorder that is the slider's parent, and
 * queued ones must be delivered before the list is compared. A new slider also reports its start
 * value: the table expects that report, and the second fixture discards it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Layout/Widgets/MySlider.h"
#include "Layout/Widgets/SliderMath.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

constexpr int kId = 4242;
// Lies outside any slider and differs from the -1 that DrawnThumbX returns when it finds no thumb.
constexpr int kAnywhere = -1000;
// Pure red, so that an exact colour match tells the thumb from the grey track and the dark
// background.
const wxColour kThumb(255, 0, 0);
const wxColour kBackground(36, 36, 36);

// One thing done to a slider: its own handlers see the same events as from the
// toolkit, with exact pixel positions (y is the centre line).
struct Act
{
    enum Kind { Set, SetMax, Press, Drag, Release, Leave, Key, KeyRelease } kind;
    int arg = 0;
    bool accepted = true; // Set: what SetValue answers
};

struct SliderCase
{
    const char* what;
    // The rows fill these by position, in this order, while the MySlider constructor takes the
    // value before the minimum and maximum.
    int minimum, maximum, value, width;
    std::vector<Act> acts;
    // Compared exactly, spelling included: the centre-return form reports KeyUp where the ordinary
    // one reports KeyUP. The first entry is the report made on construction.
    std::vector<std::pair<int, const char*>> queued; // value and reason, in order
    int finalValue;
    int thumbX; // where the thumb is drawn at the end; kAnywhere: not looked at
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SliderCase. A failure then names the case by its sentence instead of dumping bytes.
void PrintTo(const SliderCase& c, std::ostream* os)
{
    *os << c.what;
}

// ProcessEvent returns after the handlers have run, so each act starts from the state the previous
// one left. The real pointer and the keyboard focus play no part.
void Perform(MySlider* slider, const Act& act)
{
    const int y = slider->GetClientSize().y / 2;
    auto mouse = [&](wxEventType type, bool leftDown) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(act.arg, y));
        // A mouse event built by hand has no button down unless told so, and the toolkit counts a
        // motion as dragging when a button is held.
        event.m_leftDown = leftDown;
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    };
    auto key = [&](wxEventType type) {
        wxKeyEvent event(type);
        event.m_keyCode = act.arg;
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    };
    switch (act.kind)
    {
    case Act::Set:
        EXPECT_EQ(slider->SetValue(act.arg, wxString()), act.accepted) << "SetValue(" << act.arg << ")";
        break;
    case Act::SetMax:
        slider->SetMax(act.arg);
        break;
    case Act::Press:
        mouse(wxEVT_LEFT_DOWN, true);
        break;
    case Act::Drag:
        mouse(wxEVT_MOTION, true);
        break;
    case Act::Release:
        mouse(wxEVT_LEFT_UP, false);
        break;
    case Act::Leave:
        // The button is still held here, as it is when a real drag runs off the slider.
        mouse(wxEVT_LEAVE_WINDOW, true);
        break;
    case Act::Key:
        key(wxEVT_CHAR_HOOK);
        break;
    case Act::KeyRelease:
        key(wxEVT_KEY_UP);
        break;
    }
}

// Centre of the run of thumb-coloured pixels on the centre line.
int DrawnThumbX(MySlider* slider)
{
    const wxImage image = Render(slider);
    const int y = slider->GetClientSize().y / 2;
    int first = -1, last = -1;
    for (int x = 0; x < image.GetWidth(); ++x)
        if (Pixel(image, x, y) == kThumb)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    // For a run of even length this picks the pixel right of the middle: a run from 43 to 58 gives
    // (43 + 58 + 1) / 2 = 51.
    return first < 0 ? -1 : (first + last + 1) / 2;
}

class MySliderCases : public testing::TestWithParam<SliderCase>
{
protected:
    void SetUp() override
    {
        m_frame = new TestFrame;
        m_recorder = new Recorder(m_frame);
        ShowOnScreen(m_frame);
    }
    void TearDown() override { m_frame->Destroy(); }

    TestFrame* m_frame = nullptr;
    Recorder* m_recorder = nullptr;
};

TEST_P(MySliderCases, QueueValuesWithTheirReasons)
{
    const SliderCase& c = GetParam();
    auto* slider = new MySlider(m_recorder, kId, c.value, c.minimum, c.maximum, wxPoint(10, 10),
                                wxSize(c.width, 20), kThumb, kBackground);
    for (const Act& act : c.acts)
        Perform(slider, act);
    // Delivers the queued reports; until then the recorder's list would be incomplete.
    gui::PumpPending();

    std::vector<SliderEvent> expected;
    for (const auto& [value, reason] : c.queued)
        expected.push_back({kId, value, reason});
    EXPECT_EQ(m_recorder->sliders, expected);
    EXPECT_EQ(slider->GetValue(), c.finalValue);
    if (c.thumbX != kAnywhere)
    {
        EXPECT_EQ(DrawnThumbX(slider), c.thumbX);
    }
}

using A = Act;
const A kLeftKey{A::Key, WXK_LEFT};

// For a maximum above 0, the thumb positions checked here fit x = 8 + value * (width - 16) /
// maximum, cut to a whole pixel: at width 102 and 0..20, value 12 gives 8 + 51.6, so 59. One unit
// is then 4.3 pixels, and a drag moves by its distance in units, rounded: 53 to 60 is 7 / 4.3 =
// 1.6, so two steps, from 10 to 12. Reading back from the thumb reverses this: (41 - 8) * 255 / 86
// = 97.8, reported as 98.
INSTANTIATE_TEST_SUITE_P(
    MySlider, MySliderCases,
    testing::Values(
        SliderCase{"building queues the initial value with an empty reason", 0, 20, 10, 102, {}, {{10, ""}}, 10, 51},
        SliderCase{"value 0 sits at x 8", 0, 20, 0, 102, {}, {{0, ""}}, 0, 8},
        SliderCase{"the centre-return form starts at 1 whatever it is given", -1, -1, 7, 88, {}, {{1, ""}}, 1, 44},
        SliderCase{"values outside 0..maximum are refused",
                   0, 20, 10, 102,
                   {{A::Set, 21, false}, {A::Set, -1, false}},
                   {{10, ""}}, 10, 51},
        SliderCase{"setting the current value queues it again",
                   0, 20, 10, 102, {{A::Set, 10}}, {{10, ""}, {10, ""}}, 10, 51},
        SliderCase{"setting a value moves the thumb", 0, 20, 10, 102, {{A::Set, 20}}, {{10, ""}, {20, ""}}, 20, 94},
        SliderCase{"a press 8 pixels from the thumb starts no drag",
                   0, 20, 10, 102,
                   {{A::Press, 59}, {A::Drag, 80}, {A::Release, 80}},
                   {{10, ""}}, 10, 51},
        SliderCase{"a release without a drag queues nothing", 0, 20, 10, 102, {{A::Release, 51}}, {{10, ""}}, 10, 51},
        SliderCase{"a drag steps by rounded units and the release reports the value",
                   0, 20, 10, 102,
                   {{A::Press, 53}, {A::Drag, 60}, {A::Release, 60}},
                   {{10, ""}, {12, ""}, {12, "MouseReleased"}}, 12, 59},
        SliderCase{"a drag within a quarter unit moves nothing", 0, 20, 10, 102,
                   {{A::Press, 51}, {A::Drag, 52}, {A::Release, 52}},
                   {{10, ""}, {10, "MouseReleased"}}, 10, 51},
        SliderCase{"a drag beyond the end stops at the maximum", 0, 20, 18, 102,
                   {{A::Press, 85}, {A::Drag, 200}, {A::Release, 200}},
                   {{18, ""}, {20, ""}, {20, "MouseReleased"}}, 20, 94},
        SliderCase{"leaving during a drag reports the value read back from the thumb",
                   0, 255, 100, 102,
                   {{A::Press, 41}, {A::Leave, 41}},
                   {{100, ""}, {98, "MouseLeftWindow"}}, 98, 41},
        SliderCase{"leaving ends the drag", 0, 20, 10, 102,
                   {{A::Press, 51}, {A::Leave, 120}, {A::Drag, 70}, {A::Release, 70}},
                   {{10, ""}, {10, "MouseLeftWindow"}}, 10, 51},
        SliderCase{"centre-return dragged to the left end and released",
                   -1, -1, 1, 88,
                   {{A::Press, 44}, {A::Drag, 4}, {A::Release, 4}},
                   {{1, ""}, {0, ""}, {1, "Released"}}, 1, 44},
        SliderCase{"centre-return dragged to the left end and left",
                   -1, -1, 1, 88,
                   {{A::Press, 44}, {A::Drag, 4}, {A::Leave, 0}},
                   {{1, ""}, {0, ""}, {1, "Returned"}}, 1, 44},
        SliderCase{"centre-return Left key held, then released",
                   -1, -1, 1, 88,
                   {kLeftKey, kLeftKey, kLeftKey, {A::KeyRelease, WXK_LEFT}},
                   {{1, ""}, {0, ""}, {1, "KeyUp"}}, 1, 44},
        SliderCase{"arrow keys step and stop at the maximum",
                   0, 20, 19, 102,
                   {{A::Key, WXK_RIGHT}, {A::Key, WXK_RIGHT}, {A::KeyRelease, WXK_RIGHT}},
                   {{19, ""}, {20, ""}, {20, "KeyUP"}}, 20, 94},
        SliderCase{"Left steps down", 0, 20, 10, 102,
                   {kLeftKey, {A::KeyRelease, WXK_LEFT}},
                   {{10, ""}, {9, ""}, {9, "KeyUP"}}, 9, 46},
        SliderCase{"up and down arrows change nothing", 0, 20, 10, 102,
                   {{A::Key, WXK_UP}, {A::Key, WXK_DOWN}},
                   {{10, ""}}, 10, 51},
        SliderCase{"releasing a letter key reports the value as KeyUP", 0, 20, 10, 102,
                   {{A::Key, 'A'}, {A::KeyRelease, 'A'}},
                   {{10, ""}, {10, "KeyUP"}}, 10, 51},
        SliderCase{"a maximum of 0 has one position and drags without dividing by zero",
                   0, 0, 0, 102,
                   {{A::Press, 8}, {A::Drag, 60}, {A::Release, 60}},
                   {{0, ""}, {0, "MouseReleased"}}, 0, 8},
        SliderCase{"a slider with no track pixels drags nowhere", 0, 255, 0, 8,
                   {{A::Press, 8}, {A::Drag, 30}, {A::Release, 30}},
                   {{0, ""}, {0, "MouseReleased"}}, 0, kAnywhere},
        SliderCase{"a far too narrow track clamps the step count", 0, 255, 0, 10,
                   {{A::Press, 8}, {A::Drag, 9}, {A::Release, 9}},
                   {{0, ""}, {128, ""}, {128, "MouseReleased"}}, 128, kAnywhere},
        SliderCase{"a new maximum sets the drag unit", 0, 20, 10, 102,
                   {{A::SetMax, 200}, {A::Set, 100}, {A::Press, 51}, {A::Drag, 52}, {A::Release, 52}},
                   {{10, ""}, {100, ""}, {102, ""}, {102, "MouseReleased"}}, 102, 51}));

class MySliderWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new TestFrame;
        m_recorder = new Recorder(m_frame);
        m_slider = new MySlider(m_recorder, kId, 10, 0, 20, wxPoint(40, 40), wxSize(102, 20), kThumb, kBackground);
        ShowOnScreen(m_frame);
        // Delivers the start report before the list is cleared. In the other order it would arrive
        // later and head the list of the first check.
        gui::PumpPending();
        m_recorder->sliders.clear();
    }
    void TearDown() override { m_frame->Destroy(); }

    std::vector<SliderEvent> Queued() const { return m_recorder->sliders; }

    TestFrame* m_frame = nullptr;
    Recorder* m_recorder = nullptr;
    MySlider* m_slider = nullptr;
};

// Every pixel of the track outside the thumb's box, as the screen shows it.
std::vector<wxColour> TrackOnScreen(MySlider* slider)
{
    gui::RedrawWindow(slider);
    const wxImage shown = gui::ScreenPixels(slider);
    const wxSize size = slider->GetClientSize();
    const int thumbX = slidermath::ThumbX(size.x, slider->GetValue(), slider->GetMax());
    std::vector<wxColour> track;
    // For the 102 by 20 slider at value 10 this covers rows 6 to 13 and columns 4 to 97, less the
    // 17 columns from 43 to 59 around the thumb: 77 * 8 = 616 pixels.
    for (int y = size.y / 2 - 4; y < size.y / 2 + 4; ++y)
        for (int x = 4; x < size.x - 4; ++x)
            if (std::abs(x - thumbX) > 8)
                track.push_back(Pixel(shown, x, y));
    return track;
}

TEST_F(MySliderWindow, DisabledDrawsTheSameGreyTrackAndTakesNoPointer)
{
    const std::vector<wxColour> enabled = TrackOnScreen(m_slider);
    // With an empty list the colour comparison below would pass without looking at a single pixel.
    ASSERT_FALSE(enabled.empty());
    EXPECT_EQ(enabled, std::vector<wxColour>(enabled.size(), wxColour(128, 128, 128)));
    m_slider->Disable();
    EXPECT_EQ(TrackOnScreen(m_slider), enabled);
    EXPECT_EQ(Pixel(gui::ScreenPixels(m_slider), 2, 2), kBackground);
    gui::SaveScreenshot(m_slider, "slider-disabled");

    // x 51 is the centre of the thumb at value 10, where an enabled slider would start a drag.
    PointerTo(m_slider, wxPoint(51, 10));
    LeftDown();
    PointerTo(m_slider, wxPoint(80, 10));
    LeftUp();
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(m_slider->GetValue(), 10);
}

// A track of fewer pixels than steps: the pointer that leaves in a drag
// reports the value read back from the thumb, 98 for the 100 it showed.
TEST_F(MySliderWindow, RealLeaveReportsTheValueReadBackFromTheThumb)
{
    auto* fine = new MySlider(m_recorder, kId + 1, 100, 0, 255, wxPoint(40, 80), wxSize(102, 20), kThumb, kBackground);
    gui::RedrawWindow(fine);
    // Drops the start report of the new slider, so that the list holds just what the pointer
    // causes.
    m_recorder->sliders.clear();
    PointerTo(fine, wxPoint(41, 10));
    LeftDown();
    // y 60 is below the slider, which is 20 high, so the pointer leaves with the button held. That
    // ends the drag, and the release after it adds no report.
    PointerTo(fine, wxPoint(41, 60));
    LeftUp();
    EXPECT_EQ(Queued(), (std::vector<SliderEvent>{{kId + 1, 98, "MouseLeftWindow"}}));
    EXPECT_EQ(fine->GetValue(), 98);
}

// The same behaviour through the toolkit's real pointer and keyboard events.
TEST_F(MySliderWindow, RealDragReleaseAndLeave)
{
    PointerTo(m_slider, wxPoint(51, 10));
    LeftDown();
    // 9 pixels at 4.3 to a unit is 2.1, so two steps up, from 10 to 12.
    PointerTo(m_slider, wxPoint(60, 10));
    LeftUp();
    EXPECT_EQ(Queued(), (std::vector<SliderEvent>{{kId, 12, ""}, {kId, 12, "MouseReleased"}}));

    m_recorder->sliders.clear();
    // Value 12 puts the thumb at 59, so the second drag has to start there. Moving back 9 pixels
    // takes two steps down to 10, and the move to y 60 then leaves the slider.
    PointerTo(m_slider, wxPoint(59, 10));
    LeftDown();
    PointerTo(m_slider, wxPoint(50, 10));
    PointerTo(m_slider, wxPoint(50, 60));
    LeftUp();
    EXPECT_EQ(Queued(), (std::vector<SliderEvent>{{kId, 10, ""}, {kId, 10, "MouseLeftWindow"}}));
}

TEST_F(MySliderWindow, RealKeysStepAndReportTheRelease)
{
    FocusFrame(m_frame);
    m_slider->SetFocus();
    // Focus can arrive some time after it is asked for, and keys sent before that would miss the
    // slider.
    ASSERT_TRUE(gui::PumpUntil([&] { return m_slider->HasFocus(); }));
    KeyDown(WXK_RIGHT);
    KeyUp(WXK_RIGHT);
    KeyDown('A');
    KeyUp('A');
    // The letter key changes nothing when pressed, but its release still reports the current
    // value.
    EXPECT_EQ(Queued(), (std::vector<SliderEvent>{{kId, 11, ""}, {kId, 11, "KeyUP"}, {kId, 11, "KeyUP"}}));
}

TEST_F(MySliderWindow, APressTakesTheFocus)
{
    FocusFrame(m_frame);
    auto* other = new MySlider(m_recorder, kId + 1, 0, 0, 20, wxPoint(40, 80), wxSize(102, 20), kThumb, kBackground);
    // The other slider holds the focus first, so the final check cannot pass on a focus that was
    // there from the start.
    other->SetFocus();
    ASSERT_TRUE(gui::PumpUntil([&] { return other->HasFocus(); }));
    // x 90 is 39 pixels from the thumb at 51, too far to start a drag, so the focus must come from
    // the press alone.
    Click(m_slider, wxPoint(90, 10));
    EXPECT_TRUE(gui::PumpUntil([&] { return m_slider->HasFocus(); }));
}

} // namespace
