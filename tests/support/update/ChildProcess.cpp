/*
 * Spawns a program through posix_spawnp and follows it by waitpid. Running() is where a normal end
 * is noticed: it reaps the child, keeps the status and sets the pid back to -1. Wait, Kill and
 * Signal ask it first, so a signal goes only to a child not yet reaped, whose pid the system can't
 * have given to another process.
 */
#include "support/update/ChildProcess.h"

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& folder, int stdinFd,
                         int stdoutFd, bool keepStderr)
{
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
    // The argument list has to end in a null pointer; the strings themselves stay in argv.
    args.push_back(nullptr);
    const int rc = posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        m_pid = -1;
    return rc == 0;
}

bool ChildProcess::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid)
    {
        // A death by signal becomes 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    kill(m_pid, SIGKILL);
    // The blocking wait reaps the child, but its status is not kept: a later Wait() returns the
    // m_status from before.
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

void ChildProcess::Signal(int signal)
{
    if (Running())
        kill(m_pid, signal);
}
