#include "Layout/Widgets/SliderMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace slidermath {

int ThumbX(int width, int value, int maximum)
{
    if (maximum <= 0)
        return kThumbInset;
    const float offset = static_cast<float>((width - 2 * kThumbInset) * value) / static_cast<float>(maximum);
    return static_cast<int>(offset) + kThumbInset;
}

int ValueAtThumb(int width, int thumbX, int maximum)
{
    const int run = width - 2 * kThumbInset;
    if (run <= 0)
        return 0;
    const float share = static_cast<float>((thumbX - kThumbInset) * maximum) / static_cast<float>(run);
    // A thumb placed for an older width may stand past either end.
    return std::clamp(static_cast<int>(std::trunc(static_cast<double>(share) + 0.5)), 0, std::max(maximum, 0));
}

double PixelsPerStep(int trackWidth, int minimum, int maximum)
{
    if (maximum <= minimum || trackWidth <= 0)
        return 0.0;
    return static_cast<double>(trackWidth) / (maximum - minimum);
}

std::optional<int> DragTarget(int value, int dx, double pixelsPerStep, int minimum, int maximum)
{
    if (!(pixelsPerStep > 0.0))
        return std::nullopt;
    const double distance = std::abs(static_cast<double>(dx));
    if (distance <= 0.25 * pixelsPerStep)
        return std::nullopt;
    // Clamp before converting: a track far narrower than its range asks for
    // more steps than an int holds.
    const double steps = std::trunc(distance / pixelsPerStep + 0.5);
    const double target = dx < 0 ? value - steps : value + steps;
    return static_cast<int>(std::clamp(target, static_cast<double>(minimum), static_cast<double>(maximum)));
}

} // namespace slidermath
