#pragma once
// A pseudo-terminal pair: the test plays the device at the far end of the line
// on the master side, the code under test opens the slave under a COM number.
#include <chrono>
#include <string>
#include <vector>

class PtyPair
{
public:
    // Registers the slave device under comNumber.
    explicit PtyPair(int comNumber);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return m_slavePath; }
    // The test's own descriptor of the slave (kept open so the line never hangs up).
    int SlaveFd() const { return m_slave; }
    int MasterFd() const { return m_master; }

    // The peer's side.
    void PeerWrite(const std::vector<unsigned char>& bytes);
    // Everything that arrives until count bytes are in or the deadline passes.
    std::vector<unsigned char> PeerRead(size_t count, std::chrono::milliseconds deadline);
    // Bytes that arrive within the quiet time (nothing expected).
    std::vector<unsigned char> PeerDrain(std::chrono::milliseconds quiet);
    // The peer stops reading: fills the line until it takes not one byte more.
    void FillLine();
    // The device goes: the master closes, the slave side hangs up.
    void HangUp();

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

// Polls cond until it holds or the deadline passes; the last answer of cond.
template <typename Cond>
bool WaitFor(Cond cond, std::chrono::milliseconds deadline = std::chrono::milliseconds(2000))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!cond())
    {
        if (std::chrono::steady_clock::now() >= end)
            return cond();
        struct timespec ts{0, 1000000};
        nanosleep(&ts, nullptr);
    }
    return true;
}
