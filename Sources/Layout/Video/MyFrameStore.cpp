#include "Layout/Video/MyFrameStore.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read and written as little-endian words");

namespace {

// Per-byte average of two pixels, rounding down, without unpacking them.
inline uint32_t Average(uint32_t a, uint32_t b)
{
    return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1);
}

// R, G, B, X in memory to 0x00RRGGBB.
inline uint32_t ToRgb24(uint32_t rgbx)
{
    return (rgbx & 0xFFu) << 16 | (rgbx & 0xFF00u) | (rgbx >> 16 & 0xFFu);
}

// The two source positions, out of size, that stand for position i of n when
// n <= size: the pair around the centre of what i covers.
inline void Taps(int i, int n, int size, uint32_t* first, uint32_t* second)
{
    if (n >= size)
    {
        *first = *second = uint32_t(i);
        return;
    }
    const int64_t centre = ((2 * int64_t(i) + 1) * size - n) / (2 * int64_t(n));
    const int64_t a = std::min<int64_t>(centre, size - 1);
    *first = uint32_t(a);
    *second = uint32_t(std::min<int64_t>(a + 1, size - 1));
}

// The loops below are kept apart so the compiler can vectorize them.
void BlendRows(const uint32_t* __restrict a, const uint32_t* __restrict b, uint32_t* __restrict out, size_t n)
{
    for (size_t x = 0; x < n; ++x)
        out[x] = Average(a[x], b[x]);
}

void ToPicture(const uint32_t* __restrict in, uint32_t* __restrict out, size_t n)
{
    for (size_t x = 0; x < n; ++x)
        out[x] = ToRgb24(in[x]);
}

void PickColumns(const uint32_t* __restrict in, const uint32_t* __restrict left, const uint32_t* __restrict right,
                 uint32_t* __restrict out, size_t n)
{
    for (size_t x = 0; x < n; ++x)
        out[x] = ToRgb24(Average(in[left[x]], in[right[x]]));
}

// Half the width, the most common case, without the column tables.
void HalveColumns(const uint32_t* __restrict in, uint32_t* __restrict out, size_t n)
{
    for (size_t x = 0; x < n; ++x)
        out[x] = ToRgb24(Average(in[2 * x], in[2 * x + 1]));
}

// Per-byte average rounding down, as Average, four pixels at a time.
inline __m128i AverageDown(__m128i a, __m128i b)
{
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

inline __m128i ToRgb24(__m128i rgbx)
{
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i r = _mm_slli_epi32(_mm_and_si128(rgbx, low), 16);
    const __m128i g = _mm_and_si128(rgbx, _mm_set1_epi32(0xFF00));
    const __m128i b = _mm_and_si128(_mm_srli_epi32(rgbx, 16), low);
    return _mm_or_si128(_mm_or_si128(r, g), b);
}

// Four picture pixels from four 2 x 2 blocks, each given as its two columns:
// top0 holds the top rows of blocks 0 and 1, top1 those of blocks 2 and 3,
// bottom0 and bottom1 their bottom rows.
inline __m128i FourBlocks(__m128i top0, __m128i top1, __m128i bottom0, __m128i bottom1)
{
    const __m128 v0 = _mm_castsi128_ps(AverageDown(top0, bottom0));
    const __m128 v1 = _mm_castsi128_ps(AverageDown(top1, bottom1));
    const __m128i lefts = _mm_castps_si128(_mm_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i rights = _mm_castps_si128(_mm_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 1, 3, 1)));
    return ToRgb24(AverageDown(lefts, rights));
}

__attribute__((target("avx2"))) inline __m256i AverageDown(__m256i a, __m256i b)
{
    return _mm256_sub_epi8(_mm256_avg_epu8(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), _mm256_set1_epi8(1)));
}

__attribute__((target("avx2"))) inline __m256i ToRgb24(__m256i rgbx)
{
    return _mm256_shuffle_epi8(rgbx, _mm256_setr_epi8(2, 1, 0, -128, 6, 5, 4, -128, 10, 9, 8, -128, 14, 13, 12, -128, 2,
                                                      1, 0, -128, 6, 5, 4, -128, 10, 9, 8, -128, 14, 13, 12, -128));
}

// Eight picture pixels a step where the processor has AVX2 (the common case).
__attribute__((target("avx2"))) size_t HalveBothWide(const uint32_t* top, const uint32_t* bottom,
                                                      uint32_t* __restrict out, size_t n)
{
    size_t x = 0;
    for (; x + 8 <= n; x += 8)
    {
        const auto* a = reinterpret_cast<const __m256i*>(top + 2 * x);
        const auto* b = reinterpret_cast<const __m256i*>(bottom + 2 * x);
        const __m256 v0 = _mm256_castsi256_ps(AverageDown(_mm256_loadu_si256(a), _mm256_loadu_si256(b)));
        const __m256 v1 = _mm256_castsi256_ps(AverageDown(_mm256_loadu_si256(a + 1), _mm256_loadu_si256(b + 1)));
        const __m256i even = _mm256_castps_si256(_mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i odd = _mm256_castps_si256(_mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m256i pixels = _mm256_permute4x64_epi64(AverageDown(even, odd), _MM_SHUFFLE(3, 1, 2, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), ToRgb24(pixels));
    }
    return x;
}

// The one-to-one picture, eight pixels a step.
__attribute__((target("avx2"))) size_t ToPictureWide(const uint32_t* in, uint32_t* __restrict out, size_t n)
{
    size_t x = 0;
    for (; x + 8 <= n; x += 8)
    {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), ToRgb24(pixels));
    }
    return x;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");

void ToPictureRow(const uint32_t* in, uint32_t* __restrict out, size_t n)
{
    const size_t x = kHasAvx2 ? ToPictureWide(in, out, n) : 0;
    ToPicture(in + x, out + x, n - x);
}

// Pixel at[i] (0 to 15) of the sixteen in low and high, for each i.
__attribute__((target("avx2"))) inline __m256i PickOfSixteen(__m256i low, __m256i high, __m256i at)
{
    // The permutes use the index's low three bits; the blend takes high's where it is 8 or more.
    const __m256i inHigh = _mm256_cmpgt_epi32(at, _mm256_set1_epi32(7));
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, at), _mm256_permutevar8x32_epi32(high, at), inHigh);
}

// ScaleBoth eight picture pixels a step where their taps lie within sixteen
// image columns (drawn at half the width or more): both rows' sixteen are
// averaged at once and each pixel's pair picked out of them.
__attribute__((target("avx2"))) size_t ScaleBothNearWide(const uint32_t* top, const uint32_t* bottom,
                                                           const uint32_t* left, const uint32_t* right,
                                                           uint32_t* __restrict out, size_t n, size_t width)
{
    const __m256i one = _mm256_set1_epi32(1);
    size_t x = 0;
    for (; x + 8 <= n; x += 8)
    {
        const uint32_t first = left[x];
        if (right[x + 7] != left[x + 7] + 1 || left[x + 7] + 1 - first > 15 || first + 16 > width)
            break;
        const auto* t = reinterpret_cast<const __m256i*>(top + first);
        const auto* b = reinterpret_cast<const __m256i*>(bottom + first);
        const __m256i low = AverageDown(_mm256_loadu_si256(t), _mm256_loadu_si256(b));
        const __m256i high = AverageDown(_mm256_loadu_si256(t + 1), _mm256_loadu_si256(b + 1));
        const __m256i at = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + x)),
                                            _mm256_set1_epi32(int(first)));
        const __m256i lefts = PickOfSixteen(low, high, at);
        const __m256i rights = PickOfSixteen(low, high, _mm256_add_epi32(at, one));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            ToRgb24(AverageDown(lefts, rights)));
    }
    return x;
}

// Any smaller size: each picture pixel averages the 2 x 2 block at its taps
// (left[x] and the column after it, in the two rows), read straight from the
// image rows, as PickColumns over BlendRows would give. Where the right tap
// is not the next column (the image's last one), right[] is used.
void ScaleBoth(const uint32_t* top, const uint32_t* bottom, const uint32_t* left, const uint32_t* right,
               uint32_t* __restrict out, size_t n, size_t width)
{
    const auto pairAt = [](const uint32_t* row, uint32_t column) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + column));
    };
    size_t x = kHasAvx2 && 2 * n >= width ? ScaleBothNearWide(top, bottom, left, right, out, n, width) : 0;
    // right[x] == left[x] + 1 holds for all but possibly the last pixel.
    for (; x + 4 <= n && right[x + 3] == left[x + 3] + 1; x += 4)
    {
        const __m128i t0 = _mm_unpacklo_epi64(pairAt(top, left[x]), pairAt(top, left[x + 1]));
        const __m128i t1 = _mm_unpacklo_epi64(pairAt(top, left[x + 2]), pairAt(top, left[x + 3]));
        const __m128i b0 = _mm_unpacklo_epi64(pairAt(bottom, left[x]), pairAt(bottom, left[x + 1]));
        const __m128i b1 = _mm_unpacklo_epi64(pairAt(bottom, left[x + 2]), pairAt(bottom, left[x + 3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), FourBlocks(t0, t1, b0, b1));
    }
    for (; x < n; ++x)
        out[x] = ToRgb24(Average(Average(top[left[x]], bottom[left[x]]), Average(top[right[x]], bottom[right[x]])));
}

// Half the width and half the height: each picture pixel averages a 2 x 2
// block (the two rows first, as BlendRows and HalveColumns do), read straight
// from the two image rows, so a frame is read once and a quarter written.
void HalveBoth(const uint32_t* top, const uint32_t* bottom, uint32_t* __restrict out, size_t n)
{
    size_t x = kHasAvx2 ? HalveBothWide(top, bottom, out, n) : 0;
    for (; x + 4 <= n; x += 4)
    {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * x));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * x + 4));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * x));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * x + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), FourBlocks(a0, a1, b0, b1));
    }
    for (; x < n; ++x)
        out[x] = ToRgb24(Average(Average(top[2 * x], bottom[2 * x]), Average(top[2 * x + 1], bottom[2 * x + 1])));
}

} // namespace

bool MyFrameStore::SizeAllowed(int width, int height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

bool MyFrameStore::StrideFor(int width, int lineStride, size_t* stride)
{
    const size_t row = size_t(std::max(width, 0)) * 4;
    if (lineStride == 0)
    {
        *stride = row;
        return true;
    }
    if (lineStride < 0 || size_t(lineStride) < row)
        return false;
    *stride = size_t(lineStride);
    return true;
}

bool MyFrameStore::Setup(int width, int height)
{
    if (!SizeAllowed(width, height))
        return false;
    std::vector<uint32_t> left(static_cast<size_t>(width));
    std::vector<uint32_t> right(static_cast<size_t>(width));
    std::vector<uint32_t> blend(static_cast<size_t>(width));
    std::vector<uint32_t> aligned(2 * static_cast<size_t>(width));
    std::vector<uint32_t>().swap(m_frameCopy);
    std::vector<uint32_t>().swap(m_picture);
    m_rowBlend.swap(blend);
    m_alignedRows.swap(aligned);
    m_leftColumn.swap(left);
    m_rightColumn.swap(right);
    m_imageWidth = width;
    m_imageHeight = height;
    m_frameBytes = size_t(width) * size_t(height) * 4;
    m_doubledRows = false;
    m_ready = true;
    m_pictureWidth = 0;
    m_pictureHeight = 0;
    ApplyTarget();
    return true;
}

void MyFrameStore::Release()
{
    std::vector<uint32_t>().swap(m_frameCopy);
    std::vector<uint32_t>().swap(m_rowBlend);
    std::vector<uint32_t>().swap(m_alignedRows);
    std::vector<uint32_t>().swap(m_picture);
    std::vector<uint32_t>().swap(m_leftColumn);
    std::vector<uint32_t>().swap(m_rightColumn);
    m_ready = false;
    m_imageWidth = m_imageHeight = 0;
    m_frameBytes = 0;
    m_pictureWidth = m_pictureHeight = 0;
    m_doubledRows = false;
}

bool MyFrameStore::SetPictureTarget(int width, int height)
{
    m_targetWidth = std::max(width, 0);
    m_targetHeight = std::max(height, 0);
    if (!m_ready || (m_pictureWidth > 0 && m_frameCopy.empty()))
        return false;
    if (!ApplyTarget())
        return false;
    if (!m_frameCopy.empty())
        ConvertCopy(m_doubledRows);
    return true;
}

bool MyFrameStore::ApplyTarget()
{
    int w = m_imageWidth, h = m_imageHeight;
    if (m_targetWidth > 0 && m_targetHeight > 0)
    {
        w = std::min(m_targetWidth, m_imageWidth);
        h = std::min(m_targetHeight, m_imageHeight);
    }
    if (w == m_pictureWidth && h == m_pictureHeight)
        return false;
    m_pictureWidth = w;
    m_pictureHeight = h;
    // Shrinking keeps the memory; only a bigger picture than ever before allocates.
    m_picture.resize(size_t(w) * size_t(h), 0);
    PlaceColumns();
    return true;
}

void MyFrameStore::PlaceColumns()
{
    for (int x = 0; x < m_pictureWidth; ++x)
    {
        uint32_t a, b;
        Taps(x, m_pictureWidth, m_imageWidth, &a, &b);
        m_leftColumn[size_t(x)] = a;
        m_rightColumn[size_t(x)] = b;
    }
}

void MyFrameStore::CopyRows(const uint8_t* data, size_t stride, size_t bytes)
{
    const size_t row = size_t(m_imageWidth) * 4;
    uint8_t* copy = reinterpret_cast<uint8_t*>(m_frameCopy.data());
    if (stride == row)
    {
        std::memcpy(copy, data, bytes);
        return;
    }
    for (size_t done = 0, y = 0; done < bytes; done += row, ++y)
        std::memcpy(copy + done, data + y * stride, std::min(row, bytes - done));
}

void MyFrameStore::CopyFullFrame(const uint8_t* data, size_t stride)
{
    if (!m_ready || !data)
        return;
    ApplyTarget();
    Convert(data, stride, false);
}

void MyFrameStore::CopyFrame(const uint8_t* data, size_t stride, int frameFormat)
{
    if (!m_ready)
        return;
    if (m_frameCopy.empty())
        m_frameCopy.assign(m_frameBytes / 4, 0);
    const bool interleaved = frameFormat == 0;
    if (data && frameFormat == 1)
        CopyRows(data, stride, m_frameBytes);
    else if (data && interleaved)
        CopyRows(data, stride, m_frameBytes / 2);
    ApplyTarget();
    ConvertCopy(interleaved);
}

void MyFrameStore::ConvertCopy(bool doubledRows)
{
    Convert(reinterpret_cast<const uint8_t*>(m_frameCopy.data()), size_t(m_imageWidth) * 4, doubledRows);
}

void MyFrameStore::Convert(const uint8_t* rows, size_t stride, bool doubledRows)
{
    m_doubledRows = doubledRows;
    const size_t width = size_t(m_imageWidth);
    const size_t pictureWidth = size_t(m_pictureWidth);
    // Rows that do not start on a pixel word (a stride or frame start not a
    // multiple of 4) are read through aligned copies: the kernels load words.
    const bool aligned = (reinterpret_cast<uintptr_t>(rows) | stride) % alignof(uint32_t) == 0;
    const auto rowAt = [&](uint32_t y, uint32_t* copy) -> const uint32_t* {
        const uint8_t* row = rows + size_t(y) * stride;
        if (aligned)
            return reinterpret_cast<const uint32_t*>(row);
        std::memcpy(copy, row, width * 4);
        return copy;
    };
    uint32_t* const topCopy = m_alignedRows.data();
    uint32_t* const bottomCopy = m_alignedRows.data() + width;
    for (int y = 0; y < m_pictureHeight; ++y)
    {
        uint32_t top, bottom;
        Taps(y, m_pictureHeight, m_imageHeight, &top, &bottom);
        if (doubledRows)
        {
            top /= 2;
            bottom /= 2;
        }
        const uint32_t* row = rowAt(top, topCopy);
        uint32_t* out = m_picture.data() + size_t(y) * pictureWidth;
        if (2 * pictureWidth == width && bottom == top + 1)
        {
            HalveBoth(row, rowAt(bottom, bottomCopy), out, pictureWidth);
            continue;
        }
        if (pictureWidth < width && top != bottom)
        {
            ScaleBoth(row, rowAt(bottom, bottomCopy), m_leftColumn.data(), m_rightColumn.data(), out, pictureWidth,
                      width);
            continue;
        }
        if (top != bottom)
        {
            BlendRows(row, rowAt(bottom, bottomCopy), m_rowBlend.data(), width);
            row = m_rowBlend.data();
        }
        if (pictureWidth == width)
            ToPictureRow(row, out, width);
        else if (2 * pictureWidth == width)
            HalveColumns(row, out, pictureWidth);
        else
            PickColumns(row, m_leftColumn.data(), m_rightColumn.data(), out, pictureWidth);
    }
}
