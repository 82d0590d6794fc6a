#pragma once
// The simulator's test picture, laid out so that every usual fault shows:
//   corners (u x u): top-left red, top-right green, bottom-left blue,
//     bottom-right yellow (byte order, mirroring);
//   a magenta marker at the top centre only (orientation);
//   background grey 64 on even rows and 160 on odd rows (field order);
//   a band of 32 cells across the middle, the frame counter in binary, most
//     significant bit left, white 1 and black 0;
// with u = max(4, min(width, height) / 8). The layout scales with the size, so
// the half-size proxy reads back the same way.
#include <cstddef>
#include <cstdint>

struct TestPatternReading
{
    bool cornersRight = false; // all four corner colours where they belong
    bool markerAtTop = false;  // marker at the top, none at the bottom
    bool fieldsDiffer = false; // even rows 64, odd rows 160
    uint32_t counter = 0;
};

class TestPattern
{
public:
    static constexpr int kMinWidth = 128;
    static constexpr int kMinHeight = 72;
    static constexpr int kCounterBits = 32;

    struct Rgb
    {
        uint8_t r, g, b;
    };
    static constexpr Rgb kTopLeft{255, 0, 0};
    static constexpr Rgb kTopRight{0, 255, 0};
    static constexpr Rgb kBottomLeft{0, 0, 255};
    static constexpr Rgb kBottomRight{255, 255, 0};
    static constexpr Rgb kMarker{255, 0, 255};
    static constexpr Rgb kEvenRow{64, 64, 64};
    static constexpr Rgb kOddRow{160, 160, 160};

    static bool SizeAllowed(int width, int height);
    static int Unit(int width, int height);
    // RGBX, rows of stride bytes.
    static void Paint(uint8_t* pixels, int width, int height, size_t stride, uint32_t counter);
    static TestPatternReading Read(const uint8_t* pixels, int width, int height, size_t stride);
};
