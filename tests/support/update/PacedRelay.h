#pragma once
// Two pseudo-terminals joined by a relay that behaves like a serial cable:
// each byte arrives a latency after it was written, and no faster than the
// line rate allows. Side A is registered as a COM number (or carries a peer
// program); a peer program runs on side B.
//
// A bare pseudo-terminal pair delivers at once, which a real line never does:
// rb flushes its input right after each ACK, and a next block that is already
// there is thrown away.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PacedRelay
{
public:
    using Clock = std::chrono::steady_clock;
    struct Delivery
    {
        unsigned char byte;
        Clock::time_point at;
    };

    // bytesPerSecond 0: no rate limit, only the latency.
    PacedRelay(int comNumber, double bytesPerSecond, std::chrono::microseconds latency);
    ~PacedRelay();
    PacedRelay(const PacedRelay&) = delete;
    PacedRelay& operator=(const PacedRelay&) = delete;

    const std::string& SideA() const { return m_slavePath[0]; }
    const std::string& SideB() const { return m_slavePath[1]; }
    // Drops the line at side B: its program reads an error from then on.
    void HangUpB();
    // Everything delivered from A to B, in order.
    std::vector<Delivery> DeliveredToB() const;

private:
    struct Direction
    {
        int from = -1;
        int to = -1;
        std::vector<unsigned char> bytes;
        std::vector<Clock::time_point> due;
        std::size_t next = 0;
        Clock::time_point lastDue{};
    };
    void Run();
    void Take(Direction& d, Clock::time_point now);
    void Give(Direction& d, Clock::time_point now, bool record);

    double m_byteTimeNs;
    std::chrono::microseconds m_latency;
    int m_master[2] = {-1, -1};
    int m_slave[2] = {-1, -1};
    std::string m_slavePath[2];
    mutable std::mutex m_lock;
    std::vector<Delivery> m_delivered;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_hangUp{false};
    std::thread m_thread;
};
