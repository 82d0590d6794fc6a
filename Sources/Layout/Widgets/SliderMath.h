#pragma once
// The arithmetic of MySlider: where the thumb of a value is drawn and how far a
// drag moves the value. No window code, so it is tested without a display.
#include <optional>

namespace slidermath {

// The thumb runs from x 8 to x width - 8 of the client area.
constexpr int kThumbInset = 8;

// Centre x of the thumb for value on a slider of that client width:
// trunc((width - 16) * value / maximum) + 8, the division in single precision.
// A maximum of 0 or less has one position only, at the left end.
int ThumbX(int width, int value, int maximum);

// The value a thumb drawn at thumbX stands for, the way back from ThumbX:
// trunc((thumbX - 8) * maximum / (width - 16) + 0.5), the division in single
// precision. Where the track has fewer pixels than the range has steps it
// can differ from the value the thumb was drawn for (100 of 0..255 on 102
// pixels comes back as 98). No width to divide by: 0.
int ValueAtThumb(int width, int thumbX, int maximum);

// Pixels the pointer moves for one step: trackWidth / (maximum - minimum).
// 0 when there is no step to make (an empty range or a track without pixels).
double PixelsPerStep(int trackWidth, int minimum, int maximum);

// The value a drag dx pixels away from the anchor asks for, clamped to
// minimum..maximum; nothing while the pointer is within a quarter step of the
// anchor or when pixelsPerStep makes no step.
std::optional<int> DragTarget(int value, int dx, double pixelsPerStep, int minimum, int maximum);

} // namespace slidermath
