#pragma once
// The far end of a pseudo-terminal playing a device's update loader by
// script: it answers each wake-up '1' and each block as told and records
// everything the sender wrote, with arrival times.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedLoader
{
public:
    struct Event
    {
        // A block (starting with SOH or STX, complete), a VISCA packet that came
        // before the first wake-up (the device's normal firmware takes it), or a
        // single other byte.
        std::vector<unsigned char> bytes;
        std::chrono::steady_clock::time_point at;
        bool IsBlock() const { return bytes.size() > 1 && (bytes[0] == 0x01 || bytes[0] == 0x02); }
        bool IsVisca() const { return bytes.size() > 1 && (bytes[0] & 0xF0) == 0x80; }
    };
    // What the loader writes back after the wake-up number n (from 0).
    using OnWakeUp = std::function<std::vector<unsigned char>(int n)>;
    // What it writes back after block number n (block 0 is the header).
    using OnBlock = std::function<std::vector<unsigned char>(const std::vector<unsigned char>& block, int n)>;

    // What it writes back after the EOT number n (from 0).
    using OnEot = std::function<std::vector<unsigned char>(int n)>;

    // Registers the terminal under comNumber. By default every wake-up is
    // answered with 'C', every block with ACK, and the EOTs as a standard
    // receiver does: NAK to the first, ACK to the second.
    explicit ScriptedLoader(int comNumber, OnWakeUp onWakeUp = {}, OnBlock onBlock = {}, OnEot onEot = {});
    // A loader that answers no EOT.
    static OnEot SilentAtTheEnd();
    ~ScriptedLoader();
    ScriptedLoader(const ScriptedLoader&) = delete;
    ScriptedLoader& operator=(const ScriptedLoader&) = delete;

    std::vector<Event> Events() const;
    std::vector<std::vector<unsigned char>> Blocks() const;
    // The data fields of blocks 1 onwards, joined.
    std::vector<unsigned char> DataFields() const;
    // Waits up to timeoutMs until count events have been recorded.
    bool WaitForEvents(std::size_t count, int timeoutMs) const;

private:
    void Run();
    void Write(const std::vector<unsigned char>& bytes);

    OnWakeUp m_onWakeUp;
    OnBlock m_onBlock;
    OnEot m_onEot;
    int m_master = -1;
    int m_slave = -1;
    mutable std::mutex m_lock;
    std::vector<Event> m_events;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
