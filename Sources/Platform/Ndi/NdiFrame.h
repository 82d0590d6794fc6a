#pragma once
// A video frame owned by the runtime: packed rows (stride == width * 4).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Ndi/NdiRuntime.h"

struct NdiFrame
{
    // Frames beyond these limits are refused wherever they come from.
    static constexpr int kMaxSide = 8192;
    static constexpr size_t kMaxBytes = size_t(128) << 20;

    int width = 0;
    int height = 0;
    uint32_t fourCC = NDIlib_FourCC_type_RGBX;
    int rateN = 30000;
    int rateD = 1001;
    int formatType = NDIlib_frame_format_type_progressive;
    int64_t timestamp = 0;
    std::vector<uint8_t> data;

    size_t Stride() const { return size_t(width) * 4; }
    size_t Bytes() const { return Stride() * size_t(height); }

    // False (frame unchanged) for a size or stride beyond the limits.
    static bool SizeAllowed(int width, int height);
    bool CopyFrom(const NDIlib_video_frame_v2_t& in);
    // The lowest-bandwidth picture: every other column, and every other row of
    // each field, so even and odd rows keep their field.
    void MakeProxyOf(const NdiFrame& full);
    // Lends the data to a captured-frame record.
    void FillOut(NDIlib_video_frame_v2_t* out);
};
