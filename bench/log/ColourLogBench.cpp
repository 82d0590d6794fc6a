// One line appended to the main window's colour log once it holds as many
// lines as it keeps (the oldest then go), through the frame's own log handler,
// with the toolkit's drawing of it included.
//   ms_per_line   wall time of one appended line, handler and drawing
//   lines_kept    lines the log holds while measured
// Needs a display (DISPLAY).
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>

#include "Common/Events.h"
#include "Common/LogMessage.h"
#include "Common/LogRgb.h"
#include "Layout/Frame/MyColourLog.h"
#include "Layout/Frame/MyLayout2.h"

namespace {

void Log(MyLayout2& frame, int n)
{
    wxCommandEvent event(MYEVT_LOG, 0);
    event.SetString(wxString::Format("[0] TX: 01 00 00 06 00 00 00 %02x 81 01 04 00 02 ff line %d", n % 256, n));
    event.SetInt(static_cast<int>(LogKind::Sent));
    frame.ProcessWindowEvent(event);
}

void Drain(wxGUIEventLoop& loop)
{
    while (loop.Pending())
        loop.Dispatch();
}

// A free listening port and a camera port nothing listens on: no camera is asked.
MyLayout2* ShownFrame(wxGUIEventLoop& loop, wxEvtHandler& sink)
{
    auto* frame = new MyLayout2(nullptr, &sink, "frame", 0, 9);
    frame->Show();
    Drain(loop);
    return frame;
}

void BM_AppendOneLineToAFullColourLog(benchmark::State& state)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    wxEvtHandler sink;
    MyLayout2* frame = ShownFrame(loop, sink);
    int n = 0;
    while (n < kColourLogMaxLines + kColourLogMaxLines / 10)
        Log(*frame, n++);
    Drain(loop);
    double ms = 0;
    int lines = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        Log(*frame, n++);
        Drain(loop);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++lines;
    }
    state.counters["ms_per_line"] = ms / lines;
    state.counters["lines_kept"] = static_cast<double>(frame->GetLogControl()->Lines().Count());
    frame->Destroy();
    Drain(loop);
}
// Enough lines to pass through several removals of the oldest.
BENCHMARK(BM_AppendOneLineToAFullColourLog)->Iterations(3000)->Unit(benchmark::kMillisecond);

// One redraw of the colour log with a line of 100 000 characters in view,
// scrolled to its start and to its middle.
//   ms_per_paint   wall time of one full redraw of the log
void BM_PaintALongLineInView(benchmark::State& state)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    wxEvtHandler sink;
    MyLayout2* frame = ShownFrame(loop, sink);
    MyColourLog* log = frame->GetLogControl();
    for (int n = 0; n < 5; ++n)
        log->AppendText(wxString(n % 2 ? 'x' : 'W', 100000) + "\n", kLogPlainWhite);
    if (state.range(0) != 0)
    {
        wxScrollWinEvent middle(wxEVT_SCROLLWIN_THUMBTRACK, log->GetScrollRange(wxHORIZONTAL) / 2, wxHORIZONTAL);
        log->ProcessWindowEvent(middle);
    }
    Drain(loop);
    double ms = 0;
    int paints = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        log->Refresh();
        log->Update();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++paints;
    }
    state.counters["ms_per_paint"] = ms / paints;
    frame->Destroy();
    Drain(loop);
}
BENCHMARK(BM_PaintALongLineInView)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);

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
