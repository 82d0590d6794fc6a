/*
 * Builds pairs of NDI back ends and frames with computable pixels, and waits for network effects
 * by polling against a steady-clock deadline. PumpUntilReceived joins these: it makes one frame
 * and resends it from WaitUntil until its timestamp shows up at the receiver.
 */
#include "support/ndi/NdiTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "Platform/Ndi/Fake/FakeNdiBackend.h"
#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NetNdiBackend.h"

namespace ndi_test {

std::string UniqueGroup(const std::string& prefix)
{
    // The process id separates test executables running in parallel, the counter separates calls
    // within one.
    static std::atomic<int> counter{0};
    return prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

BackendPair MakeBackends(const std::string& kind)
{
    if (kind == "fake")
    {
        // The fakes see each other only through this shared network object; the net back ends meet
        // through the group name instead. Any kind other than "fake" gets the net pair.
        auto network = std::make_shared<FakeNdiNetwork>();
        return {std::make_shared<FakeNdiBackend>(network), std::make_shared<FakeNdiBackend>(network)};
    }
    NdiConfig config;
    config.group = UniqueGroup("test");
    return {std::make_shared<NetNdiBackend>(config), std::make_shared<NetNdiBackend>(config)};
}

uint32_t PixelOf(int x, int y, int64_t n)
{
    // PixelOf(300, 2, 5) gives 0xFF05022C, as 300 & 255 is 44, or 0x2C.
    return uint32_t(x & 255) | uint32_t(y & 255) << 8 | uint32_t(n & 255) << 16 | 0xFF000000u;
}

TestFrame MakeFrame(int width, int height, int64_t n, int stride)
{
    TestFrame t;
    if (stride == 0)
        stride = width * 4;
    // Padding keeps this filler: width 4 with stride 20 leaves four 0xEE bytes after each 16 bytes
    // of pixels, so a reader that ignores the stride gets visibly wrong values.
    t.bytes.assign(size_t(stride) * size_t(height), 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t p = PixelOf(x, y, n);
            std::memcpy(t.bytes.data() + size_t(y) * size_t(stride) + size_t(x) * 4, &p, 4);
        }
    t.frame.xres = width;
    t.frame.yres = height;
    t.frame.timestamp = n;
    // Points into t.bytes. Moving a TestFrame keeps that buffer, but a copy's p_data would still
    // refer to the original's bytes.
    t.frame.p_data = t.bytes.data();
    t.frame.line_stride_in_bytes = stride;
    return t;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done())
    {
        // Checked after done, so the condition is tried at least once even with a zero timeout.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> WaitForSource(NDIlib_find_instance_t finder, const std::string& name,
                                                               std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true)
    {
        uint32_t count = 0;
        const NDIlib_source_t* sources = NDIlib_find_get_current_sources(finder, &count);
        std::vector<std::pair<std::string, std::string>> list;
        bool found = false;
        for (uint32_t i = 0; i < count; ++i)
        {
            // Copied into strings, so the result does not depend on the finder's own array.
            list.emplace_back(sources[i].p_ndi_name, sources[i].p_url_address);
            found = found || list.back().first == name;
        }
        if (found)
            return list;
        // The cast drops fractions, so less than a millisecond left counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {};
        NDIlib_find_wait_for_sources(finder, uint32_t(left.count()));
    }
}

bool PumpUntilReceived(NdiSender& sender, NdiReceiver& receiver, int width, int height, int64_t n,
                       std::chrono::milliseconds timeout)
{
    const TestFrame t = MakeFrame(width, height, n);
    return WaitUntil(
        [&] {
            // Sent again on each poll, since a frame sent before the two are connected may be
            // lost. Use an n the receiver does not already hold, or the check passes on the older
            // frame.
            sender.SendVideo(t.frame);
            return receiver.Frames().NewestTimestamp() == n;
        },
        timeout);
}

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

} // namespace ndi_test
