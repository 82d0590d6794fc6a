/*
 * Starts a program with its standard input and output on pipes, so that a test can send it
 * commands and wait for its answers. The constructor forks and starts a thread in Collect, which
 * splits the output into lines under m_lock and wakes WaitForLine through m_changed. Both kill
 * methods reap the child and set m_pid to -1, which turns a later kill into a no-op. The reader
 * ends when the output pipe closes, so the destructor kills first and joins last.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    // Everything the child needs is made before the fork: after it, a child of
    // a threaded process may only call async-signal-safe functions.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        return;
    // A failed fork leaves -1 here, so Running is false; the reader still starts but meets the end
    // of the pipe at once.
    m_pid = ::fork();
    if (m_pid == 0)
    {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    m_stdin = in[1];
    m_reader = std::thread([this, fd = out[0]] { Collect(fd); });
}

ChildProcess::~ChildProcess()
{
    Kill();
    if (m_stdin >= 0)
        ::close(m_stdin);
    if (m_reader.joinable())
        m_reader.join();
}

void ChildProcess::Kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // Up to 300 polls of 10 ms give the child about 3 s to end on SIGTERM.
    for (int i = 0; i < 300; ++i)
    {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        {
            m_pid = -1;
            return;
        }
        ::usleep(10000);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void ChildProcess::KillHard()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void ChildProcess::Send(const std::string& line)
{
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(m_stdin, text.data(), text.size());
}

void ChildProcess::Collect(int fd)
{
    // Text after the last line feed waits here for the next block: "ab\ncd" yields the line ab and
    // keeps cd.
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
    // The predicate runs before any waiting, so lines already collected count. match is called
    // with m_lock held and must not call LineCount.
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

size_t ChildProcess::LineCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lines.size();
}
