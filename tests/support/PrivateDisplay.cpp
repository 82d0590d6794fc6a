#include "support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
const char* g_screen = "1280x800x24";
} // namespace

void PrivateDisplay::SetScreen(const char* screen)
{
    g_screen = screen;
}

bool PrivateDisplay::Start()
{
    int ready[2];
    if (pipe(ready) != 0)
        return false;
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0)
    {
        // The server goes when the test process goes, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ready[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(ready[1]);
        // Nothing here draws with OpenGL: without GLX neither the server nor
        // GTK loads the software renderer, which cost more than many tests.
        // No auto-repeat: a key a loaded test holds past the repeat delay
        // would press again, and a handler slower than the repeat would take
        // presses for ever before the test's own release goes out.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", g_screen, "-nolisten",
               "tcp", "-extension", "GLX", "-r", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // Xvfb writes the number of the display it took once it accepts clients.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    while (poll(&wait, 1, 20000) > 0)
    {
        char c;
        if (read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    if (number.empty())
        return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

PrivateDisplay::~PrivateDisplay()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}
