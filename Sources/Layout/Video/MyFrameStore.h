#pragma once
// A tile's video memory: the picture made from the last received frame,
// already scaled down to the size it is drawn at, as 32-bit pixels 0x00RRGGBB
// (cairo's RGB24) that the GUI thread paints as they are, and, at low
// bandwidth only, the copy of the frame (RGBX, packed rows) that a field
// without data is shown from again.
//
// At high bandwidth the frame is converted straight into the picture: it is
// read once and a quarter of it written, with no copy of it kept. A new drawn
// size therefore takes effect with the next frame (until then the last
// picture is drawn scaled); from a low-bandwidth copy it is made at once.
// Memory is taken on the first frame and when the drawn size grows, never
// per frame. Not locked itself: the owner holds its frame lock around every
// call.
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

    // The first frame: the image size and the picture, zero-filled. False,
    // with nothing changed, for a size outside the limits; throws
    // std::bad_alloc when the memory is not there.
    bool Setup(int width, int height);
    // Frees the buffers; the store is as constructed.
    void Release();

    bool IsReady() const { return m_ready; }
    int ImageWidth() const { return m_imageWidth; }
    int ImageHeight() const { return m_imageHeight; }
    size_t FrameBytes() const { return m_frameBytes; }

    // The size the picture is drawn at (0 x 0: not known yet, the image size
    // is used). The picture takes that size, but never more than the image:
    // before the first frame and from a low-bandwidth copy at once (true),
    // else with the next frame (false).
    bool SetPictureTarget(int width, int height);

    // High bandwidth: the frame (when there is data; else the picture stays)
    // converted into the picture, one frame row per image row. Any stride
    // and start address will do.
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
    // The low-bandwidth copy; null before the first low-bandwidth frame.
    const uint8_t* FrameCopy() const
    {
        return m_frameCopy.empty() ? nullptr : reinterpret_cast<const uint8_t*>(m_frameCopy.data());
    }

private:
    void CopyRows(const uint8_t* data, size_t stride, size_t bytes);
    // Takes up the wanted picture size; true when it changed.
    bool ApplyTarget();
    void PlaceColumns();
    // Image rows of stride bytes from rows; doubledRows: row k stands for
    // image rows 2k and 2k + 1.
    void Convert(const uint8_t* rows, size_t stride, bool doubledRows);
    void ConvertCopy(bool doubledRows);

    bool m_ready = false;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    size_t m_frameBytes = 0;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    bool m_doubledRows = false; // how the last conversion read the copy
    std::vector<uint32_t> m_frameCopy; // RGBX pixels as words; low bandwidth only
    std::vector<uint32_t> m_picture;
    // For each picture column, the two image columns averaged into it.
    std::vector<uint32_t> m_leftColumn;
    std::vector<uint32_t> m_rightColumn;
    std::vector<uint32_t> m_rowBlend; // two image rows averaged, one row long
    std::vector<uint32_t> m_alignedRows; // two rows, for frames whose rows are not word-aligned
};
