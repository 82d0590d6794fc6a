#pragma once
// The exchanges with network cameras: a request as a VISCA-over-IP datagram
// from a sending socket of its own, and its reply read from the listener. A
// datagram counts only for the request it answers: it comes from the
// camera's host, but not from the request's own sending port (the command
// looped back from this machine), and echoes the request's sequence number.
// What else arrives is logged with its sender when it arrives: the
// completion of a request that its acknowledge ended, or a late reply of a
// request that ended without its reply. A camera's version inquiry may
// wait for its reply outside the guard: that reply is kept apart, since the
// transport's buffer belongs to whatever exchange the camera runs meanwhile.
// The guard is the caller's. GUI thread only; no window code.
#include <array>
#include <deque>
#include <optional>

#include <wx/longlong.h>
#include <wx/socket.h>
#include <wx/string.h>

#include "Camera/MyVISCA.h"
#include "Camera/ViscaParams.h"

class ViscaListener;

// A network exchange's outcome: SendCommand's result (-2 no transport or the
// host does not resolve; -1 a socket failure, no reply or an error reply; 0 a
// datagram that is not a whole VISCA reply; else the reply's payload length
// plus 8) and the reply datagram.
struct ViscaReply
{
    int result = -1;
    bool answered = false; // some reply came, an error reply too
    std::array<unsigned char, MyVISCA::BUFFER_SIZE> bytes{};
};

class NetworkExchange
{
public:
    NetworkExchange(ViscaListener& listener, unsigned short cameraPort);

    // One request and its reply (1.5 s, and 1 s more after a completion that
    // came first). Notifications must be off.
    ViscaReply Exchange(MyVISCA& builder, int id, const wxString& address, const ViscaParams& params);

    // Sends the camera's version inquiry and returns at once; 0 when it went
    // out, else the exchange's result. One awaited reply at a time.
    int StartAwaitedInquiry(MyVISCA& builder, const wxString& address);
    bool Awaiting() const { return m_awaited.has_value(); }
    // Replies can reach the program: no other program holds its port. While
    // one did, the port is tried again first.
    bool ListenForReplies();
    unsigned short ListenPort() const;
    const wxString& AwaitedAddress() const { return m_awaited->address; }
    // The awaited reply once it came or its time is up; nothing while it
    // still may come. Reads what is queued (no exchange may run then).
    std::optional<ViscaReply> PollAwaited();
    // Forgets the awaited inquiry (its camera was released).
    void DropAwaited() { m_awaited.reset(); }

    // Logs and drops whatever is queued, so no stale datagram passes as a
    // reply; the awaited version reply is kept.
    void DrainLateDatagrams();
    // A socket event outside an exchange: reads what is queued and listens
    // on. After a socket error the socket listens on only with keepListening.
    void OnLateDatagram(bool keepListening);

private:
    // Whose datagram answers a request.
    struct Peer
    {
        wxIPV4address camera;
        unsigned short sendingPort = 0;
        unsigned long sequence = 0;
    };
    struct AwaitedReply
    {
        wxString address;
        Peer peer;
        wxLongLong deadline;
        bool completionCame = false;
        std::optional<int> result;
        ViscaReply reply;
    };
    // How a request ended, which says what a later datagram answering it is.
    enum class Ending
    {
        WithoutReply, // timed out: what answers it is a late reply
        Acknowledged, // its completion is still to come
        Answered,
    };
    struct EndedRequest
    {
        Peer peer;
        Ending ending;
    };
    enum class ReplyDatagram
    {
        Error,      // an error reply: the exchange fails
        Completion, // a completion first: the next datagram decides
        Reply,
    };

    static bool Answers(const Peer& peer, const wxIPV4address& from, const unsigned char* datagram, int count);
    static bool IsOwnCommand(const Peer& peer, const wxIPV4address& from);
    // Writes the request and logs it; 0 when it went out, else the result.
    int SendDatagram(MyVISCA& builder, int id, const wxString& address, const ViscaParams& params, Peer* peer);
    static ReplyDatagram TakeReplyDatagram(const unsigned char* datagram, int count, bool first);
    static int ReplyResult(const unsigned char* reply, int count);
    bool TakeAwaitedReply(const wxIPV4address& from, const unsigned char* datagram, int count);
    // The datagram answering the peer's request into reply within timeoutMs;
    // the count read (0: a read that returned nothing), -1 when none came.
    int ReceiveFromCamera(ViscaReply& reply, const Peer& peer, long timeoutMs);
    // Logs a datagram that answers no request in flight: our own command,
    // a late reply, or someone else's. inExchange names what an exchange drops.
    void LogStray(const wxIPV4address& from, const unsigned char* datagram, int count, bool inExchange);
    // The note of a datagram answering an ended request; a completion or an
    // error ends an acknowledged request's wait.
    static wxString NoteOnAnswer(EndedRequest& request, const unsigned char* datagram, int count,
                                 const wxString& sender);
    void Ended(const Peer& peer, Ending ending);

    ViscaListener& m_listener;
    unsigned short m_cameraPort;
    std::optional<AwaitedReply> m_awaited;
    // Requests that ended, newest last: what answers them is told as theirs.
    std::deque<EndedRequest> m_ended;
    unsigned char m_scratch[MyVISCA::BUFFER_SIZE] = {};
};
