// Start-up of the whole program beside the least a wxWidgets program does.
//
// The program and a minimal wxWidgets frame are started one after the other,
// interleaved, several times, on the same X display; each run counts from the
// fork to the MapNotify of the process's first top-level window (read off the
// root window, the process told by its _NET_WM_PID). Printed: every run, the
// medians and their ratio, the CPU time each used until then (less at the
// mercy of a loaded machine), the program's resident memory when its window
// is mapped and 3 s later, and the load average before and after.
//
// Then the first entry into advanced mode, each in a fresh program: the real
// application object, one simulated serial camera ticked and identified, the
// window left alone for a moment as an operator would, then the tool bar's
// button. Printed: the time until the handler has returned and until the
// event queue is drained after it, medians of several runs.
//
// Needs DISPLAY (an Xvfb of its own is best) and root: every program runs in a
// network namespace of its own, so its VISCA port and the discovery stay off
// the machine's network.
//
//   startup_bench [runs] [--program PATH]
//     runs: of each, default 9 (first entries: half as many, at least 3);
//     PATH: another build of the program to start instead of this build's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/bmpbuttn.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "App/MyApp.h"
#include "Camera/CameraControl.h"
#include "CamsimProcess.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Platform/Serial/SerialPort.h"
#include "WholeProgram.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

namespace {

using namespace wholeprogram;
using Clock = std::chrono::steady_clock;
constexpr int kSerialCom = 3;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double ResidentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// User and system time of the whole process so far.
double CpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i)
    {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    return double(user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// ---- start-up to a mapped window, seen from the X server ----

long WindowPid(Display* display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

struct Launch
{
    bool mapped = false;
    double mapMs = 0;
    double cpuAtMapMs = 0;
    double residentAtMapMb = 0;
    double residentLaterMb = 0;
};

void Drain(Display* display)
{
    while (XPending(display))
    {
        XEvent event;
        XNextEvent(display, &event);
    }
}

Launch StartAndWaitForMap(Display* display, const std::vector<std::string>& args, bool measureLater)
{
    Launch launch;
    XSync(display, False);
    Drain(display);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (!OwnNetwork())
            _exit(126);
        if (chdir(VELDRAN_PROGRAM_DIR) != 0)
            _exit(126);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = start + std::chrono::seconds(30);
    while (!launch.mapped && Clock::now() < deadline)
    {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (!XPending(display))
            poll(&fd, 1, 20);
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            if (WindowPid(display, event.xmap.window) != pid)
                continue;
            launch.mapMs = Ms(Clock::now() - start);
            launch.mapped = true;
            launch.cpuAtMapMs = CpuMs(pid);
            launch.residentAtMapMb = ResidentMb(pid);
            break;
        }
    }
    if (launch.mapped && measureLater)
    {
        usleep(3000 * 1000);
        launch.residentLaterMb = ResidentMb(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    Drain(display);
    return launch;
}

// ---- the first entry into advanced mode, inside one program ----

// Runs what the entry left queued (layout, paints, timers due) without waiting for more.
void DrainEvents()
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    loop.YieldFor(wxEVT_CATEGORY_ALL);
}

// One program: prints "entry <handler ms> <drained ms>" or a reason on stderr.
int FirstEntryOnce(char** argv)
{
    if (!OwnNetwork())
    {
        std::fprintf(stderr, "startup bench: needs root for a network namespace of its own\n");
        return 2;
    }
    if (chdir(VELDRAN_PROGRAM_DIR) != 0)
        return 2;
    setenv("GDK_BACKEND", "x11", 1);
    wxSetAssertHandler(nullptr);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
    {
        std::fprintf(stderr, "startup bench: cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    veldran::test::CamsimConfig config;
    config.udp = false;
    config.pty = true;
    std::string error;
    auto camera = veldran::test::CamsimProcess::Start(config, &error);
    if (!camera)
    {
        std::fprintf(stderr, "startup bench: no simulated camera: %s\n", error.c_str());
        return 2;
    }
    SerialPort::RegisterDevice(kSerialCom, camera->SerialPath());
    if (!wxTheApp->CallOnInit())
        return 2;
    MyLayout2* frame = static_cast<MyApp*>(wxTheApp)->GetFrame();
    MySimpleWindow* area = frame->GetSimpleWindow();
    if (!RunUntil([&] { return area->Control() != nullptr; }, std::chrono::seconds(10)))
        return 2;

    MyCameraSource source;
    source.m_type = CAMERA_TYPE_SERIAL;
    source.m_cameraId = 1;
    source.m_address = wxString::Format("COM%d:81", kSerialCom);
    source.m_name = source.m_url = source.m_address;
    source.m_comPort = kSerialCom;
    source.m_baudRate = 9600;
    source.m_portText = wxString::Format("COM%d:pty", kSerialCom);
    frame->Sources().Add(source, 1);
    frame->GetCameraList()->CheckItem(0, true);
    if (!RunUntil([&] { return area->Control()->Slot(0).m_identified; }, std::chrono::seconds(10)))
    {
        std::fprintf(stderr, "startup bench: the simulated camera was not identified\n");
        return 2;
    }
    // The operator looks at the window before pressing the button.
    RunLoop(std::chrono::milliseconds(3000));

    const bool builtAhead = frame->GetAdvancedWindow()->ColumnsBuilt();
    wxAnyButton* enter = frame->GetToolbar()->m_pEnterAdvancedButton;
    wxCommandEvent press(wxEVT_BUTTON, enter->GetId());
    press.SetEventObject(enter);
    const auto start = Clock::now();
    enter->ProcessWindowEvent(press);
    const auto handled = Clock::now();
    DrainEvents();
    const auto drained = Clock::now();
    if (!frame->GetAdvancedWindow()->IsShown())
    {
        std::fprintf(stderr, "startup bench: advanced mode was not entered\n");
        return 2;
    }
    std::printf("entry %.1f %.1f %d\n", Ms(handled - start), Ms(drained - start), builtAhead ? 1 : 0);
    std::fflush(stdout);
    std::_Exit(0);
}

struct Entry
{
    double handlerMs = 0;
    double drainedMs = 0;
    int builtAhead = 0;
};

bool FirstEntryInChild(Entry* entry)
{
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --first-entry";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[256] = {};
    bool ok = false;
    while (std::fgets(line, sizeof line, pipe))
        if (std::sscanf(line, "entry %lf %lf %d", &entry->handlerMs, &entry->drainedMs, &entry->builtAhead) == 3)
            ok = true;
    pclose(pipe);
    return ok;
}

int RunBench(int runs, const std::string& programPath)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "startup bench: no X display (is DISPLAY set?)\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::printf("load average at start: %s\n", Load().c_str());

    std::vector<double> program, minimal, programCpu, minimalCpu, residentAtMap, residentLater;
    // One of each first, not counted: both find their libraries in the page cache.
    StartAndWaitForMap(display, {programPath}, false);
    StartAndWaitForMap(display, {VELDRAN_MINIMAL_FRAME_PATH}, false);
    for (int run = 0; run < runs; ++run)
    {
        // Alternate who goes first, so that neither always follows the other.
        const bool programFirst = run % 2 == 0;
        Launch p, m;
        if (programFirst)
            p = StartAndWaitForMap(display, {programPath}, true);
        m = StartAndWaitForMap(display, {VELDRAN_MINIMAL_FRAME_PATH}, false);
        if (!programFirst)
            p = StartAndWaitForMap(display, {programPath}, true);
        if (!p.mapped || !m.mapped)
        {
            std::fprintf(stderr, "startup bench: run %d: a window was not mapped within 30 s\n", run);
            return 1;
        }
        std::printf("run %d: program %.0f ms (CPU %.0f ms; resident %.1f MB, %.1f MB 3 s later), minimal frame %.0f ms "
                    "(CPU %.0f ms)\n",
                    run, p.mapMs, p.cpuAtMapMs, p.residentAtMapMb, p.residentLaterMb, m.mapMs, m.cpuAtMapMs);
        program.push_back(p.mapMs);
        minimal.push_back(m.mapMs);
        programCpu.push_back(p.cpuAtMapMs);
        minimalCpu.push_back(m.cpuAtMapMs);
        residentAtMap.push_back(p.residentAtMapMb);
        residentLater.push_back(p.residentLaterMb);
    }
    XCloseDisplay(display);
    const double programMedian = Median(program);
    const double minimalMedian = Median(minimal);
    std::printf("start-up to a mapped window, medians of %d: program %.0f ms, minimal frame %.0f ms, ratio %.2f "
                "(goal: at most 1.5)\n",
                runs, programMedian, minimalMedian, programMedian / minimalMedian);
    std::printf("CPU time until mapped, medians: program %.0f ms, minimal frame %.0f ms, ratio %.2f\n",
                Median(programCpu), Median(minimalCpu), Median(programCpu) / Median(minimalCpu));
    std::printf("program resident memory, medians: %.1f MB when mapped, %.1f MB 3 s later\n", Median(residentAtMap),
                Median(residentLater));
    std::fflush(stdout);

    std::vector<double> handler, drained;
    const int entries = std::max(3, runs / 2);
    for (int run = 0; run < entries; ++run)
    {
        Entry entry;
        if (!FirstEntryInChild(&entry))
        {
            std::fprintf(stderr, "startup bench: first entry %d failed\n", run);
            return 1;
        }
        std::printf("first entry %d: handler %.0f ms, events drained %.0f ms (columns built ahead: %s)\n", run,
                    entry.handlerMs, entry.drainedMs, entry.builtAhead ? "yes" : "no");
        handler.push_back(entry.handlerMs);
        drained.push_back(entry.drainedMs);
    }
    std::printf("first entry into advanced mode, medians of %d: handler %.0f ms, until drained %.0f ms\n", entries,
                Median(handler), Median(drained));
    std::printf("load average at end: %s\n", Load().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--first-entry") == 0)
        return FirstEntryOnce(argv);
    int runs = 9;
    std::string program = VELDRAN_PROGRAM_PATH;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc)
            program = argv[++i];
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    return RunBench(runs, program);
}
