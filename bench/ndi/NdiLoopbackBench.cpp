// Throughput of the runtime alone: 1920x1080 RGBX from a sender to a receiver
// over loopback, beside a plain TCP copy of the same bytes in the same run.
// frames_per_s is what the receiver gets; cpu_ms_per_frame is the whole
// process's CPU time (both ends, user and system) per received frame.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NetNdiBackend.h"

namespace {

// Two benchmarks share one shape: a producer thread sends frames while the timed loop receives
// them, so an iteration ends when one whole frame has arrived. In the runtime benchmark the loop
// hands each frame's timestamp back to the producer, which paces itself by it; in the TCP one the
// blocking socket does the pacing. Both read the CPU clock right before the loop and pass it to
// the shared report, which keeps set-up out of the figure. Each producer uses locals of its
// benchmark, so it is stopped and joined before they go.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are separate fields: 1 s and 500,000 us give 1000 + 500 = 1500 ms.
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void Report(benchmark::State& state, double cpuBefore, size_t frameBytes)
{
    const double frames = double(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] = (CpuMs() - cpuBefore) / frames;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frameBytes));
}

// The publisher keeps two frames ahead of the receiver, so no frame is made
// only to be dropped.
void BM_NdiRuntimeLoopback(benchmark::State& state)
{
    // The argument picks the stream: 1 asks for the highest bandwidth, 0 for the lowest.
    const auto bandwidth = state.range(0) ? NDIlib_recv_bandwidth_highest : NDIlib_recv_bandwidth_lowest;
    NdiConfig config;
    // The process id keeps benches running at the same time in separate groups.
    config.group = "bench-" + std::to_string(getpid());
    NetNdiBackend backend(config);
    NdiSenderSettings settings;
    settings.name = "BENCH";
    std::unique_ptr<NdiSender> sender = backend.CreateSender(settings);
    std::unique_ptr<NdiReceiver> receiver = backend.CreateReceiver(bandwidth);
    if (!sender || !receiver)
    {
        state.SkipWithError("no sender or receiver");
        return;
    }
    receiver->Connect("BENCH", sender->Url());

    std::vector<uint8_t> pixels(kFrameBytes, 0x80);
    std::mutex lock;
    std::condition_variable consumedChanged;
    int64_t consumed = 0;
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
        NDIlib_video_frame_v2_t frame;
        frame.xres = kWidth;
        frame.yres = kHeight;
        frame.p_data = pixels.data();
        frame.line_stride_in_bytes = kWidth * 4;
        // Numbering starts at 1 because consumed starts at 0. With consumed at 5, frames 6 and 7
        // go out at once and 8 waits for 6 to be taken, or for the 20 ms timeout.
        for (int64_t n = 1; !stop; ++n)
        {
            {
                std::unique_lock<std::mutex> hold(lock);
                // Before the connection is up, frames go nowhere: keep offering.
                consumedChanged.wait_for(hold, std::chrono::milliseconds(20),
                                         [&] { return stop || n - consumed <= 2; });
            }
            // The number travels with the frame and comes back as consumed, so a skipped frame
            // does not narrow the window as a plain count would.
            frame.timestamp = n;
            sender->SendVideo(frame);
        }
    });

    NDIlib_video_frame_v2_t got;
    // Waits out the connection set-up; the first frame to arrive is released uncounted.
    while (!receiver->Frames().Capture(&got, 100))
    {
    }
    receiver->Frames().Release(&got);

    const double cpuBefore = CpuMs();
    for (auto _ : state)
    {
        if (!receiver->Frames().Capture(&got, 2000))
        {
            state.SkipWithError("no frame within 2 s");
            break;
        }
        benchmark::DoNotOptimize(got.p_data[0]);
        receiver->Frames().Release(&got);
        {
            std::lock_guard<std::mutex> hold(lock);
            consumed = got.timestamp;
        }
        consumedChanged.notify_one();
    }
    // The lowest stream is counted at a quarter of the full size: 2,073,600 bytes instead of
    // 8,294,400.
    Report(state, cpuBefore, bandwidth == NDIlib_recv_bandwidth_highest ? kFrameBytes : kFrameBytes / 4);
    stop = true;
    consumedChanged.notify_one();
    publisher.join();
}
// Wall time is the base of the rates, since the loop's thread sleeps while others work.
BENCHMARK(BM_NdiRuntimeLoopback)->ArgName("highest")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

bool WriteAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0)
    {
        // A send may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE that would end the process.
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool ReadAll(int fd, uint8_t* p, size_t n)
{
    while (n > 0)
    {
        const ssize_t r = ::recv(fd, p, n, 0);
        // Zero means the peer has closed, so a frame cut short counts as a failure.
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

// The floor: the same bytes through one loopback TCP connection, no framing.
void BM_PlainTcpCopy(benchmark::State& state)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one; getsockname then writes it back here for
    // connect.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // The connection completes in the listen backlog, which lets one thread connect first and
    // accept afterwards.
    const int server = ::accept(listener, nullptr, nullptr);

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        std::vector<uint8_t> frame(kFrameBytes, 0x80);
        while (!stop && WriteAll(server, frame.data(), frame.size()))
        {
        }
    });
    std::vector<uint8_t> in(kFrameBytes);
    const double cpuBefore = CpuMs();
    for (auto _ : state)
    {
        if (!ReadAll(client, in.data(), in.size()))
        {
            state.SkipWithError("connection lost");
            break;
        }
        benchmark::DoNotOptimize(in[0]);
    }
    Report(state, cpuBefore, kFrameBytes);
    // The flag alone cannot wake a writer blocked in a full socket; the shutdowns make its send
    // fail.
    stop = true;
    ::shutdown(server, SHUT_RDWR);
    ::shutdown(client, SHUT_RDWR);
    // Joined before the descriptors are closed, so the writer never sends on a closed or reused
    // number.
    writer.join();
    ::close(server);
    ::close(client);
    ::close(listener);
}
BENCHMARK(BM_PlainTcpCopy)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
