#pragma once
// The camera at the far end of a pseudo-terminal: a thread that cuts what
// arrives into packets at each FF and answers each as the test's script says.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "support/serial/PtyPair.h"

class ScriptedPeer
{
public:
    using Bytes = std::vector<unsigned char>;
    struct Answer
    {
        std::chrono::milliseconds after; // from the packet's arrival
        Bytes bytes;
    };
    using Script = std::function<std::vector<Answer>(const Bytes& packet)>;

    ScriptedPeer(PtyPair& pty, Script script);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    std::vector<Bytes> Packets() const;
    bool WaitForPackets(size_t count, std::chrono::milliseconds deadline) const;
    // True once every scheduled answer has been written.
    bool AnswersWritten() const;

    // Answers every packet at once with the same bytes.
    static Script Always(Bytes reply);
    static Script Silent();

private:
    void Run();

    PtyPair& m_pty;
    Script m_script;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<Bytes> m_packets;
    std::vector<std::pair<std::chrono::steady_clock::time_point, Bytes>> m_due;
    bool m_stop = false;
    std::thread m_thread;
};
