/*
 * One thread reads the pseudo-terminal's master, cuts the byte stream into events, records them
 * and writes back what the callbacks return. Reads don't follow the sender's packets, so an
 * unfinished one waits in a buffer local to Run(). The event list is shared with the test's
 * thread: m_lock guards it, and the query methods work on copies from Events().
 */
#include "support/update/ScriptedLoader.h"

#include <algorithm>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "Platform/Serial/SerialPort.h"

// An empty callback is replaced by its default, so Run() can call all three unchecked.
ScriptedLoader::ScriptedLoader(int comNumber, OnWakeUp onWakeUp, OnBlock onBlock, OnEot onEot)
    : m_onWakeUp(onWakeUp ? std::move(onWakeUp) : [](int) { return std::vector<unsigned char>{'C'}; }),
      m_onBlock(onBlock ? std::move(onBlock)
                        : [](const std::vector<unsigned char>&, int) { return std::vector<unsigned char>{0x06}; }),
      m_onEot(onEot ? std::move(onEot)
                    : [](int n) { return std::vector<unsigned char>{static_cast<unsigned char>(n == 0 ? 0x15 : 0x06)}; })
{
    char name[128] = {};
    openpty(&m_master, &m_slave, name, nullptr, nullptr);
    termios tio;
    tcgetattr(m_slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_slave, TCSANOW, &tio);
    SerialPort::RegisterDevice(comNumber, name);
    // Started last, when the terminal is raw and registered.
    m_thread = std::thread([this] { Run(); });
}

ScriptedLoader::~ScriptedLoader()
{
    m_stop = true;
    m_thread.join();
    close(m_slave);
    close(m_master);
}

ScriptedLoader::OnEot ScriptedLoader::SilentAtTheEnd()
{
    return [](int) { return std::vector<unsigned char>{}; };
}

std::vector<ScriptedLoader::Event> ScriptedLoader::Events() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_events;
}

std::vector<std::vector<unsigned char>> ScriptedLoader::Blocks() const
{
    std::vector<std::vector<unsigned char>> blocks;
    for (const Event& e : Events())
        if (e.IsBlock())
            blocks.push_back(e.bytes);
    return blocks;
}

std::vector<unsigned char> ScriptedLoader::DataFields() const
{
    std::vector<unsigned char> joined;
    const auto blocks = Blocks();
    // Skips the header block, then 3 bytes in front and 2 behind: 133 leaves 128 data bytes, 1029
    // leaves 1024. A block sent again is joined again.
    for (std::size_t i = 1; i < blocks.size(); ++i)
        joined.insert(joined.end(), blocks[i].begin() + 3, blocks[i].end() - 2);
    return joined;
}

bool ScriptedLoader::WaitForEvents(std::size_t count, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Events().size() < count)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void ScriptedLoader::Write(const std::vector<unsigned char>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        // The terminal may take only part; the next write goes on from there.
        done += static_cast<std::size_t>(n);
    }
}

void ScriptedLoader::Run()
{
    std::vector<unsigned char> pending;
    int wakeUps = 0;
    int blocks = 0;
    int eots = 0;
    while (!m_stop)
    {
        pollfd p{m_master, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        unsigned char buffer[4096];
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        pending.insert(pending.end(), buffer, buffer + n);
        while (!pending.empty())
        {
            const unsigned char first = pending[0];
            std::size_t length = first == 0x01 ? 133 : first == 0x02 ? 1029 : 1;
            // Only before the first wake-up does a byte from 0x80 to 0x8F open a packet that runs
            // through 0xFF: 81 09 04 FF is one event of 4 bytes. Later it counts as a single byte.
            if (wakeUps == 0 && (first & 0xF0) == 0x80)
            {
                const auto end = std::find(pending.begin(), pending.end(), 0xFF);
                if (end == pending.end())
                    break;
                length = static_cast<std::size_t>(end - pending.begin()) + 1;
            }
            // The rest is still on its way; what came stays for the next read.
            if (pending.size() < length)
                break;
            Event e{std::vector<unsigned char>(pending.begin(), pending.begin() + length),
                    std::chrono::steady_clock::now()};
            pending.erase(pending.begin(), pending.begin() + length);
            {
                std::lock_guard<std::mutex> hold(m_lock);
                // Recorded before the answer goes out, so a sender that has its reply finds the
                // event listed.
                m_events.push_back(e);
            }
            // The numbers count arrivals: a block sent again gets the next number, not its old
            // one. Single bytes other than '1' and EOT are recorded without an answer.
            if (e.IsBlock())
                Write(m_onBlock(e.bytes, blocks++));
            else if (first == '1')
                Write(m_onWakeUp(wakeUps++));
            else if (first == 0x04)
                Write(m_onEot(eots++));
        }
    }
}
