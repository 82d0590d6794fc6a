#include "Camera/NetworkExchange.h"

#include <algorithm>
#include <cstring>

#include <wx/time.h>

#include "Camera/TrafficLine.h"
#include "Camera/ViscaListener.h"
#include "Common/Log.h"

namespace
{
constexpr long kReplyWaitMs = 1500;
constexpr long kSecondDatagramWaitMs = 1000; // the listening socket's read time-out
constexpr int kDrainLimit = 32;              // a flood must not hold the exchange forever
constexpr int kReplyTypeByte = 9;            // after the header and the address byte
// A completion can come many seconds after its acknowledge ended the exchange.
constexpr std::size_t kEndedKept = 64;

// Header bytes 4 to 7, big-endian; the datagram holds at least a header.
unsigned long SequenceOf(const unsigned char* datagram)
{
    return (static_cast<unsigned long>(datagram[4]) << 24) | (static_cast<unsigned long>(datagram[5]) << 16) |
           (static_cast<unsigned long>(datagram[6]) << 8) | static_cast<unsigned long>(datagram[7]);
}

// The reply type is payload byte 1, datagram byte 9, taken as a signed byte;
// it counts whatever the datagram's length, so a short error is no success.
bool IsErrorDatagram(const unsigned char* datagram, int count)
{
    if (count <= kReplyTypeByte)
        return false;
    const signed char type = static_cast<signed char>(datagram[kReplyTypeByte]);
    return type >= 0x60; // a signed byte ends at 0x7F
}

// Only a whole message (its FF too) announces that a second datagram follows.
bool IsCompletion(const unsigned char* datagram, int count)
{
    if (count <= kReplyTypeByte + 1)
        return false;
    const signed char type = static_cast<signed char>(datagram[kReplyTypeByte]);
    return type >= 0x51 && type <= 0x5F;
}

bool IsAcknowledge(const unsigned char* datagram, int count)
{
    return count > kReplyTypeByte && (datagram[kReplyTypeByte] & 0xF0) == 0x40;
}
} // namespace

NetworkExchange::NetworkExchange(ViscaListener& listener, unsigned short cameraPort)
    : m_listener(listener)
    , m_cameraPort(cameraPort)
{
}

ViscaReply NetworkExchange::Exchange(MyVISCA& builder, int id, const wxString& address, const ViscaParams& params)
{
    ViscaReply reply;
    Peer peer;
    const int sent = SendDatagram(builder, id, address, params, &peer);
    if (sent < 0)
    {
        reply.result = sent;
        return reply;
    }
    int count = ReceiveFromCamera(reply, peer, kReplyWaitMs);
    Ending ending = Ending::WithoutReply;
    for (bool first = true; count >= 0; first = false)
    {
        if (count == 0)
        {
            PostLogMessage("ERROR: failed to receive data.");
            break;
        }
        reply.answered = true;
        const ReplyDatagram datagram = TakeReplyDatagram(reply.bytes.data(), count, first);
        if (datagram == ReplyDatagram::Error)
        {
            ending = Ending::Answered;
            break;
        }
        if (datagram == ReplyDatagram::Reply)
        {
            reply.result = ReplyResult(reply.bytes.data(), count);
            ending = first && IsAcknowledge(reply.bytes.data(), count) ? Ending::Acknowledged : Ending::Answered;
            break;
        }
        count = std::max(0, ReceiveFromCamera(reply, peer, kSecondDatagramWaitMs));
    }
    Ended(peer, ending);
    return reply;
}

int NetworkExchange::SendDatagram(MyVISCA& builder, int id, const wxString& address, const ViscaParams& params,
                                  Peer* peer)
{
    int length = 0;
    unsigned char* packet = builder.MakeCommand(id, &length, params);
    if (packet == nullptr)
        return -1;
    const wxString host = address.BeforeFirst(':');
    // Built apart from the transport's buffer, which belongs to whoever
    // reads a reply there.
    unsigned char datagram[MyVISCA::BUFFER_SIZE];
    std::memcpy(datagram, builder.m_buffer, MyVISCA::HEADER_SIZE);
    std::memcpy(datagram + MyVISCA::HEADER_SIZE, packet, length);
    datagram[MyVISCA::HEADER_SIZE] = 0x81;
    const int datagramLength = length + MyVISCA::HEADER_SIZE;
    peer->sequence = SequenceOf(datagram);
    g_viscaSequence = (g_viscaSequence + 1) % 256;

    wxIPV4address local;
    local.AnyAddress();
    local.Service(0);
    wxDatagramSocket sender(local, wxSOCKET_NOWAIT);
    if (!sender.IsOk())
    {
        PostLogMessage("Failed to create UDP socket.");
        return -1;
    }
    if (host.empty() || !peer->camera.Hostname(host))
    {
        PostLogMessage(wxString::Format("Invalid address: %s", host));
        return -2;
    }
    peer->camera.Service(m_cameraPort);
    // A camera address of this machine loops the command back to the
    // listening socket: that datagram comes from the sending port.
    wxIPV4address sendingPort;
    sender.GetLocal(sendingPort);
    peer->sendingPort = sendingPort.Service();

    DrainLateDatagrams();
    sender.SendTo(peer->camera, datagram, datagramLength);
    if (static_cast<int>(sender.LastCount()) != datagramLength)
    {
        PostLogMessage(wxString::Format("Send error: %d", static_cast<int>(sender.LastError())));
        return -1;
    }
    PostLogMessage(FormatTrafficLine("[0] TX: ", datagram, datagramLength));
    // The start said once that no reply can be heard.
    return m_listener.IsOk() ? 0 : -1;
}

NetworkExchange::ReplyDatagram NetworkExchange::TakeReplyDatagram(const unsigned char* datagram, int count,
                                                                  bool first)
{
    PostLogMessage(FormatTrafficLine("[1] RX: ", datagram, count));
    if (IsErrorDatagram(datagram, count))
    {
        PostLogMessage("Error");
        return ReplyDatagram::Error;
    }
    // A completion first means the camera skipped the acknowledge.
    return first && IsCompletion(datagram, count) ? ReplyDatagram::Completion : ReplyDatagram::Reply;
}

int NetworkExchange::ReplyResult(const unsigned char* reply, int count)
{
    // A datagram shorter than its header says would leave stale bytes in the
    // buffer for the caller to decode.
    const int payloadLength = reply[2] * 256 + reply[3];
    if (count < MyVISCA::HEADER_SIZE || reply[0] != 0x01 || reply[1] != 0x11 ||
        payloadLength + MyVISCA::HEADER_SIZE > count)
        return 0;
    return payloadLength + MyVISCA::HEADER_SIZE;
}

bool NetworkExchange::Answers(const Peer& peer, const wxIPV4address& from, const unsigned char* datagram, int count)
{
    return count >= MyVISCA::HEADER_SIZE && from.IPAddress() == peer.camera.IPAddress() &&
           from.Service() != peer.sendingPort && SequenceOf(datagram) == peer.sequence;
}

bool NetworkExchange::IsOwnCommand(const Peer& peer, const wxIPV4address& from)
{
    return from.IPAddress() == peer.camera.IPAddress() && from.Service() == peer.sendingPort;
}

bool NetworkExchange::ListenForReplies()
{
    return m_listener.Listen();
}

unsigned short NetworkExchange::ListenPort() const
{
    return m_listener.RequestedPort();
}

int NetworkExchange::StartAwaitedInquiry(MyVISCA& builder, const wxString& address)
{
    ViscaListener::Quiet quiet(m_listener);
    Peer peer;
    const int sent = SendDatagram(builder, VISCA_INQ_VERSION, address, ViscaParams{}, &peer);
    if (sent < 0)
        return sent;
    m_awaited = AwaitedReply{};
    m_awaited->address = address;
    m_awaited->peer = peer;
    m_awaited->deadline = wxGetLocalTimeMillis() + kReplyWaitMs;
    return 0;
}

std::optional<ViscaReply> NetworkExchange::PollAwaited()
{
    if (!m_awaited)
        return std::nullopt;
    if (!m_awaited->result)
        DrainLateDatagrams();
    if (!m_awaited->result && wxGetLocalTimeMillis() < m_awaited->deadline)
        return std::nullopt;
    if (!m_awaited->result && m_awaited->completionCame)
        PostLogMessage("ERROR: failed to receive data.");
    ViscaReply reply = m_awaited->reply;
    reply.result = m_awaited->result.value_or(-1);
    Ended(m_awaited->peer, m_awaited->result ? Ending::Answered : Ending::WithoutReply);
    m_awaited.reset();
    return reply;
}

bool NetworkExchange::TakeAwaitedReply(const wxIPV4address& from, const unsigned char* datagram, int count)
{
    if (!m_awaited || m_awaited->result || !Answers(m_awaited->peer, from, datagram, count))
        return false;
    AwaitedReply& awaited = *m_awaited;
    unsigned char* reply = awaited.reply.bytes.data();
    std::memcpy(reply, datagram, count);
    const ReplyDatagram kind = TakeReplyDatagram(reply, count, !awaited.completionCame);
    if (kind == ReplyDatagram::Error)
        awaited.result = -1;
    else if (kind == ReplyDatagram::Reply)
        awaited.result = ReplyResult(reply, count);
    else
    {
        awaited.completionCame = true;
        awaited.deadline = wxGetLocalTimeMillis() + kSecondDatagramWaitMs;
    }
    return true;
}

int NetworkExchange::ReceiveFromCamera(ViscaReply& reply, const Peer& peer, long timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    int readLate = 0;
    for (;;)
    {
        // A handler that ran long inside the wait may have used it up: a
        // reply queued meanwhile still counts.
        const long left = std::max(0L, (deadline - wxGetLocalTimeMillis()).ToLong());
        wxIPV4address from;
        const int count = m_listener.Receive(from, m_scratch, sizeof m_scratch, left);
        if (count <= 0)
            return count;
        if (Answers(peer, from, m_scratch, count))
        {
            std::memcpy(reply.bytes.data(), m_scratch, count);
            return count;
        }
        // Our own command is already in the log as its "[0] TX: " line.
        if (!IsOwnCommand(peer, from) && !TakeAwaitedReply(from, m_scratch, count))
            LogStray(from, m_scratch, count, true);
        // Past the deadline only what is queued is read, and no flood holds
        // the exchange.
        if (left == 0 && ++readLate >= kDrainLimit)
            return -1;
    }
}

void NetworkExchange::LogStray(const wxIPV4address& from, const unsigned char* datagram, int count,
                               bool inExchange)
{
    const auto own = [&](const EndedRequest& ended) { return IsOwnCommand(ended.peer, from); };
    if (std::any_of(m_ended.begin(), m_ended.end(), own) || (m_awaited && IsOwnCommand(m_awaited->peer, from)))
        return;
    const wxString sender = from.IPAddress();
    // The newest request it answers: sequence numbers come round again.
    const auto answered = std::find_if(m_ended.rbegin(), m_ended.rend(), [&](const EndedRequest& ended) {
        return Answers(ended.peer, from, datagram, count);
    });
    if (answered != m_ended.rend())
        PostLogMessage(FormatTrafficLine("[2] RX: ", datagram, count, NoteOnAnswer(*answered, datagram, count, sender)));
    else if (inExchange)
        PostLogMessage(FormatTrafficLine(wxString::Format("Dropped a datagram from %s: ", sender), datagram, count));
    else
        PostLogMessage(FormatTrafficLine("[2] RX: ", datagram, count, wxString::Format("(from %s)", sender)));
}

wxString NetworkExchange::NoteOnAnswer(EndedRequest& request, const unsigned char* datagram, int count,
                                       const wxString& sender)
{
    switch (request.ending)
    {
    case Ending::WithoutReply:
        return wxString::Format("(a late reply from %s)", sender);
    case Ending::Acknowledged:
        if (IsCompletion(datagram, count) || IsErrorDatagram(datagram, count))
        {
            request.ending = Ending::Answered;
            return wxString::Format(IsErrorDatagram(datagram, count) ? "(the error reply from %s)"
                                                                     : "(the completion from %s)",
                                    sender);
        }
        break;
    case Ending::Answered:
        break;
    }
    return wxString::Format("(a repeated reply from %s)", sender);
}

void NetworkExchange::Ended(const Peer& peer, Ending ending)
{
    m_ended.push_back(EndedRequest{peer, ending});
    if (m_ended.size() > kEndedKept)
        m_ended.pop_front();
}

void NetworkExchange::DrainLateDatagrams()
{
    for (int i = 0; i < kDrainLimit; ++i)
    {
        wxIPV4address from;
        const int count = m_listener.ReadQueued(from, m_scratch, sizeof m_scratch);
        if (count == 0)
            return;
        if (!TakeAwaitedReply(from, m_scratch, count))
            LogStray(from, m_scratch, count, false);
    }
}

void NetworkExchange::OnLateDatagram(bool keepListening)
{
    m_listener.Notify(false);
    if (!m_listener.IsOk())
        return;
    m_listener.RestoreTimeout();
    // Each datagram is told when it comes, not when the next exchange reads
    // the socket; nothing queued means an exchange read it already.
    DrainLateDatagrams();
    if (!m_listener.Failed())
    {
        m_listener.Notify(true);
        return;
    }
    PostLogMessage("ERROR: failed to receive data.");
    if (keepListening)
        m_listener.Notify(true);
}
