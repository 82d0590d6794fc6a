#pragma once
// Shared pieces of the runtime's tests: back-end pairs, frames whose every
// pixel is known, and waits with deadlines.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ndi/NdiBackend.h"

namespace ndi_test {

using namespace std::chrono_literals;

// A runtime and a second one standing for another process, on the same
// fake network or on loopback in a group no other test uses.
struct BackendPair
{
    std::shared_ptr<NdiBackend> local;
    std::shared_ptr<NdiBackend> peer;
};
BackendPair MakeBackends(const std::string& kind);
std::string UniqueGroup(const std::string& prefix);

// Pixel (x, y) of frame n: R = x, G = y, B = n (each mod 256), X = 255;
// rows padded to stride bytes (0: packed).
struct TestFrame
{
    std::vector<uint8_t> bytes;
    NDIlib_video_frame_v2_t frame;
};
TestFrame MakeFrame(int width, int height, int64_t n, int stride = 0);
uint32_t PixelOf(int x, int y, int64_t n); // R | G << 8 | B << 16 | X << 24

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// The sources the finder shows once one named so appears (empty on time-out).
std::vector<std::pair<std::string, std::string>> WaitForSource(NDIlib_find_instance_t finder, const std::string& name,
                                                               std::chrono::milliseconds timeout);
// Keeps sending frame n until the receiver has one with timestamp n.
bool PumpUntilReceived(NdiSender& sender, NdiReceiver& receiver, int width, int height, int64_t n,
                       std::chrono::milliseconds timeout);

double Milliseconds(std::chrono::steady_clock::time_point since);

} // namespace ndi_test
