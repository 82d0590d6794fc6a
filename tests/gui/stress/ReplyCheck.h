#pragma once
// Whether every reply the program took was taken by the request it answers,
// from the program's own log against the simulators' traffic. The program
// logs each network request as it goes out ("[0] TX: ") and each datagram an
// exchange takes as a reply ("[1] RX: "); a simulator logs each datagram it
// received and each reply it sent, with the address it left from. A taken
// datagram must carry the sequence number of a request still in flight (the
// last one sent, or a version inquiry within its reply time, which may wait
// outside the exchanges) and must be one that this request's camera sent,
// from its own host, after the request reached it. A serial reply taken by
// an inquiry of the run's own is checked against the camera it went to.
#include <wx/string.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Log.h"
#include "StressWorld.h"

namespace stress {

class ReplyCheck : public LogTarget
{
public:
    // Registers itself as the log target; the destructor clears it.
    ReplyCheck();
    ~ReplyCheck() override;
    ReplyCheck(const ReplyCheck&) = delete;
    ReplyCheck& operator=(const ReplyCheck&) = delete;

    void QueueLogText(const wxString& text) override;

    // One line for each network reply taken, since the last call, that does
    // not answer the request that took it.
    std::vector<std::string> MistakenReplies(const StressWorld& world);
    // The program's log lines since fromUs (the clock of the simulators' logs), for a trail.
    std::vector<std::string> LogSince(int64_t fromUs) const;
    // Network replies taken and checked so far.
    int Checked() const { return m_taken; }
    // Network requests seen in the log so far.
    int Requests() const { return m_requests; }
    // What is wrong with the reply a serial camera's inquiry took (sent at
    // sentUs, the clock of the simulators' logs): "" when it is an inquiry's
    // answer that this camera sent after the inquiry.
    static std::string SerialReplyProblem(const StressWorld& world, const StressWorld::Camera& camera,
                                          int64_t sentUs, const std::vector<uint8_t>& taken);

private:
    struct Line
    {
        int64_t tUs;
        std::string text;
    };
    // A network request still in flight.
    struct Request
    {
        int64_t tUs;
        std::vector<uint8_t> datagram;
        bool versionInquiry;
    };

    // The lines' mistaken replies against the simulators' logs as they stand.
    std::vector<std::string> Mistaken(const std::vector<Line>& lines, const StressWorld& world);

    mutable std::mutex m_lock;
    std::vector<Line> m_lines;
    size_t m_checked = 0;
    std::vector<Request> m_open;
    int m_taken = 0;
    int m_requests = 0;
};

} // namespace stress
