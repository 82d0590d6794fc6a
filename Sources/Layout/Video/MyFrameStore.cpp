#include "Layout/Video/MyFrameStore.h"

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
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::vector<uint32_t> copy(size_t(width) * size_t(height), 0);
    std::vector<uint32_t> picture(size_t(width) * size_t(height), 0);
    std::vector<uint32_t> left(static_cast<size_t>(width));
    std::vector<uint32_t> right(static_cast<size_t>(width));
    std::vector<uint32_t> blend(static_cast<size_t>(width));
    m_frameCopy.swap(copy);
    m_rowBlend.swap(blend);
    m_picture.swap(picture);
    m_leftColumn.swap(left);
    m_rightColumn.swap(right);
    m_imageWidth = width;
    m_imageHeight = height;
    m_frameBytes = bytes;
    m_doubledRows = false;
    m_ready = true;
    m_pictureWidth = 0;
    m_pictureHeight = 0;
    SetPictureTarget(m_targetWidth, m_targetHeight);
    return true;
}

void MyFrameStore::Release()
{
    std::vector<uint32_t>().swap(m_frameCopy);
    std::vector<uint32_t>().swap(m_rowBlend);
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
    if (!m_ready)
        return false;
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
    PlaceColumns();
    Convert(m_doubledRows);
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
    if (!m_ready)
        return;
    if (data)
        CopyRows(data, stride, m_frameBytes);
    Convert(false);
}

void MyFrameStore::CopyFrame(const uint8_t* data, size_t stride, int frameFormat)
{
    if (!m_ready)
        return;
    const bool interleaved = frameFormat == 0;
    if (data && frameFormat == 1)
        CopyRows(data, stride, m_frameBytes);
    else if (data && interleaved)
        CopyRows(data, stride, m_frameBytes / 2);
    Convert(interleaved);
}

void MyFrameStore::Convert(bool doubledRows)
{
    m_doubledRows = doubledRows;
    const size_t width = size_t(m_imageWidth);
    const size_t pictureWidth = size_t(m_pictureWidth);
    for (int y = 0; y < m_pictureHeight; ++y)
    {
        uint32_t top, bottom;
        Taps(y, m_pictureHeight, m_imageHeight, &top, &bottom);
        if (doubledRows)
        {
            top /= 2;
            bottom /= 2;
        }
        const uint32_t* row = m_frameCopy.data() + size_t(top) * width;
        if (top != bottom)
        {
            BlendRows(row, m_frameCopy.data() + size_t(bottom) * width, m_rowBlend.data(), width);
            row = m_rowBlend.data();
        }
        uint32_t* out = m_picture.data() + size_t(y) * pictureWidth;
        if (pictureWidth == width)
            ToPicture(row, out, width);
        else if (2 * pictureWidth == width)
            HalveColumns(row, out, pictureWidth);
        else
            PickColumns(row, m_leftColumn.data(), m_rightColumn.data(), out, pictureWidth);
    }
}
