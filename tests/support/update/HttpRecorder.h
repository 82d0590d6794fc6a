#pragma once
// A raw TCP server on 127.0.0.1 that records every byte of every connection
// and answers only when its policy says so. The update loader's requests are
// not standard HTTP (the login form sits among the headers), so an ordinary
// HTTP server would wait for a body that never comes.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpRecorder
{
public:
    enum class Reply
    {
        Wait,            // nothing yet; keep reading
        AnswerAndClose,  // write bytes, then close in order
        Reset,           // close with a reset
        Close,           // close in order without a word
    };
    struct Action
    {
        Reply reply = Reply::Wait;
        std::string bytes;
    };
    // Asked after each arrival of bytes: connection number (from 0 in order
    // of acceptance) and everything it has received so far.
    using Policy = std::function<Action(std::size_t connection, const std::string& received)>;

    explicit HttpRecorder(Policy policy);
    ~HttpRecorder();

    unsigned short Port() const { return m_port; }
    // What each connection received, in order of acceptance.
    std::vector<std::string> Connections() const;
    // From now on connections are refused; waiting ones are dropped.
    void StopListening();
    // Waits until count connections have ended.
    bool WaitForEnded(std::size_t count, int timeoutMs) const;

    // Answers (and closes) once the empty line that ends the head has come.
    static Policy AnswerHead(const std::string& answer);

private:
    struct Connection
    {
        int fd;
        std::size_t index;
    };
    void Run();
    void End(Connection& c, Reply how);

    Policy m_policy;
    int m_listener = -1;
    unsigned short m_port = 0;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_received;
    std::size_t m_ended = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
