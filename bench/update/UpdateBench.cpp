// Firmware transfers measured beside a standard peer in the same run.
//
//   YmodemDataPhase: our sender and `sb --ymodem -k` send the same file into
//   `rb --ymodem` over a line paced to 115200 baud (11,520 bytes/s). Blocks of
//   1,029 bytes carry 1,024 data bytes, so 11,464 bytes/s is the limit.
//   Measured at the line: first byte of block 1 to the first EOT, and the
//   turnaround between blocks (mean and worst), where a sender that misses
//   the ACK loses time.
//
//   TftpPut: our sender and `tftp -m binary -c put` write the same 5 MB file
//   into in.tftpd on loopback. Ours waits 5 s before its first packet and 1 ms
//   after every block, as the loader wants; both are reported apart. The
//   bound is blocks x (round trip + 1 ms), the round trip being the client's
//   time per block (it does not pause); ours/bound is the goal's figure.
//
//   HttpUpload: bytes per second of the chunk-wise upload of a 5 MB file into
//   a recording server on loopback (with its 300 ms and 2 ms pauses).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/socket.h>

#include "Update/MyUpdateTFTP.h"
#include "Update/MyUpdateWebClient.h"
#include "Update/MyUpdateYmodem.h"
#include "support/ChildProcess.h"
#include "support/update/HttpRecorder.h"
#include "support/update/PacedRelay.h"
#include "support/update/RecordingUpdateLog.h"
#include "support/update/TestFiles.h"
#include "support/update/TftpdServer.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kLineBytesPerSecond = 11520;
constexpr double kDataLimit = kLineBytesPerSecond * 1024 / 1029;
constexpr int kCom = 9;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Real waits, with the time spent in each length of sleep added up.
class SummingClock : public UpdateClock
{
public:
    void Sleep(int milliseconds) override
    {
        const auto start = Clock::now();
        UpdateClock::Sleep(milliseconds);
        (milliseconds >= 1000 ? longWaits : pauses) += Clock::now() - start;
    }
    void SleepUntil(Clock::time_point deadline) override
    {
        const auto start = Clock::now();
        UpdateClock::SleepUntil(deadline);
        pauses += Clock::now() - start;
    }
    Clock::duration longWaits{};
    Clock::duration pauses{};
};

// The data phase as delivered to side B: seconds from the first byte of data
// block 1 to the EOT after blocks data blocks of 1,029 bytes (0 when not
// found), and the turnaround between blocks (last byte of one to the first of
// the next: the receiver's ACK and the sender's answer to it), mean and worst.
struct DataPhaseTimes
{
    double seconds = 0;
    double meanGapMs = 0;
    double worstGapMs = 0;
};

DataPhaseTimes DataPhase(const std::vector<PacedRelay::Delivery>& d, size_t blocks)
{
    DataPhaseTimes t;
    for (size_t i = 0; i + 2 < d.size(); ++i)
        if (d[i].byte == 0x02 && d[i + 1].byte == 0x01 && d[i + 2].byte == 0xFE)
        {
            const size_t eot = i + blocks * 1029;
            if (eot >= d.size() || d[eot].byte != 0x04)
                return t;
            t.seconds = Seconds(d[eot].at - d[i].at);
            double sum = 0;
            for (size_t b = 1; b < blocks; ++b)
            {
                const double gap = 1e3 * Seconds(d[i + b * 1029].at - d[i + b * 1029 - 1].at);
                sum += gap;
                t.worstGapMs = std::max(t.worstGapMs, gap);
            }
            t.meanGapMs = sum / double(blocks - 1);
            return t;
        }
    return t;
}

bool StartRb(ChildProcess& rb, const PacedRelay& line, const std::string& folder)
{
    const int fd = open(line.SideB().c_str(), O_RDWR | O_NOCTTY);
    const bool started = fd >= 0 && rb.Start({"rb", "--ymodem", "-U", "-q", "-y"}, folder, fd, fd);
    if (fd >= 0)
        close(fd);
    return started;
}

DataPhaseTimes OursIntoRb(const std::string& path, size_t blocks)
{
    PacedRelay line(kCom, kLineBytesPerSecond, std::chrono::microseconds(87));
    TempDir received;
    RecordingUpdateLog log;
    std::thread sending([&] {
        MyUpdateYmodem sender(&log);
        sender.Send(path, kCom, "COM9:paced");
    });
    while (line.DeliveredToB().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ChildProcess rb;
    StartRb(rb, line, received.Path());
    sending.join();
    line.HangUpB();
    rb.Wait(10000);
    return DataPhase(line.DeliveredToB(), blocks);
}

DataPhaseTimes SbIntoRb(const std::string& path, size_t blocks)
{
    PacedRelay line(kCom, kLineBytesPerSecond, std::chrono::microseconds(87));
    TempDir received;
    ChildProcess rb;
    StartRb(rb, line, received.Path());
    const int fd = open(line.SideA().c_str(), O_RDWR | O_NOCTTY);
    ChildProcess sb;
    sb.Start({"sb", "--ymodem", "-k", "-q", path}, "", fd, fd);
    close(fd);
    // sb may wait for an answer after rb has gone: the leg ends with rb.
    const auto limit = Clock::now() + std::chrono::seconds(120);
    while (sb.Running() && rb.Running() && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    rb.Wait(10000);
    sb.Kill();
    return DataPhase(line.DeliveredToB(), blocks);
}

void YmodemDataPhase(benchmark::State& state)
{
    const size_t blocks = 100;
    TempDir dir;
    const std::string path = dir.File("fw.bin");
    WriteBytes(path, PatternBytes(blocks * 1024));
    DataPhaseTimes oursTimes, sbTimes;
    for (auto _ : state)
    {
        oursTimes = OursIntoRb(path, blocks);
        sbTimes = SbIntoRb(path, blocks);
        state.SetIterationTime(oursTimes.seconds);
    }
    const double ours = oursTimes.seconds, sb = sbTimes.seconds;
    const double bytes = blocks * 1024.0;
    state.counters["ours_B/s"] = ours > 0 ? bytes / ours : 0;
    state.counters["sb_B/s"] = sb > 0 ? bytes / sb : 0;
    state.counters["ours_%limit"] = ours > 0 ? 100 * bytes / ours / kDataLimit : 0;
    state.counters["sb_%limit"] = sb > 0 ? 100 * bytes / sb / kDataLimit : 0;
    state.counters["ours/sb_speed"] = ours > 0 && sb > 0 ? sb / ours : 0;
    state.counters["ours_gap_mean_ms"] = oursTimes.meanGapMs;
    state.counters["sb_gap_mean_ms"] = sbTimes.meanGapMs;
    state.counters["ours_gap_worst_ms"] = oursTimes.worstGapMs;
    state.counters["sb_gap_worst_ms"] = sbTimes.worstGapMs;
}

void TftpPut(benchmark::State& state)
{
    TempDir dir;
    const std::string path = dir.File("fw.bin");
    const size_t size = 5 * 1024 * 1024;
    WriteBytes(path, PatternBytes(size));
    double ours = 0, client = 0, pauses = 0;
    for (auto _ : state)
    {
        TftpdServer ourServer;
        SummingClock clock;
        RecordingUpdateLog log;
        MyUpdateTFTP sender(&log, clock);
        const auto start = Clock::now();
        sender.Send(path, "127.0.0.1", ourServer.Port());
        ours = Seconds(Clock::now() - start - clock.longWaits);
        pauses = Seconds(clock.pauses);

        TftpdServer theirServer;
        ChildProcess tftp;
        const auto started = Clock::now();
        tftp.Start({"tftp", "127.0.0.1", std::to_string(theirServer.Port()), "-m", "binary", "-c", "put",
                    path, "fw.bin"});
        tftp.Wait(120000);
        client = Seconds(Clock::now() - started);
        state.SetIterationTime(ours);
    }
    state.counters["ours_s"] = ours;
    state.counters["ours_pauses_s"] = pauses;
    state.counters["ours_without_pauses_s"] = ours - pauses;
    state.counters["tftp_s"] = client;
    state.counters["ours/tftp_time"] = client > 0 ? ours / client : 0;
    // 512-byte blocks, and the empty one that ends a file of whole blocks.
    const double blocks = double(size / 512 + 1);
    const double bound = blocks * (client / blocks + 0.001);
    state.counters["pauses_per_block_ms"] = 1000 * pauses / (blocks - 1);
    state.counters["bound_s"] = bound;
    state.counters["ours/bound"] = ours / bound;
    state.counters["5s_wait_excluded"] = 5;
}

void HttpUpload(benchmark::State& state)
{
    TempDir dir;
    const std::string path = dir.File("fw.bin");
    const size_t size = 5 * 1024 * 1024;
    WriteBytes(path, PatternBytes(size));
    double seconds = 0, pauses = 0;
    for (auto _ : state)
    {
        const size_t lastChunk = (size - (MyUpdateWebClient::kChunkSize - 108)) % MyUpdateWebClient::kChunkSize + 4;
        HttpRecorder server([&](size_t, const std::string& received) {
            return received.size() == lastChunk ? HttpRecorder::Action{HttpRecorder::Reply::Close, ""}
                                                 : HttpRecorder::Action{};
        });
        SummingClock clock;
        MyUpdateWebClient client(clock);
        const auto start = Clock::now();
        client.UploadFile("127.0.0.1", path, server.Port());
        seconds = Seconds(Clock::now() - start);
        pauses = Seconds(clock.pauses + clock.longWaits);
        state.SetIterationTime(seconds);
    }
    state.counters["B/s"] = size / seconds;
    state.counters["pauses_s"] = pauses;
    state.counters["B/s_without_pauses"] = size / (seconds - pauses);
}
}

BENCHMARK(YmodemDataPhase)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(TftpPut)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(HttpUpload)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    wxSocketBase::Initialize();
    // As in the program, an event loop is active while a transfer runs.
    wxConsoleEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxSocketBase::Shutdown();
    return 0;
}
