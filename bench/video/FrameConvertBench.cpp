// The receive thread's per-frame work: a 1920x1080 RGBX frame copied and
// converted into the picture at the tile's drawn size, beside a plain memcpy
// of the same frame measured in the same run (the limit it is held against).
// ms_per_frame is the work, memcpy_ms the plain copy, times_memcpy their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Layout/Video/MyFrameStore.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

std::vector<uint8_t> Pattern()
{
    std::vector<uint8_t> frame(kFrameBytes);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint8_t(i * 7 + i / 7680);
    return frame;
}

// Milliseconds per memcpy of the frame, averaged over enough copies to be steady.
double MemcpyMs(const std::vector<uint8_t>& frame)
{
    std::vector<uint8_t> target(kFrameBytes);
    constexpr int kCopies = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i)
    {
        std::memcpy(target.data(), frame.data(), kFrameBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kCopies;
}

void Report(benchmark::State& state, double memcpyMs, std::chrono::steady_clock::duration spent)
{
    const double ms = std::chrono::duration<double, std::milli>(spent).count() / double(state.iterations());
    state.counters["ms_per_frame"] = ms;
    state.counters["memcpy_ms"] = memcpyMs;
    state.counters["times_memcpy"] = ms / memcpyMs;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}

// args: drawn width, height, high bandwidth (1) or the interleaved low-bandwidth copy (0)
void BM_WorkerConvertAndScale(benchmark::State& state)
{
    const std::vector<uint8_t> frame = Pattern();
    MyFrameStore store;
    store.Setup(kWidth, kHeight);
    store.SetPictureTarget(int(state.range(0)), int(state.range(1)));
    const bool high = state.range(2) != 0;
    const double memcpyMs = MemcpyMs(frame);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (high)
            store.CopyFullFrame(frame.data(), size_t(kWidth) * 4);
        else
            store.CopyFrame(frame.data(), size_t(kWidth) * 4, 0);
        benchmark::DoNotOptimize(store.Picture());
        benchmark::ClobberMemory();
    }
    Report(state, memcpyMs, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_WorkerConvertAndScale)
    ->Args({960, 540, 1})
    ->Args({1920, 1080, 1})
    ->Args({640, 360, 1})
    ->Args({960, 540, 0})
    ->ArgNames({"w", "h", "high"})
    ->Unit(benchmark::kMillisecond);

void BM_FrameMemcpy(benchmark::State& state)
{
    const std::vector<uint8_t> frame = Pattern();
    std::vector<uint8_t> target(kFrameBytes);
    for (auto _ : state)
    {
        std::memcpy(target.data(), frame.data(), kFrameBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
