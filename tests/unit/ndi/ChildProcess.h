#pragma once
// A helper program run by a test: its standard input for commands, its
// standard output collected line by line. The destructor ends it (SIGTERM,
// then SIGKILL) and reaps it.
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
    // environment: extra "NAME=value" entries.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
    ~ChildProcess();

    bool Running() const { return m_pid > 0; }
    void Send(const std::string& line);
    // The first line (counting from index `from`) that matches; empty on time-out.
    std::string WaitForLine(const std::function<bool(const std::string&)>& match, std::chrono::milliseconds timeout,
                            size_t from = 0);
    size_t LineCount() const;
    void Kill();
    // SIGKILL: no chance to say goodbye.
    void KillHard();

private:
    void Collect(int fd);

    pid_t m_pid = -1;
    int m_stdin = -1;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    std::thread m_reader;
};
