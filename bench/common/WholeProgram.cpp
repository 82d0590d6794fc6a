/*
 * Runs the toolkit's event loop for a set time or, in short slices, until a condition holds, and
 * isolates the process's network.
 */
#include "WholeProgram.h"

#include <sched.h>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <cstdlib>
#include <fstream>

namespace wholeprogram {

std::string Load()
{
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

bool OwnNetwork()
{
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    // A new namespace starts with its loopback down; the child process inherits the namespace.
    return std::system("ip link set lo up >/dev/null 2>&1") == 0;
}

void RunLoop(std::chrono::milliseconds time)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(int(time.count()));
    loop.Run();
}

bool RunUntil(const std::function<bool()>& done, std::chrono::seconds time)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    // The condition is tested before the time, so one met during the last slice still counts after
    // the deadline.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunLoop(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace wholeprogram
