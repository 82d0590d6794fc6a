// Live video in the whole program beside the least a program can do.
//
// Four simulated 1920x1080 cameras at 60 frames a second (camvideo processes)
// are found by the program's own discovery and ticked in its camera list; the
// real main window (lists, log, bars, discovery running) shows them. Then a
// minimal reference viewer shows the same sources on the same runtime, at the
// same picture sizes, in the same run. Only frames that reached the X screen
// count: their frame counters are read back from the server after each damage.
//
// Printed for the program and the viewer, and their ratio:
//   weakest tile frames shown a second, and in % of the frames its source sent
//   GUI thread CPU time, in % of one core
// first with four tiles, then with the enlarged view of one source; and the
// program's resident memory with four live tiles against none.
//
// Needs DISPLAY (an Xvfb of its own is best) and root: it runs in a network
// namespace of its own (gone with the process), so the program's VISCA port
// and the discovery stay off the machine's network.
#include <fcntl.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/MyApp.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Video/MyFullImagePanel.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "ReferenceViewer.h"
#include "ScreenFrameCounter.h"
#include "support/ndi/SimulatedCamera.h"
#include "WholeProgram.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

namespace {

using namespace wholeprogram;
using Clock = std::chrono::steady_clock;
constexpr int kSources = 4;
constexpr auto kMeasure = std::chrono::seconds(10);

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

unsigned long XidOf(wxWindow* toplevel)
{
    return GDK_WINDOW_XID(gtk_widget_get_window(toplevel->GetHandle()));
}

// A picture rectangle of a window, in the coordinates of its top-level window.
ScreenRect InTopLevel(wxWindow* window, wxWindow* toplevel, const TileRect& picture)
{
    const wxPoint at = window->GetScreenPosition() - toplevel->GetScreenPosition();
    return ScreenRect{at.x + picture.x, at.y + picture.y, picture.width, picture.height};
}

struct Figures
{
    double shownPerSecond = 0; // weakest picture
    double shownPercent = 0;
    double sentPerSecond = 0;
    double guiPercent = 0;
    bool valid = false;
};

// Counts over kMeasure what reaches the screen in the pictures given.
Figures Measure(ScreenFrameCounter& counter, const std::vector<ScreenRect>& pictures)
{
    counter.Watch(pictures);
    RunLoop(std::chrono::milliseconds(500));
    counter.Watch(pictures);
    const double cpu = ThreadCpuMs();
    const auto start = Clock::now();
    RunLoop(kMeasure);
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double busyMs = ThreadCpuMs() - cpu;
    const std::vector<ScreenFrameCounter::Count> counts = counter.Counts();
    Figures f;
    f.guiPercent = 100.0 * busyMs / wallMs;
    f.shownPerSecond = 1e9;
    f.shownPercent = 1e9;
    f.valid = !counts.empty();
    for (const ScreenFrameCounter::Count& c : counts)
    {
        if (!c.any)
        {
            f.valid = false;
            continue;
        }
        const double shown = double(c.shown) / (wallMs / 1e3);
        if (shown < f.shownPerSecond)
        {
            f.shownPerSecond = shown;
            f.sentPerSecond = double(c.Sent()) / (wallMs / 1e3);
        }
        f.shownPercent = std::min(f.shownPercent, 100.0 * double(c.shown) / double(c.Sent()));
    }
    if (!f.valid)
        f.shownPerSecond = f.shownPercent = 0;
    return f;
}

void Row(const char* what, double program, double viewer, const char* goal)
{
    std::printf("  %-34s %9.1f %9.1f %9.2f   %s\n", what, program, viewer, viewer > 0 ? program / viewer : 0.0, goal);
}

void Print(const char* title, const Figures& program, const Figures& viewer)
{
    std::printf("%s%s\n", title, program.valid && viewer.valid ? "" : "  (some picture never read: figures invalid)");
    std::printf("  %-34s %9s %9s %9s   %s\n", "", "program", "viewer", "ratio", "goal (program)");
    Row("weakest tile, frames shown/s", program.shownPerSecond, viewer.shownPerSecond, "");
    Row("weakest tile, % of frames sent", program.shownPercent, viewer.shownPercent, ">= 98");
    Row("  (its source sent frames/s)", program.sentPerSecond, viewer.sentPerSecond, "");
    Row("GUI thread, % of one core", program.guiPercent, viewer.guiPercent, "< 30");
}

std::vector<std::unique_ptr<SimulatedCamera>>* g_cameras = nullptr;

int Fail(const char* why)
{
    std::fprintf(stderr, "video bench: %s\n", why);
    std::fflush(stdout);
    if (g_cameras)
        g_cameras->clear();
    std::_Exit(1);
}

int RunBench()
{
    std::printf("load average at start: %s\n", Load().c_str());
    NdiConfig config;
    config.group = "bench-video-" + std::to_string(getpid());
    TestNdiConfigFile file(config);
    setenv("VELDRAN_NDI_CONFIG", file.Path().c_str(), 1);
    std::vector<std::unique_ptr<SimulatedCamera>> cameras;
    g_cameras = &cameras;
    std::vector<std::string> urls;
    for (int i = 0; i < kSources; ++i)
    {
        cameras.push_back(std::make_unique<SimulatedCamera>(
            file, std::vector<std::string>{"--name", "BENCH" + std::to_string(i), "--size", "1920x1080", "--rate",
                                           "60"}));
        if (cameras.back()->Url().empty())
            return Fail("a simulated camera did not start");
        urls.push_back(cameras.back()->Url());
    }

    if (!wxTheApp->CallOnInit())
        return Fail("the program did not start");
    auto* app = static_cast<MyApp*>(wxTheApp);
    MyLayout2* frame = app->GetFrame();
    frame->Move(0, 0);
    MySimpleWindow* area = frame->GetSimpleWindow();
    MyImagePanel* const* tiles = area->m_pGrid->m_pTiles;

    // Discovery lists the four; the camera control comes with the area's first tick.
    if (!RunUntil([&] { return frame->Sources().Count() >= kSources && area->Control(); },
                  std::chrono::seconds(30)))
        return Fail("discovery did not list the four sources");
    RunLoop(std::chrono::milliseconds(1000));
    const double rssNone = ResidentMb();

    for (long row = 0; row < frame->Sources().Count(); ++row)
        frame->GetCameraList()->CheckItem(row, true);
    if (!RunUntil(
            [&] {
                return std::all_of(tiles, tiles + kSources,
                                   [](MyImagePanel* t) { return t->IsNetworkSource() && t->Video()->FrameSequence() > 60; });
            },
            std::chrono::seconds(60)))
        return Fail("the tiles did not show pictures");
    RunLoop(std::chrono::milliseconds(2000));

    ScreenFrameCounter programScreen;
    if (!programScreen.Start(XidOf(frame)))
        return Fail("no XDamage on this display");
    std::vector<ScreenRect> pictures;
    std::vector<std::string> shownUrls;
    for (int i = 0; i < kSources; ++i)
    {
        pictures.push_back(InTopLevel(tiles[i], frame, tiles[i]->m_overlay.m_layout.m_videoRect));
        shownUrls.push_back(std::string(tiles[i]->m_source.m_url.utf8_str()));
    }
    const Figures programGrid = Measure(programScreen, pictures);
    const double rssFour = ResidentMb();

    MyImagePanel* enlarged = tiles[0];
    // The simulated cameras answer no VISCA, so the frame would not select
    // them: the view is opened on the video area itself.
    area->ToggleFullView(enlarged->m_source.m_address);
    if (!RunUntil([&] { return enlarged->m_pFullView && enlarged->m_pFullView->ShownFrameCount() > 30; },
                  std::chrono::seconds(20)))
    {
        std::fprintf(stderr, "layout mode %d, view %p, shown %llu\n", frame->GetLayoutMode(),
                     static_cast<void*>(enlarged->m_pFullView),
                     enlarged->m_pFullView ? (unsigned long long)enlarged->m_pFullView->ShownFrameCount() : 0ull);
        return Fail("the enlarged view did not show pictures");
    }
    RunLoop(std::chrono::milliseconds(1000));
    MyFullImagePanel* view = enlarged->m_pFullView;
    const ScreenRect fullPicture = InTopLevel(view, frame, view->m_overlay.m_layout.m_videoRect);
    const Figures programFull = Measure(programScreen, {fullPicture});
    programScreen.Stop();

    // The program lets go of its sources and steps aside for the viewer.
    area->ToggleFullView(enlarged->m_source.m_address);
    for (long row = 0; row < frame->Sources().Count(); ++row)
        frame->GetCameraList()->CheckItem(row, false);
    RunLoop(std::chrono::milliseconds(500));
    frame->Hide();

    auto viewerLeg = [&](const std::vector<ScreenRect>& at, const std::vector<std::string>& sources) {
        std::vector<wxRect> rects;
        int right = 0, bottom = 0;
        for (const ScreenRect& r : at)
        {
            rects.emplace_back(r.x, r.y, r.width, r.height);
            right = std::max(right, r.x + r.width);
            bottom = std::max(bottom, r.y + r.height);
        }
        auto* viewer = new ReferenceViewer(wxPoint(0, 0), wxSize(right + 4, bottom + 4), rects, sources);
        viewer->Show();
        Figures f;
        if (!RunUntil([&] { return std::all_of(viewer->m_tiles.begin(), viewer->m_tiles.end(),
                                               [](ReferenceTile* t) { return t->Received() > 60; }); },
                      std::chrono::seconds(20)))
            Fail("the viewer did not receive pictures");
        RunLoop(std::chrono::milliseconds(1000));
        ScreenFrameCounter screen;
        if (!screen.Start(XidOf(viewer)))
            Fail("no XDamage on this display");
        std::vector<uint64_t> received, painted;
        for (ReferenceTile* t : viewer->m_tiles)
        {
            received.push_back(t->Received());
            painted.push_back(t->Painted());
        }
        f = Measure(screen, at);
        screen.Stop();
        for (size_t i = 0; i < viewer->m_tiles.size(); ++i)
            std::fprintf(stderr, "viewer tile %zu: frames received %llu, painted %llu\n", i,
                         (unsigned long long)(viewer->m_tiles[i]->Received() - received[i]),
                         (unsigned long long)(viewer->m_tiles[i]->Painted() - painted[i]));
        viewer->Destroy();
        RunLoop(std::chrono::milliseconds(300));
        return f;
    };
    const Figures viewerGrid = viewerLeg(pictures, shownUrls);
    const Figures viewerFull = viewerLeg({fullPicture}, {shownUrls[0]});

    std::printf("four 1920x1080 60 fps sources, %d s each leg; pictures drawn at %dx%d (tiles), %dx%d (enlarged)\n",
                int(kMeasure.count()), pictures[0].width, pictures[0].height, fullPicture.width, fullPicture.height);
    Print("four tiles", programGrid, viewerGrid);
    Print("enlarged view of one source (the other three tiles live behind it)", programFull, viewerFull);
    std::printf("resident memory: no tiles %.1f MB, four live tiles %.1f MB, growth %.1f MB (goal: within 60)\n",
                rssNone, rssFour, rssFour - rssNone);
    std::printf("load average at end: %s\n", Load().c_str());
    std::fflush(stdout);

    frame->Show();
    frame->Close(true);
    RunLoop(std::chrono::milliseconds(300));
    wxTheApp->OnExit();
    g_cameras = nullptr;
    cameras.clear();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!OwnNetwork())
    {
        std::fprintf(stderr, "video bench: needs root for a network namespace of its own\n");
        return 2;
    }
    setenv("GDK_BACKEND", "x11", 1);
    wxSetAssertHandler(nullptr);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
    {
        std::fprintf(stderr, "video bench: cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    (void)argc;
    const int rc = RunBench();
    std::_Exit(rc);
}
