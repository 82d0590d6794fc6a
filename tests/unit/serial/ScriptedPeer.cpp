/*
 * A background thread alternates between writing answers that have fallen due and reading the
 * pseudo-terminal's master end. Each packet completed by FF goes through the script, whose answers
 * are queued by time. One mutex guards the packets, the queue and the stop flag shared with the
 * test's thread.
 */
#include "ScriptedPeer.h"

#include <algorithm>

#include <poll.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

ScriptedPeer::ScriptedPeer(PtyPair& pty, Script script)
    : m_pty(pty)
    , m_script(std::move(script))
    , m_thread([this] { Run(); })
{
}

// Answers still queued are dropped. The join comes after the lock is released, because Run needs
// it to see the flag.
ScriptedPeer::~ScriptedPeer()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_thread.join();
}

std::vector<ScriptedPeer::Bytes> ScriptedPeer::Packets() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_packets;
}

bool ScriptedPeer::WaitForPackets(size_t count, std::chrono::milliseconds deadline) const
{
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, deadline, [&] { return m_packets.size() >= count; });
}

// Also true before any packet has arrived; wait for the packet first.
bool ScriptedPeer::AnswersWritten() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_due.empty();
}

ScriptedPeer::Script ScriptedPeer::Always(Bytes reply)
{
    return [reply](const Bytes&) { return std::vector<Answer>{{std::chrono::milliseconds(0), reply}}; };
}

ScriptedPeer::Script ScriptedPeer::Silent()
{
    return [](const Bytes&) { return std::vector<Answer>{}; };
}

void ScriptedPeer::Run()
{
    Bytes partial;
    for (;;)
    {
        // Bounds how late a due answer or a stop is noticed on a quiet line.
        int waitMs = 5;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_stop)
                return;
            // Answers fall due in order of their time; write those that are due.
            std::stable_sort(m_due.begin(), m_due.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            // Written before it is erased, under one lock, so AnswersWritten cannot report an
            // answer still being written.
            while (!m_due.empty() && m_due.front().first <= Clock::now())
            {
                m_pty.PeerWrite(m_due.front().second);
                m_due.erase(m_due.begin());
            }
        }
        pollfd p{m_pty.MasterFd(), POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0 || !(p.revents & POLLIN))
            continue;
        unsigned char buf[256];
        const ssize_t n = read(m_pty.MasterFd(), buf, sizeof buf);
        if (n <= 0)
            continue;
        const auto arrived = Clock::now();
        for (ssize_t i = 0; i < n; ++i)
        {
            partial.push_back(buf[i]);
            if (buf[i] != 0xFF)
                continue;
            const std::vector<Answer> answers = m_script(partial);
            // Packet and answers appear together: whoever sees the packet also finds its answers
            // queued.
            std::lock_guard<std::mutex> hold(m_lock);
            m_packets.push_back(partial);
            for (const Answer& a : answers)
                m_due.emplace_back(arrived + a.after, a.bytes);
            partial.clear();
            m_changed.notify_all();
        }
    }
}
