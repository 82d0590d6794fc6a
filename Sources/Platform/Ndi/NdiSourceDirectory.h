#pragma once
// The sources a back end knows of right now, shared by its finders. Each entry
// carries the runtime instance that publishes it, so a finder can hide its own
// process's sources.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct NdiSourceEntry
{
    std::string name;
    std::string url;
    uint64_t instance = 0;

    bool operator==(const NdiSourceEntry& o) const
    {
        return name == o.name && url == o.url && instance == o.instance;
    }
};

class NdiSourceDirectory
{
public:
    // Replaces the list; waiting finders wake when it differs.
    void Set(std::vector<NdiSourceEntry> entries);
    std::vector<NdiSourceEntry> Get() const;
    // Waits until the predicate over the list holds or the deadline passes;
    // returns the predicate's last result.
    template <class Pred>
    bool WaitUntil(std::chrono::steady_clock::time_point deadline, Pred done) const
    {
        std::unique_lock<std::mutex> hold(m_lock);
        ++m_waiting;
        const bool result = m_changed.wait_until(hold, deadline, [&] { return done(m_entries); });
        --m_waiting;
        return result;
    }
    // Makes every waiter look at its predicate again (a finder was interrupted).
    void WakeWaiters() const;
    // How many finders wait right now: tests learn from it that a finder's
    // thread has got back to its wait.
    int WaitingCount() const;

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<NdiSourceEntry> m_entries;
    mutable int m_waiting = 0;
};
