// The frame copies: what lands where in the picture, by bandwidth and frame
// format, the size and stride limits, and the scaling to the drawn size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "Layout/Video/MyFrameStore.h"

namespace {

// A colour as plain ints, so expected values can be computed without wrapping at 256.
struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Lets GoogleTest print both colours when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Splits the packed pixel: 0x0101C9 becomes (1, 1, 201). The top byte is not looked at here.
Rgb At(const MyFrameStore& store, int x, int y)
{
    const uint32_t p = store.PixelAt(x, y);
    return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
}

// RGBX rows of stride bytes (0: packed); pixel (x, y) = (10 * x + seed, 10 * y + seed, 200 + seed),
// padding bytes 0xEE.
std::vector<uint8_t> Frame(int width, int height, int seed, size_t stride = 0)
{
    // Four bytes per pixel, so a packed row of 4 pixels has 16 bytes.
    if (stride == 0)
        stride = size_t(width) * 4;
    // Padding read as pixels would show up as 238, a value the small test frames do not use for a
    // colour.
    std::vector<uint8_t> bytes(stride * size_t(height), 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = bytes.data() + size_t(y) * stride + size_t(x) * 4;
            // The bytes wrap at 256 but Expected does not, so 10 * x + seed and 10 * y + seed must
            // stay within 255, and seed within 55. Different seeds tell two frames apart.
            p[0] = uint8_t(10 * x + seed);
            p[1] = uint8_t(10 * y + seed);
            p[2] = uint8_t(200 + seed);
            // Not zero, so an X byte carried into the picture would change the packed pixel value.
            p[3] = 0x55;
        }
    return bytes;
}

Rgb Expected(int x, int y, int seed)
{
    return {10 * x + seed, 10 * y + seed, 200 + seed};
}

// Checks Setup with EXPECT because ASSERT cannot be used in a function that returns a value.
MyFrameStore Ready(int width, int height)
{
    MyFrameStore store;
    EXPECT_TRUE(store.Setup(width, height));
    return store;
}

TEST(FrameStore, FourByTwoFrameArrivesTopRowFirstWithItsColours)
{
    MyFrameStore store = Ready(4, 2);
    const std::vector<uint8_t> frame = Frame(4, 2, 1);
    store.CopyFullFrame(frame.data(), 16);
    ASSERT_EQ(store.PictureWidth(), 4);
    ASSERT_EQ(store.PictureHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(store, x, y), Expected(x, y, 1)) << x << "," << y;
    // Seed 1 at the origin gives red 1, green 1 and blue 201, which is C9.
    EXPECT_EQ(store.PixelAt(0, 0), 0x0101C9u) << "0x00RRGGBB, the X byte dropped";
}

TEST(FrameStore, ProgressiveLowBandwidthCopiesEveryRow)
{
    MyFrameStore store = Ready(4, 5);
    const std::vector<uint8_t> frame = Frame(4, 5, 2);
    // Format 1 is the progressive one: all five rows of 16 bytes are taken.
    store.CopyFrame(frame.data(), 16, 1);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(At(store, 3, y), Expected(3, y, 2));
    // The copy holds the source bytes unchanged, X byte included; the conversion to 0x00RRGGBB
    // happens only in the picture.
    EXPECT_EQ(std::memcmp(store.FrameCopy(), frame.data(), frame.size()), 0);
}

TEST(FrameStore, InterleavedLowBandwidthCopiesHalfAndDrawsEachRowTwice)
{
    MyFrameStore store = Ready(4, 5);
    const std::vector<uint8_t> frame = Frame(4, 5, 3);
    // Format 0 is the interleaved one. The copy takes the first 40 of 80 bytes, and picture row y
    // shows copy row y / 2, so picture row 4 shows row 2.
    store.CopyFrame(frame.data(), 16, 0);
    const int copyRow[] = {0, 0, 1, 1, 2};
    // Half of 5 rows is 2.5: row 2 of the copy holds only its first two pixels.
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(At(store, 0, y), Expected(0, copyRow[y], 3)) << "picture row " << y;
    // Bytes 32 to 39 are pixels 0 and 1 of row 2, the last ones inside the half. Pixel 2 starts at
    // byte 40 and stays black, as no earlier frame filled it.
    EXPECT_EQ(At(store, 1, 4), Expected(1, 2, 3));
    EXPECT_EQ(At(store, 2, 4), (Rgb{0, 0, 0})) << "beyond the first half nothing was copied";
    // The size is that of the whole image, 4 * 5 * 4, although just half of it was copied.
    EXPECT_EQ(store.FrameBytes(), 80u);
    EXPECT_EQ(std::memcmp(store.FrameCopy(), frame.data(), 40), 0);
}

TEST(FrameStore, SingleFieldFormatsAndFramesWithoutDataRepeatThePreviousCopy)
{
    // For these formats the second frame must leave no trace: picture and copy keep seed 4, not 9.
    for (int format : {2, 3, 7})
    {
        MyFrameStore store = Ready(4, 2);
        const std::vector<uint8_t> first = Frame(4, 2, 4);
        const std::vector<uint8_t> second = Frame(4, 2, 9);
        store.CopyFrame(first.data(), 16, 1);
        store.CopyFrame(second.data(), 16, format);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(At(store, x, y), Expected(x, y, 4)) << "format " << format;
        EXPECT_EQ(std::memcmp(store.FrameCopy(), first.data(), first.size()), 0);
    }
    MyFrameStore store = Ready(4, 2);
    const std::vector<uint8_t> first = Frame(4, 2, 5);
    store.CopyFullFrame(first.data(), 16);
    store.CopyFullFrame(nullptr, 16);
    EXPECT_EQ(At(store, 3, 1), Expected(3, 1, 5)) << "high bandwidth without data: the picture stays";
    EXPECT_EQ(store.FrameCopy(), nullptr) << "high bandwidth keeps no copy";
    MyFrameStore low = Ready(4, 2);
    low.CopyFrame(first.data(), 16, 1);
    // Without data the old copy is drawn again, but by the rule of the new format. Row 1 of the
    // picture therefore changes from copy row 1 to copy row 0.
    low.CopyFrame(nullptr, 16, 0);
    EXPECT_EQ(At(low, 3, 1), Expected(3, 0, 5)) << "no data, interleaved: copy row 0 drawn twice";
}

TEST(FrameStore, HonoursTheFrameStride)
{
    MyFrameStore store = Ready(3, 3);
    // Rows of 12 bytes of pixels and 8 of padding. A copy that took the rows as packed would start
    // row 1 inside the padding.
    const std::vector<uint8_t> frame = Frame(3, 3, 6, 20);
    size_t stride = 0;
    ASSERT_TRUE(MyFrameStore::StrideFor(3, 20, &stride));
    store.CopyFullFrame(frame.data(), stride);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(store, x, y), Expected(x, y, 6));
    MyFrameStore low = Ready(3, 3);
    // Half of 3 rows is 1.5, so the first pixel of row 1 is still copied; picture row 2 shows it.
    // Column 0 is thus the one to check.
    low.CopyFrame(frame.data(), stride, 0);
    EXPECT_EQ(At(low, 0, 1), Expected(0, 0, 6));
    EXPECT_EQ(At(low, 0, 2), Expected(0, 1, 6));
}

TEST(FrameStore, StrideShorterThanARowIsRefused)
{
    // Starts at a value that is no valid result, so the next check proves that StrideFor wrote to
    // it.
    size_t stride = 1;
    // A stride of 0 means packed rows: 3 * 4 = 12. That is also the smallest stride accepted, so
    // 11 fails, and so does a negative one.
    EXPECT_TRUE(MyFrameStore::StrideFor(3, 0, &stride));
    EXPECT_EQ(stride, 12u);
    EXPECT_TRUE(MyFrameStore::StrideFor(3, 12, &stride));
    EXPECT_FALSE(MyFrameStore::StrideFor(3, 11, &stride));
    EXPECT_FALSE(MyFrameStore::StrideFor(3, -12, &stride));
}

TEST(FrameStore, AcceptsOneToEightThousandOneHundredNinetyTwoEachWay)
{
    // Both limits are tried on each side alone. 65536 x 65536 x 4 would come to 0 in 32-bit
    // arithmetic, so the sides must be checked before the product is used.
    const struct
    {
        int width, height;
        bool ok;
    } cases[] = {{1, 1, true},     {8192, 1, true},  {1, 8192, true},     {0, 1, false},  {1, 0, false},
                 {8193, 1, false}, {1, 8193, false}, {-4, 4, false},      {4, -4, false}, {65536, 65536, false},
                 {2147483647, 1, false}};
    for (const auto& c : cases)
    {
        MyFrameStore store;
        EXPECT_EQ(store.Setup(c.width, c.height), c.ok) << c.width << " x " << c.height;
        EXPECT_EQ(store.IsReady(), c.ok);
        if (c.ok)
        {
            // Widened before multiplying, as the store's size is a byte count of four per pixel:
            // 8192 x 1 gives 32768.
            EXPECT_EQ(store.FrameBytes(), size_t(c.width) * size_t(c.height) * 4);
        }
    }
}

TEST(FrameStore, ScalesDownToTheDrawnSizeByAveraging)
{
    MyFrameStore store = Ready(4, 4);
    store.SetPictureTarget(2, 2);
    // Each 2 x 2 block one grey level apart: 0, 40 / 80, 120 (rows of 4 pixels).
    std::vector<uint8_t> frame(64);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Inside a block the four values are 0, 2, 4 and 6 above its base, so each mean is the
            // base plus 3. Taking one pixel instead of averaging would give an even number.
            const uint8_t v = uint8_t(40 * (x / 2) + 80 * (y / 2) + (x % 2) * 2 + (y % 2) * 4);
            std::memset(frame.data() + (y * 4 + x) * 4, v, 4);
        }
    store.CopyFullFrame(frame.data(), 16);
    ASSERT_EQ(store.PictureWidth(), 2);
    ASSERT_EQ(store.PictureHeight(), 2);
    // The stride follows the scaled picture, 2 pixels of 4 bytes, not the image.
    EXPECT_EQ(store.PictureStride(), 8u);
    EXPECT_EQ(At(store, 0, 0), (Rgb{3, 3, 3})); // 0, 2, 4, 6
    EXPECT_EQ(At(store, 1, 0), (Rgb{43, 43, 43}));
    EXPECT_EQ(At(store, 0, 1), (Rgb{83, 83, 83}));
    EXPECT_EQ(At(store, 1, 1), (Rgb{123, 123, 123}));
}

TEST(FrameStore, ScalesByAnyRatioFromTheTwoColumnsAroundEachCentre)
{
    MyFrameStore store = Ready(6, 3);
    // Only the width shrinks; with 3 rows for 3 the green value of row 2 stays 20.
    store.SetPictureTarget(4, 3);
    const std::vector<uint8_t> frame = Frame(6, 3, 0);
    store.CopyFullFrame(frame.data(), 24);
    ASSERT_EQ(store.PictureWidth(), 4);
    // Column 1 is centred at 1.5 * 6 / 4 - 0.5 = 1.75 in the image, so it averages columns 1 and
    // 2: (10 + 20) / 2 = 15.
    const int red[] = {5, 15, 35, 45}; // columns 0+1, 1+2, 3+4, 4+5 of red 10 x
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(store, x, 2), (Rgb{red[x], 20, 200})) << "column " << x;
}

TEST(FrameStore, NeverScalesUpAndTakesANewDrawnSizeWithTheNextFrame)
{
    MyFrameStore store = Ready(8, 4);
    const std::vector<uint8_t> frame = Frame(8, 4, 7);
    store.CopyFullFrame(frame.data(), 32);
    // SetPictureTarget returns true when it redraws the picture at once, which needs a kept copy;
    // here there is none.
    EXPECT_FALSE(store.SetPictureTarget(100, 50)) << "bigger than the image: stays at the image size";
    EXPECT_EQ(store.PictureWidth(), 8);
    EXPECT_FALSE(store.SetPictureTarget(4, 2)) << "no copy at high bandwidth: the next frame takes the size";
    EXPECT_EQ(store.PictureWidth(), 8);
    EXPECT_EQ(At(store, 7, 3), Expected(7, 3, 7)) << "the last picture stays until then";
    store.CopyFullFrame(frame.data(), 32);
    EXPECT_EQ(store.PictureWidth(), 4);
    // Red is (7 + 17) / 2 = 12, green the same from the rows, and blue is 207 everywhere.
    EXPECT_EQ(store.PictureHeight(), 2);
    // Picture column 0 averages image columns 0 and 1, row 0 image rows 0 and 1.
    EXPECT_EQ(At(store, 0, 0), (Rgb{12, 12, 207}));
    // A target of 0 x 0 lifts the limit, and the next frame is drawn at the image size again.
    store.SetPictureTarget(0, 0);
    store.CopyFullFrame(frame.data(), 32);
    EXPECT_EQ(store.PictureWidth(), 8);
    EXPECT_EQ(At(store, 7, 3), Expected(7, 3, 7));
}

TEST(FrameStore, ReconvertsTheLowBandwidthCopyWhenTheDrawnSizeChanges)
{
    MyFrameStore store = Ready(8, 4);
    const std::vector<uint8_t> frame = Frame(8, 4, 7);
    store.CopyFrame(frame.data(), 32, 1);
    // Unlike at high bandwidth, the kept copy lets the picture change without waiting for a frame.
    EXPECT_TRUE(store.SetPictureTarget(4, 2));
    EXPECT_EQ(store.PictureWidth(), 4);
    EXPECT_EQ(At(store, 0, 0), (Rgb{12, 12, 207}));
    // The copy stays at full size, so going back up restores the exact pixels rather than
    // enlarging the small picture.
    EXPECT_TRUE(store.SetPictureTarget(0, 0));
    EXPECT_EQ(store.PictureWidth(), 8);
    EXPECT_EQ(At(store, 7, 3), Expected(7, 3, 7));
}

// The wide path takes eight picture pixels a step; odd widths and the tail
// after the last full step must average the same 2 x 2 blocks.
TEST(FrameStore, HalvingBothWaysAveragesEachBlockWhateverTheWidth)
{
    // The pictures are 1, 8, 9, 17 and 960 pixels wide: less than one step of eight, exactly one,
    // one or two steps with a tail of one pixel, and 120 full steps.
    for (int width : {2, 16, 18, 34, 1920})
    {
        MyFrameStore store = Ready(width, 4);
        store.SetPictureTarget(width / 2, 2);
        // Four rows of width * 4 bytes.
        std::vector<uint8_t> frame(size_t(width) * 16);
        // Nearby bytes differ in an uneven pattern, so a wrong column, row or colour channel is
        // likely to change the mean.
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = uint8_t(i * 37 + i / 5);
        store.CopyFullFrame(frame.data(), size_t(width) * 4);
        ASSERT_EQ(store.PictureWidth(), width / 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width / 2; ++x)
            {
                int mean[3];
                for (int c = 0; c < 3; ++c)
                {
                    const auto at = [&](int px, int py) { return int(frame[(size_t(py) * width + px) * 4 + c]); };
                    // Rounds down twice, first over the rows and then over the columns, and the
                    // order matters. With 3 and 0 on the left and 1 and 0 on the right this gives
                    // 1 and 0, then 0, while the sum divided by 4 would give 1.
                    const int left = (at(2 * x, 2 * y) + at(2 * x, 2 * y + 1)) / 2;
                    const int right = (at(2 * x + 1, 2 * y) + at(2 * x + 1, 2 * y + 1)) / 2;
                    mean[c] = (left + right) / 2;
                }
                // ASSERT stops at the first wrong pixel; otherwise one fault could print a message
                // for each pixel.
                ASSERT_EQ(At(store, x, y), (Rgb{mean[0], mean[1], mean[2]})) << width << " wide, at " << x << ", " << y;
            }
    }
}

// The vector paths take several picture pixels a step: any ratio and width,
// the tails and the image's last column must give the same averages of the
// two columns and rows around each centre, and one to one the same pixels.
TEST(FrameStore, AnySizeAveragesTheTwoColumnsAndRowsAroundEachCentre)
{
    struct Case
    {
        int imageWidth, imageHeight, width, height;
    };
    // The pair around the centre of what position i of n covers in size.
    const auto taps = [](int i, int n, int size) {
        // No scaling on this axis: both taps are the same pixel, and averaging a value with itself
        // leaves it unchanged.
        if (n >= size)
            return std::pair<int, int>(i, i);
        // The centre (i + 0.5) * size / n - 0.5, rounded down in whole numbers. For 1920 to 640
        // position 0 gives 1280 / 1280 = 1, so columns 1 and 2 are averaged and column 0 is left
        // out. Position 8 of 9 in 10 gives 161 / 18 = 8, so the pair 8 and 9 ends on the last
        // column.
        const int centre = std::min(((2 * i + 1) * size - n) / (2 * n), size - 1);
        return std::pair<int, int>(centre, std::min(centre + 1, size - 1));
    };
    // Ratios of 3, 2.4 and about 1.56 on large images, then small odd widths that leave tails,
    // then pictures of the image's own size down to a single pixel.
    for (const Case& c : {Case{1920, 1080, 640, 360}, Case{1920, 1080, 800, 450}, Case{1920, 1080, 1233, 693},
                          Case{40, 4, 27, 3}, Case{33, 5, 17, 3}, Case{30, 6, 7, 4},
                          Case{10, 4, 9, 3}, Case{13, 5, 5, 2}, Case{9, 3, 9, 3}, Case{17, 2, 17, 2},
                          Case{1920, 4, 1920, 4}, Case{1, 1, 1, 1}})
    {
        MyFrameStore store = Ready(c.imageWidth, c.imageHeight);
        store.SetPictureTarget(c.width, c.height);
        std::vector<uint8_t> frame(size_t(c.imageWidth) * size_t(c.imageHeight) * 4);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = uint8_t(i * 37 + i / 5);
        store.CopyFullFrame(frame.data(), size_t(c.imageWidth) * 4);
        ASSERT_EQ(store.PictureWidth(), c.width);
        ASSERT_EQ(store.PictureHeight(), c.height);
        const auto at = [&](int px, int py, int colour) {
            return int(frame[(size_t(py) * size_t(c.imageWidth) + size_t(px)) * 4 + size_t(colour)]);
        };
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                // Rows and columns follow the same rule independently, so one axis may scale while
                // the other does not.
                const auto [top, bottom] = taps(y, c.height, c.imageHeight);
                const auto [left, right] = taps(x, c.width, c.imageWidth);
                int mean[3];
                for (int colour = 0; colour < 3; ++colour)
                {
                    // Same order of rounding as in the halving test: rows first, then columns.
                    const int l = (at(left, top, colour) + at(left, bottom, colour)) / 2;
                    const int r = (at(right, top, colour) + at(right, bottom, colour)) / 2;
                    mean[colour] = (l + r) / 2;
                }
                ASSERT_EQ(At(store, x, y), (Rgb{mean[0], mean[1], mean[2]}))
                    << c.imageWidth << "x" << c.imageHeight << " to " << c.width << "x" << c.height << ", at " << x
                    << ", " << y;
            }
    }
}

TEST(FrameStore, ReleaseForgetsTheImage)
{
    MyFrameStore store = Ready(4, 2);
    // Drops the size as well as the picture, so the store is back to not being ready.
    store.Release();
    EXPECT_FALSE(store.IsReady());
    EXPECT_EQ(store.FrameBytes(), 0u);
    EXPECT_EQ(store.PictureWidth(), 0);
    const std::vector<uint8_t> frame = Frame(4, 2, 1);
    // A valid frame arriving after Release must be ignored: with no image size set there is
    // nothing to draw it into, and the picture width stays 0.
    store.CopyFullFrame(frame.data(), 16);
    EXPECT_EQ(store.PictureWidth(), 0);
}

} // namespace
