#pragma once
// A tile's video memory: the copy of the last received frame (RGBX, packed
// rows) and the picture made from it, already scaled down to the size it is
// drawn at, as 32-bit pixels 0x00RRGGBB (cairo's RGB24) that the GUI thread
// paints as they are.
//
// Both buffers are made once, on the first frame, at the frame's size, and
// never grow: the picture only ever shrinks below the image, so nothing is
// allocated per frame or per layout change. Not locked itself: the owner
// holds its frame lock around every call.
#include <cstddef>
#include <cstdint>
#include <vector>

class MyFrameStore
{
public:
    static constexpr int kMaxSide = 8192;

    // 1 to kMaxSide pixels each way.
    static bool SizeAllowed(int width, int height);
    // The row stride of a frame of that width in bytes: 0 means packed rows;
    // false when it is shorter than a row.
    static bool StrideFor(int width, int lineStride, size_t* stride);

    // The first frame: the image size and both buffers, zero-filled. False,
    // with nothing changed, for a size outside the limits; throws
    // std::bad_alloc when the memory is not there.
    bool Setup(int width, int height);
    // Frees both buffers; the store is as constructed.
    void Release();

    bool IsReady() const { return m_ready; }
    int ImageWidth() const { return m_imageWidth; }
    int ImageHeight() const { return m_imageHeight; }
    size_t FrameBytes() const { return m_frameBytes; }

    // The size the picture is drawn at (0 x 0: not known yet, the image size
    // is used). The picture takes that size, but never more than the image;
    // when it changes, the last copy is converted again. True when it changed.
    bool SetPictureTarget(int width, int height);

    // High bandwidth: the whole frame (when there is data) into the copy, then
    // one copy row per picture row.
    void CopyFullFrame(const uint8_t* data, size_t stride);
    // Low bandwidth, by frame format: progressive (1) copies all and converts
    // row for row; interleaved (0) copies the first half of the frame bytes
    // and shows copy row k as image rows 2k and 2k + 1; any other format, or
    // no data, copies nothing and converts the previous copy again (two rows
    // per row for an interleaved frame).
    void CopyFrame(const uint8_t* data, size_t stride, int frameFormat);

    int PictureWidth() const { return m_pictureWidth; }
    int PictureHeight() const { return m_pictureHeight; }
    size_t PictureStride() const { return size_t(m_pictureWidth) * 4; }
    const uint8_t* Picture() const { return reinterpret_cast<const uint8_t*>(m_picture.data()); }
    // 0x00RRGGBB
    uint32_t PixelAt(int x, int y) const { return m_picture[size_t(y) * size_t(m_pictureWidth) + size_t(x)]; }
    const uint8_t* FrameCopy() const { return reinterpret_cast<const uint8_t*>(m_frameCopy.data()); }

private:
    void CopyRows(const uint8_t* data, size_t stride, size_t bytes);
    void PlaceColumns();
    void Convert(bool doubledRows);

    bool m_ready = false;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    size_t m_frameBytes = 0;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    bool m_doubledRows = false; // how the last conversion read the copy
    std::vector<uint32_t> m_frameCopy; // RGBX pixels as words
    std::vector<uint32_t> m_picture;
    // For each picture column, the two image columns averaged into it.
    std::vector<uint32_t> m_leftColumn;
    std::vector<uint32_t> m_rightColumn;
    std::vector<uint32_t> m_rowBlend; // two image rows averaged, one row long
};
