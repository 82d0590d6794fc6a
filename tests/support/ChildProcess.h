#pragma once
// A program a test starts and ends itself, by its process id. Its standard
// streams are either the test's to hand over (Start) or a conversation
// (StartTalking): lines written to its input, the lines of its output
// collected. The destructor kills it if it still runs.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs argv[0] (looked up in PATH) in folder; stdin and stdout from the
    // given descriptors when not -1, stderr to /dev/null unless keepStderr.
    bool Start(const std::vector<std::string>& argv, const std::string& folder = "", int stdinFd = -1,
               int stdoutFd = -1, bool keepStderr = false);
    // Runs argv[0] with extra "NAME=value" environment entries, its input fed
    // by Send and its output collected line by line; stderr stays the test's.
    bool StartTalking(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

    bool Running();
    // Waits up to timeoutMs for the end; the exit status, or -1 when still running.
    int Wait(int timeoutMs);
    // SIGKILL: no chance to say goodbye.
    void Kill();
    // SIGTERM, then SIGKILL when it has not ended within timeoutMs.
    void Stop(int timeoutMs = 3000);
    // Sends the signal; the program keeps running until it handles it.
    void Signal(int signal);
    pid_t Pid() const { return m_pid; }

    // The conversation of StartTalking.
    void Send(const std::string& line);
    // The first line (counting from index `from`) that matches; empty on time-out.
    std::string WaitForLine(const std::function<bool(const std::string&)>& match, std::chrono::milliseconds timeout,
                            size_t from = 0);
    size_t LineCount() const;

private:
    bool Spawn(const std::vector<std::string>& argv, const std::string& folder, int stdinFd, int stdoutFd,
               bool keepStderr, char* const* environment);
    void Collect(int fd);

    pid_t m_pid = -1;
    int m_status = -1;
    int m_stdin = -1;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    std::thread m_reader;
};
