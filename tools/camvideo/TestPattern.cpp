/*
 * Paints a picture whose regions are computed from the frame size and reads it back by sampling
 * inside them. Paint and Read share Unit, CounterTop and the colours, so a layout change must fit
 * both. Neither keeps state. Paint does not check the size; callers use SizeAllowed first.
 */
#include "TestPattern.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr TestPattern::Rgb kOne{255, 255, 255};
constexpr TestPattern::Rgb kZero{0, 0, 0};

void Put(uint8_t* p, const TestPattern::Rgb& c)
{
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
}

// x1 and y1 are exclusive, so neighbouring rectangles can share an edge value.
void Fill(uint8_t* pixels, size_t stride, int x0, int y0, int x1, int y1, const TestPattern::Rgb& c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Put(pixels + size_t(y) * stride + size_t(x) * 4, c);
}

// Tolerant of a few levels, so a scaled copy still reads.
bool Near(const uint8_t* p, const TestPattern::Rgb& c)
{
    // The greys 64 and 160 lie 96 apart, so no pixel matches both.
    return std::abs(p[0] - c.r) < 24 && std::abs(p[1] - c.g) < 24 && std::abs(p[2] - c.b) < 24;
}

int CounterTop(int height, int unit)
{
    // Centres a band one unit high: height 720 with unit 90 gives rows 315 to 404.
    return height / 2 - unit / 2;
}
}

bool TestPattern::SizeAllowed(int width, int height)
{
    return width >= kMinWidth && height >= kMinHeight && width <= 8192 && height <= 8192;
}

int TestPattern::Unit(int width, int height)
{
    // 1280x720 gives 90 and 128x72 gives 9. The floor of 4 matters for small scaled copies: 16x16
    // would give 2.
    return std::max(4, std::min(width, height) / 8);
}

void TestPattern::Paint(uint8_t* pixels, int width, int height, size_t stride, uint32_t counter)
{
    const int u = Unit(width, height);
    // The rows go first because the corners, marker and band are painted over them.
    for (int y = 0; y < height; ++y)
        Fill(pixels, stride, 0, y, width, y + 1, y % 2 ? kOddRow : kEvenRow);
    Fill(pixels, stride, 0, 0, u, u, kTopLeft);
    Fill(pixels, stride, width - u, 0, width, u, kTopRight);
    Fill(pixels, stride, 0, height - u, u, height, kBottomLeft);
    Fill(pixels, stride, width - u, height - u, width, height, kBottomRight);
    Fill(pixels, stride, width / 2 - u, 0, width / 2 + u, u, kMarker);
    const int top = CounterTop(height, u);
    for (int i = 0; i < kCounterBits; ++i)
    {
        const bool one = (counter >> (kCounterBits - 1 - i)) & 1;
        // Multiplying before dividing spreads the remainder and leaves no gaps: at width 130 cell
        // 0 covers columns 0 to 3, cell 15 columns 60 to 64.
        Fill(pixels, stride, i * width / kCounterBits, top, (i + 1) * width / kCounterBits, top + u, one ? kOne : kZero);
    }
}

TestPatternReading TestPattern::Read(const uint8_t* pixels, int width, int height, size_t stride)
{
    TestPatternReading r;
    if (width < 16 || height < 16)
        return r;
    const int u = Unit(width, height);
    auto at = [&](int x, int y) { return pixels + size_t(y) * stride + size_t(x) * 4; };
    const int in = u / 2;
    r.cornersRight = Near(at(in, in), kTopLeft) && Near(at(width - 1 - in, in), kTopRight) &&
                     Near(at(in, height - 1 - in), kBottomLeft) && Near(at(width - 1 - in, height - 1 - in), kBottomRight);
    r.markerAtTop = Near(at(width / 2, in), kMarker) && !Near(at(width / 2, height - 1 - in), kMarker);
    // Rounded down to an even row, so y is an even row and y + 1 an odd one: height 270 gives 67,
    // then 66. This spot lies clear of corners, marker and band.
    const int y = height / 4 & ~1;
    r.fieldsDiffer = Near(at(width / 4, y), kEvenRow) && Near(at(width / 4, y + 1), kOddRow);
    const int row = CounterTop(height, u) + u / 2;
    for (int i = 0; i < kCounterBits; ++i)
    {
        // The middle of cell i, away from edges blurred by scaling: at width 1280 cell 0 is read
        // at 20, cell 31 at 1260.
        const int x = (2 * i + 1) * width / (2 * kCounterBits);
        // Cells are black or white, so the red byte alone decides. Shifting left as it goes makes
        // the first cell the highest bit.
        r.counter = r.counter << 1 | (at(x, row)[0] > 128 ? 1u : 0u);
    }
    return r;
}
