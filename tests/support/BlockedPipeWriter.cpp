/*
 * Runs a thread that sits out the grace time, then tries every 20 ms to open the pipe and, once
 * that succeeds, writes the text and ends. m_lock guards both flags; the destructor sets m_stop,
 * wakes the thread and joins it.
 */
#include "support/BlockedPipeWriter.h"

#include <fcntl.h>
#include <unistd.h>

// m_thread is declared last, so the strings, lock and flags exist before Run touches them.
BlockedPipeWriter::BlockedPipeWriter(std::string path, std::string text, std::chrono::milliseconds grace)
    : m_path(std::move(path))
    , m_text(std::move(text))
    , m_thread([this, grace] { Run(grace); })
{
}

BlockedPipeWriter::~BlockedPipeWriter()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_stopped.notify_all();
    m_thread.join();
}

bool BlockedPipeWriter::Wrote() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_wrote;
}

void BlockedPipeWriter::Run(std::chrono::milliseconds grace)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_stopped.wait_for(hold, grace, [this] { return m_stop; }))
        return;
    while (!m_stop)
    {
        // With O_NONBLOCK the open fails at once while nobody reads, instead of blocking where
        // m_stop could not end it.
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
        {
            for (size_t done = 0; done < m_text.size();)
            {
                const ssize_t n = ::write(fd, m_text.data() + done, m_text.size() - done);
                if (n <= 0)
                    break;
                done += size_t(n);
            }
            ::close(fd);
            m_wrote = true;
            return;
        }
        m_stopped.wait_for(hold, std::chrono::milliseconds(20), [this] { return m_stop; });
    }
}
