#include "CrashTrail.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#define VELDRAN_SANITIZED 1
#endif

namespace stress {

namespace {

std::atomic<int> g_trailFd{-1};

// Only calls that are safe in a signal handler: the process may be anywhere.
void PrintTrail()
{
    const int fd = g_trailFd.exchange(-1);
    if (fd < 0)
        return;
    char buffer[4096];
    off_t at = 0;
    for (;;)
    {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n <= 0)
            break;
        at += n;
        for (ssize_t done = 0; done < n;)
        {
            const ssize_t w = write(STDERR_FILENO, buffer + done, size_t(n - done));
            if (w <= 0)
                return;
            done += w;
        }
    }
}

void OnFatalSignal(int signal)
{
    PrintTrail();
    // SA_RESETHAND has put the default back: the process ends as it would have.
    raise(signal);
}

void Install()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    // A sanitizer reports its own signals and calls back when it ends the
    // process; taking them from it would lose its report.
#ifdef VELDRAN_SANITIZED
    __sanitizer_set_death_callback(PrintTrail);
    const int signals[] = {SIGABRT};
#else
    const int signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
#endif
    for (int s : signals)
        sigaction(s, &action, nullptr);
}

} // namespace

CrashTrail::CrashTrail(const std::string& header)
{
    char path[] = "/tmp/stress-trail-XXXXXX";
    m_fd = mkostemp(path, O_CLOEXEC | O_APPEND);
    if (m_fd < 0)
        return;
    // Nobody needs its name: the open file is read back on the way out.
    unlink(path);
    static const bool installed = (Install(), true);
    (void)installed;
    Add("--- the run's trail, up to where the process died ---");
    Add(header);
    g_trailFd = m_fd;
}

CrashTrail::~CrashTrail()
{
    int expected = m_fd;
    g_trailFd.compare_exchange_strong(expected, -1);
    if (m_fd >= 0)
        close(m_fd);
}

void CrashTrail::Add(const std::string& line)
{
    if (m_fd < 0)
        return;
    // One write a line, appended: lines from two threads never interleave.
    const std::string text = line + "\n";
    const ssize_t ignored = write(m_fd, text.data(), text.size());
    (void)ignored;
}

} // namespace stress
