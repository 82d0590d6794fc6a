#pragma once
// A writer for a named pipe that steps in only once a reader has hung on the
// pipe for the grace time: it opens the writing end (which succeeds only
// while someone holds the reading end), writes the text and closes it. A read
// that wrongly waits on the pipe then ends with that text instead of hanging
// the test.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class BlockedPipeWriter
{
public:
    BlockedPipeWriter(std::string path, std::string text,
                      std::chrono::milliseconds grace = std::chrono::milliseconds(3000));
    // Stops waiting for a reader.
    ~BlockedPipeWriter();
    BlockedPipeWriter(const BlockedPipeWriter&) = delete;
    BlockedPipeWriter& operator=(const BlockedPipeWriter&) = delete;

    // Whether a reader was found hanging and given the text.
    bool Wrote() const;

private:
    void Run(std::chrono::milliseconds grace);

    const std::string m_path;
    const std::string m_text;
    mutable std::mutex m_lock;
    std::condition_variable m_stopped;
    bool m_stop = false;
    bool m_wrote = false;
    std::thread m_thread;
};
