/*
 * Copies, shrinks and lends pictures of four bytes a pixel. CopyFrom checks a foreign frame and
 * packs its rows, MakeProxyOf derives a smaller frame from a packed one, and FillOut exposes the
 * buffer without copying it.
 */
#include "Platform/Ndi/NdiFrame.h"

#include <algorithm>
#include <cstring>

bool NdiFrame::SizeAllowed(int w, int h)
{
    // The sides are tested before the product, which keeps it small. 8192 x 4096 x 4 is exactly
    // kMaxBytes and passes; 8192 x 8192 passes both side limits but is twice too large.
    return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide && size_t(w) * size_t(h) * 4 <= kMaxBytes;
}

bool NdiFrame::CopyFrom(const NDIlib_video_frame_v2_t& in)
{
    // This and the stride test come before the first assignment, so a refused frame leaves the old
    // contents whole.
    if (!SizeAllowed(in.xres, in.yres) || !in.p_data || in.frame_format_type < 0 || in.frame_format_type > 3)
        return false;
    const size_t rowBytes = size_t(in.xres) * 4;
    // Zero or a negative stride is read as packed rows.
    const size_t stride = in.line_stride_in_bytes > 0 ? size_t(in.line_stride_in_bytes) : rowBytes;
    if (stride < rowBytes)
        return false;
    width = in.xres;
    height = in.yres;
    fourCC = in.FourCC;
    rateN = in.frame_rate_N;
    rateD = in.frame_rate_D;
    formatType = in.frame_format_type;
    timestamp = in.timestamp;
    data.resize(Bytes());
    if (stride == rowBytes)
        std::memcpy(data.data(), in.p_data, Bytes());
    else
        for (int y = 0; y < height; ++y)
            std::memcpy(data.data() + size_t(y) * rowBytes, in.p_data + size_t(y) * stride, rowBytes);
    return true;
}

void NdiFrame::MakeProxyOf(const NdiFrame& full)
{
    width = std::max(1, full.width / 2);
    height = std::max(1, full.height / 2);
    fourCC = full.fourCC;
    rateN = full.rateN;
    rateD = full.rateD;
    formatType = full.formatType;
    timestamp = full.timestamp;
    data.resize(Bytes());
    const int step = full.width > 1 ? 2 : 1;
    for (int y = 0; y < height; ++y)
    {
        // Rows are taken in pairs, one of each field, and the next pair is skipped: proxy rows 0,
        // 1, 2, 3 come from rows 0, 1, 4, 5. Taking every second row instead would use one field
        // only.
        const int sourceRow = full.height > 1 ? 4 * (y / 2) + (y % 2) : 0;
        const uint8_t* src = full.data.data() + size_t(sourceRow) * full.Stride();
        uint8_t* dst = data.data() + size_t(y) * Stride();
        for (int x = 0; x < width; ++x)
            std::memcpy(dst + size_t(x) * 4, src + size_t(x) * step * 4, 4);
    }
}

void NdiFrame::FillOut(NDIlib_video_frame_v2_t* out)
{
    out->xres = width;
    out->yres = height;
    out->FourCC = fourCC;
    out->frame_rate_N = rateN;
    out->frame_rate_D = rateD;
    out->frame_format_type = static_cast<NDIlib_frame_format_type_e>(formatType);
    out->timestamp = timestamp;
    // No copy: the pointer holds only while this frame lives and data is not resized.
    out->p_data = data.data();
    out->line_stride_in_bytes = static_cast<int>(Stride());
}
