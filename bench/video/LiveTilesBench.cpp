// Four tiles showing four simulated 1920x1080 cameras at 60 frames a second
// (separate camvideo processes, over the network runtime on loopback), in a
// real window. Reported beside the goal: every source frame shown (60 a
// second per tile) with the GUI thread busy less than half the time.
//   shown_fps_min / shown_fps_mean   pictures painted per second per tile
//   received_fps_mean                frames the receive threads took per tile
//   gui_busy_pct                     GUI thread CPU time over wall time
//   gui_ms_per_shown_frame           GUI thread CPU time per painted picture
//   rss_mb, rss_growth_mb            resident memory running, and its growth
//                                    since before the tiles were made
//   buffers_mb                       what the four frame stores hold of it
// Needs a display (DISPLAY); the X server's own work is not counted.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Platform/Ndi/NetNdiBackend.h"
#include "SimulatedCamera.h"

namespace {

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Runs the toolkit's event loop for the time given.
void RunLoop(std::chrono::milliseconds time)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(int(time.count()));
    loop.Run();
}

// Runs the loop until done() holds, at most for the time given.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds time)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunLoop(std::chrono::milliseconds(50));
    }
    return true;
}

void BM_FourLiveTiles1080p60(benchmark::State& state)
{
    NdiConfig config;
    config.group = "bench-video-" + std::to_string(getpid());
    TestNdiConfigFile file(config);
    NdiSelectBackend(std::make_shared<NetNdiBackend>(config));
    NDIlib_initialize();
    std::vector<std::unique_ptr<SimulatedCamera>> cameras;
    for (int i = 0; i < 4; ++i)
    {
        cameras.push_back(std::make_unique<SimulatedCamera>(
            file, std::vector<std::string>{"--name", "BENCH " + std::to_string(i), "--size", "1920x1080", "--rate",
                                           "60"}));
        if (cameras.back()->Url().empty())
        {
            state.SkipWithError("a simulated camera did not start");
            return;
        }
    }
    const double rssBefore = ResidentMb();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1600, 900));
    auto* area = new MySimpleWindow(frame, "MySimplePanel");
    frame->Show();
    MyImagePanel* const* tiles = area->m_pGrid->m_pTiles;
    for (const auto& camera : cameras)
    {
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_IP;
        source.m_highBandwidth = true;
        source.m_address = source.m_url = wxString::FromUTF8(camera->Url());
        source.m_name = "BENCH";
        area->m_pGrid->AddCamera(source);
    }
    if (!RunUntil([&] { return std::all_of(tiles, tiles + 4, [](MyImagePanel* t) { return t->ShownFrameCount() > 30; }); },
                  std::chrono::seconds(30)))
    {
        state.SkipWithError("the tiles did not show pictures");
        frame->Destroy();
        return;
    }

    constexpr auto kMeasure = std::chrono::seconds(5);
    uint64_t shown[4], received[4];
    double busyMs = 0, wallMs = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 4; ++i)
        {
            shown[i] = tiles[i]->ShownFrameCount();
            received[i] = tiles[i]->Video()->FrameSequence();
        }
        const double cpu = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        RunLoop(kMeasure);
        wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        busyMs = ThreadCpuMs() - cpu;
        for (int i = 0; i < 4; ++i)
        {
            shown[i] = tiles[i]->ShownFrameCount() - shown[i];
            received[i] = tiles[i]->Video()->FrameSequence() - received[i];
        }
    }
    const double seconds = wallMs / 1e3;
    double minFps = 1e9, sumFps = 0, sumReceived = 0, allShown = 0;
    for (int i = 0; i < 4; ++i)
    {
        minFps = std::min(minFps, double(shown[i]) / seconds);
        sumFps += double(shown[i]) / seconds;
        sumReceived += double(received[i]) / seconds;
        allShown += double(shown[i]);
    }
    double buffers = 0;
    for (int i = 0; i < 4; ++i)
    {
        MyTileVideo* video = tiles[i]->Video();
        wxCriticalSectionLocker hold(video->FrameLock());
        buffers += double(video->Frames().FrameBytes()) * 2 / (1024.0 * 1024.0);
    }
    state.counters["shown_fps_min"] = minFps;
    state.counters["shown_fps_mean"] = sumFps / 4;
    state.counters["received_fps_mean"] = sumReceived / 4;
    state.counters["goal_fps"] = 60;
    state.counters["gui_busy_pct"] = 100.0 * busyMs / wallMs;
    state.counters["goal_busy_pct_below"] = 50;
    state.counters["gui_ms_per_shown_frame"] = allShown > 0 ? busyMs / allShown : 0;
    state.counters["rss_mb"] = ResidentMb();
    state.counters["rss_growth_mb"] = ResidentMb() - rssBefore;
    state.counters["buffers_mb"] = buffers;

    frame->Destroy();
    RunLoop(std::chrono::milliseconds(100));
    cameras.clear();
    NDIlib_destroy();
    NdiSelectBackend(nullptr);
}
BENCHMARK(BM_FourLiveTiles1080p60)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
    {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
