// The receive thread's per-frame work: a 1920x1080 RGBX frame converted into
// the picture at the tile's drawn size, beside a plain memcpy of the same
// frame, the two taking turns within one run (each iteration times one of
// each), so both see the same machine. ms_per_frame is the work, memcpy_ms
// the plain copy, times_memcpy their ratio (goal: at most 1.0, whatever
// the drawn size).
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

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// args: drawn width, height, high bandwidth (1) or the interleaved low-bandwidth copy (0)
void BM_WorkerConvertAndScale(benchmark::State& state)
{
    const std::vector<uint8_t> frame = Pattern();
    std::vector<uint8_t> target(kFrameBytes);
    MyFrameStore store;
    store.Setup(kWidth, kHeight);
    store.SetPictureTarget(int(state.range(0)), int(state.range(1)));
    const bool high = state.range(2) != 0;
    Clock::duration work{}, copy{};
    for (auto _ : state)
    {
        const auto start = Clock::now();
        if (high)
            store.CopyFullFrame(frame.data(), size_t(kWidth) * 4);
        else
            store.CopyFrame(frame.data(), size_t(kWidth) * 4, 0);
        benchmark::DoNotOptimize(store.Picture());
        benchmark::ClobberMemory();
        const auto converted = Clock::now();
        std::memcpy(target.data(), frame.data(), kFrameBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        work += converted - start;
        copy += Clock::now() - converted;
    }
    const double n = double(state.iterations());
    state.counters["ms_per_frame"] = Ms(work) / n;
    state.counters["memcpy_ms"] = Ms(copy) / n;
    state.counters["times_memcpy"] = Ms(work) / Ms(copy);
}
BENCHMARK(BM_WorkerConvertAndScale)
    ->Args({960, 540, 1})
    ->Args({1920, 1080, 1})
    ->Args({640, 360, 1})
    ->Args({800, 450, 1})
    // The sizes the program's bench window draws at: tiles and enlarged view.
    ->Args({612, 344, 1})
    ->Args({1233, 693, 1})
    ->Args({960, 540, 0})
    ->ArgNames({"w", "h", "high"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
