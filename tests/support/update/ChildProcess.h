#pragma once
// A program a test starts and ends itself, by its process id.
#include <string>
#include <vector>

#include <sys/types.h>

class ChildProcess
{
public:
    ChildProcess() = default;
    // Ends the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs argv[0] (looked up in PATH) in folder; stdin and stdout from the
    // given descriptors when not -1, stderr to /dev/null unless keepStderr.
    bool Start(const std::vector<std::string>& argv, const std::string& folder = "",
               int stdinFd = -1, int stdoutFd = -1, bool keepStderr = false);
    bool Running();
    // Waits up to timeoutMs for the end; the exit status, or -1 when still running.
    int Wait(int timeoutMs);
    void Kill();
    // Sends the signal; the program keeps running until it handles it.
    void Signal(int signal);
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};
