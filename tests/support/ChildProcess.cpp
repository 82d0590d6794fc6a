/*
 * Starts a program with posix_spawnp and follows it through m_pid, which is positive only from a
 * successful spawn until the exit has been collected. Running does that collecting without
 * blocking and keeps the exit status; Wait, Kill and Signal ask it first, so they don't act on an
 * id that is no longer the child's. In a conversation a second thread runs Collect, which splits
 * the output into m_lines under m_lock and wakes WaitForLine.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcess::~ChildProcess()
{
    // The child goes first: while it holds the output pipe open, Collect stays in read and the
    // join below would not return.
    Kill();
    if (m_stdin >= 0)
        ::close(m_stdin);
    if (m_reader.joinable())
        m_reader.join();
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& folder, int stdinFd,
                         int stdoutFd, bool keepStderr)
{
    return Spawn(argv, folder, stdinFd, stdoutFd, keepStderr, environ);
}

bool ChildProcess::StartTalking(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    // Holds pointers only, into environ and the caller's strings, both of which outlast the Spawn
    // call.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    // Index 0 is the reading end, 1 the writing end. The copies that dup2 makes on the child's 0
    // and 1 don't carry O_CLOEXEC over, so they survive the exec.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(out, O_CLOEXEC) != 0)
    {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    // The child's two ends are closed right after this. An out[1] left open here would keep
    // Collect from ever seeing the end of the output.
    const bool started = Spawn(argv, "", in[0], out[1], true, env.data());
    ::close(in[0]);
    ::close(out[1]);
    m_stdin = in[1];
    // Also started after a failed spawn: with no writer left, Collect reads end of file at once
    // and closes the descriptor.
    m_reader = std::thread([this, fd = out[0]] { Collect(fd); });
    return started;
}

bool ChildProcess::Spawn(const std::vector<std::string>& argv, const std::string& folder, int stdinFd,
                         int stdoutFd, bool keepStderr, char* const* environment)
{
    // The child carries the actions out in the order they are added, so the duplicates onto 0 and
    // 1 must come before everything from 3 up is closed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    if (!keepStderr)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The test's own ends of lines and sockets stay with the test: a child
    // holding them would keep a line up that the test drops.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int rc = posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number, and on failure the id it leaves behind is not
    // defined.
    if (rc != 0)
        m_pid = -1;
    return rc == 0;
}

bool ChildProcess::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
    {
        // A normal exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Once collected, the id may be given to another process, which a later signal would hit.
        m_pid = -1;
        return false;
    }
    return true;
}

int ChildProcess::Wait(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Running())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_status;
}

void ChildProcess::Kill()
{
    if (!Running())
        return;
    ::kill(m_pid, SIGKILL);
    // This wait may block, but SIGKILL can't be ignored, and it keeps the child from staying a
    // zombie.
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

void ChildProcess::Stop(int timeoutMs)
{
    Signal(SIGTERM);
    if (Wait(timeoutMs) < 0)
        Kill();
}

void ChildProcess::Signal(int signal)
{
    if (Running())
        ::kill(m_pid, signal);
}

void ChildProcess::Send(const std::string& line)
{
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(m_stdin, text.data(), text.size());
}

void ChildProcess::Collect(int fd)
{
    // Keeps an unfinished line between reads: "ab\ncd" followed by "e\n" yields "ab" and "cde".
    // Text after the last newline is never added to m_lines.
    std::string pending;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    {
        pending.append(buffer, size_t(n));
        std::lock_guard<std::mutex> hold(m_lock);
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos;)
        {
            m_lines.push_back(pending.substr(0, eol));
            pending.erase(0, eol + 1);
        }
        m_changed.notify_all();
    }
    ::close(fd);
}

std::string ChildProcess::WaitForLine(const std::function<bool(const std::string&)>& match,
                                      std::chrono::milliseconds timeout, size_t from)
{
    std::unique_lock<std::mutex> hold(m_lock);
    std::string found;
    // The lines already there are looked at before any waiting. match runs with m_lock held, so it
    // must not call LineCount or WaitForLine.
    m_changed.wait_for(hold, timeout, [&] {
        for (size_t i = from; i < m_lines.size(); ++i)
            if (match(m_lines[i]))
            {
                found = m_lines[i];
                return true;
            }
        return false;
    });
    return found;
}

// Taken before a Send and passed on as `from`, the count makes WaitForLine skip older lines.
size_t ChildProcess::LineCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lines.size();
}
