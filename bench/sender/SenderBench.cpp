// Latency of one exchange through the command sender (an inquiry answered by
// one datagram) against a bare UDP round trip of the same inquiry to the same
// simulator, measured in one run. Each reports the median and the 99th
// percentile of its single round trips in microseconds. "logged" runs with a
// log target registered, as in the program, where every log line costs 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/init.h>

#include "CamsimProcess.h"
#include "Camera/CameraControl.h"
#include "Common/CameraTypes.h"
#include "Common/Log.h"
#include "UdpTestPeer.h"

using namespace veldran::test;
using Clock = std::chrono::steady_clock;

namespace
{
class DiscardingLog : public LogTarget
{
public:
    void QueueLogText(const wxString&) override {}
};

std::unique_ptr<CamsimProcess> StartCamera(const CamsimConfig& config)
{
    std::string error;
    auto cam = CamsimProcess::Start(config, &error);
    if (!cam)
        fprintf(stderr, "camsim: %s\n", error.c_str());
    return cam;
}

void Report(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

double MicrosSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void BM_BareUdpRoundTrip(benchmark::State& state)
{
    auto cam = StartCamera(CamsimConfig{});
    if (!cam)
    {
        state.SkipWithError("no simulator");
        return;
    }
    UdpTestPeer peer;
    const ByteVector inquiry = HexBytes("01 10 00 05 00 00 00 00 81 09 00 02 ff");
    std::vector<double> micros;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        peer.SendTo(cam->UdpPort(), inquiry);
        Datagram reply;
        if (!peer.Receive(&reply, 2000))
        {
            state.SkipWithError("no reply");
            break;
        }
        micros.push_back(MicrosSince(start));
    }
    Report(state, micros);
}

void BM_SenderExchange(benchmark::State& state)
{
    CamsimConfig config;
    config.replyToSource = false;
    auto cam = StartCamera(config);
    if (!cam)
    {
        state.SkipWithError("no simulator");
        return;
    }
    DiscardingLog sink;
    if (state.range(0))
        SetLogTarget(&sink);
    CameraControl control(0, static_cast<unsigned short>(cam->UdpPort()));
    cam->MustControl("set reply-port " + std::to_string(control.ListeningPort()));
    MyVISCAoverIP transport;
    transport.m_type = CAMERA_TYPE_IP;
    std::vector<double> micros;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        if (control.SendCommand(&transport, VISCA_INQ_VERSION, "127.0.0.1:52381", VISCA_UDP_PORT) <= 0)
        {
            state.SkipWithError("exchange failed");
            break;
        }
        micros.push_back(MicrosSince(start));
    }
    SetLogTarget(nullptr);
    Report(state, micros);
}

BENCHMARK(BM_BareUdpRoundTrip)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SenderExchange)->ArgName("logged")->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    // The sender's waits run the event loop, as in the program.
    wxConsoleEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEventLoopBase::SetActive(nullptr);
    return 0;
}
