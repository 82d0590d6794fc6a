/*
 * Sends a firmware file to a server by TFTP, as a write request followed by numbered data blocks.
 * The file is checked and read whole before the socket is opened, so a file that fails either step
 * causes no network traffic. One block is in flight at a time: SendData sends it once, and
 * WaitForAck must report its acknowledgement before the next goes out. The Peer object is shared
 * by these steps and carries the port learnt from the server's first answer to the later sends.
 */
#include "Update/MyUpdateTFTP.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include <wx/filename.h>
#include <wx/socket.h>

#include "Common/Log.h"
#include "Update/BlockPacer.h"
#include "Update/FirmwareFile.h"
#include "Update/PrintableBytes.h"
#include "Update/UpdateLog.h"

namespace {
constexpr std::size_t kBlockSize = 512;
constexpr std::size_t kMaxPacket = 512;
constexpr int kReceptions = 5;
constexpr int kRequestTries = 3;
constexpr unsigned char kOpWrq = 2, kOpData = 3, kOpAck = 4, kOpError = 5;

// Writes opcode and block as two 16-bit fields, high byte first; block 258 becomes 1, 2. Higher
// bits are dropped, so block 65536 travels as 0.
std::size_t PutHeader(unsigned char* packet, unsigned char opcode, unsigned long block)
{
    packet[0] = 0;
    packet[1] = opcode;
    packet[2] = static_cast<unsigned char>(block >> 8);
    packet[3] = static_cast<unsigned char>(block);
    return 4;
}
}

// The server as the transfer knows it: its address, and after its first
// answer the port it answered from (the transfer identifier).
class MyUpdateTFTP::Peer
{
public:
    explicit Peer(const wxIPV4address& server) : m_server(server), m_destination(server) {}

    // Every write request starts a new transfer at the server's own port.
    void Restart()
    {
        m_destination = m_server;
        m_answered = false;
    }
    // True for the server; fixes the transfer identifier on its first answer.
    bool Accept(const wxIPV4address& from)
    {
        // Only the address is compared here, as the first answer may come from any port; that port
        // is then binding until Restart.
        if (from.IPAddress() != m_server.IPAddress())
            return false;
        if (!m_answered)
        {
            m_destination.Service(from.Service());
            m_answered = true;
            return true;
        }
        return from.Service() == m_destination.Service();
    }
    const wxIPV4address& Destination() const { return m_destination; }

private:
    wxIPV4address m_server;
    wxIPV4address m_destination;
    bool m_answered = false;
};

MyUpdateTFTP::MyUpdateTFTP(UpdateLog* log, UpdateClock& clock) : m_log(log), m_clock(clock)
{
}

bool MyUpdateTFTP::Send(const wxString& path, const wxString& host, unsigned short port)
{
    FirmwareFile file(m_log);
    if (!file.OpenForTransfer(path, kMaxFileSize))
        return false;
    // Taken before Close, which sets the file's size to 0.
    const std::size_t size = static_cast<std::size_t>(file.Size());
    std::vector<unsigned char> data(size);
    const std::size_t got = file.Read(data.data(), size);
    file.Close();
    if (got != size)
    {
        // Half a firmware is worse than none: nothing is sent.
        PostUpdateFailure(m_log, "ERR in reading a file.");
        return false;
    }

    // Folders of the local path stay private; servers refuse them anyway.
    std::string request;
    // Two opcode bytes, name, zero, "octet", zero: a name of n UTF-8 bytes makes n + 9, so up to
    // 503 bytes fit in 512. The zeros are added singly because appending a literal leaves its
    // terminator out.
    request += '\0';
    request += static_cast<char>(kOpWrq);
    request += wxFileName(path).GetFullName().utf8_string();
    request += '\0';
    request += "octet";
    request += '\0';
    if (request.size() > kMaxPacket)
    {
        PostUpdateFailure(m_log, wxString::Format("ERR: File name too long. %s", path));
        return false;
    }

    m_clock.Sleep(5000);

    wxIPV4address local;
    local.AnyAddress();
    // Port 0 lets the system pick a free local port.
    local.Service(0);
    auto socket = std::make_unique<wxDatagramSocket>(local, wxSOCKET_NOWAIT);
    if (!socket->IsOk())
    {
        PostUpdateFailure(m_log, "Failed to create UDP socket.");
        return false;
    }
    wxIPV4address server;
    if (host.empty() || !server.Hostname(host))
    {
        PostUpdateFailure(m_log, wxString::Format("Invalid address: %s", host));
        return false;
    }
    server.Service(port);
    Peer peer(server);

    bool requested = false;
    // A refusal and a silence are treated alike: both lead to another request, up to three in all.
    for (int i = 0; i < kRequestTries && !requested; ++i)
    {
        requested = SendWRQ(request, *socket, peer);
        if (!requested)
        {
            m_clock.RunEventLoop();
            m_clock.Sleep(1000);
        }
    }
    const bool ok = requested && SendData(data.data(), size, *socket, peer);
    if (m_log)
        m_log->AppendLog(ok ? "The update succeeded." : "The update failed. Try Update again.");
    return ok;
}

bool MyUpdateTFTP::SendWRQ(const std::string& request, wxDatagramSocket& socket, Peer& peer)
{
    PostLogMessage("Sending a WRQ packet.");
    peer.Restart();
    PostLogMessage(wxString::Format("Remote address: %s", peer.Destination().IPAddress()));
    if (!SendPacket(reinterpret_cast<const unsigned char*>(request.data()), request.size(), socket,
                    peer))
        return false;
    // Any acknowledged number will do here, so the 0 passed as block is not compared.
    if (WaitForAck(socket, peer, 0, true) == Reply::Acked)
        return true;
    PostUpdateFailure(m_log, "No recived ACK.");
    return false;
}

bool MyUpdateTFTP::SendData(const unsigned char* data, std::size_t size, wxDatagramSocket& socket,
                            Peer& peer)
{
    PostLogMessage(wxString::Format("Remote address: %s", peer.Destination().IPAddress()));
    unsigned char packet[4 + kBlockSize];
    unsigned long block = 1;
    BlockPacer pacer(m_clock, std::chrono::milliseconds(kBlockPauseMs));
    // A file of 1025 bytes goes as blocks 1 and 2 of 512 bytes and block 3 of one byte; the loop
    // then leaves block at 4, the number of the empty block.
    for (std::size_t offset = 0; offset < size; ++block)
    {
        const std::size_t chunk = std::min(size - offset, kBlockSize);
        const std::size_t header = PutHeader(packet, kOpData, block);
        std::memcpy(packet + header, data + offset, chunk);
        if (!SendPacket(packet, header + chunk, socket, peer))
            return false;
        const Reply reply = WaitForAck(socket, peer, block, false);
        // A mismatch is left out because WaitForAck has already posted its own message for it.
        if (reply == Reply::NoAnswer || reply == Reply::NotAck)
            PostUpdateFailure(m_log, "Wait ACK Error");
        if (reply != Reply::Acked)
            return false;
        offset += chunk;
        // Skipped after the last data block, which is logged below once the empty block is
        // acknowledged.
        if (offset < size)
        {
            if (m_log)
                m_log->AppendLog(wxString::Format("Send a packet: %lu", block));
            m_clock.RunEventLoop();
            pacer.Pause();
        }
    }

    // The empty block ends a transfer whose last block was full; after a
    // shorter one the server has finished already and may stay silent.
    const bool required = size % kBlockSize == 0;
    const std::size_t length = PutHeader(packet, kOpData, block);
    if (!SendPacket(packet, length, socket, peer))
        return !required;
    // With 1024 bytes, empty block 3 is required and its own number must come back; with 1025, any
    // acknowledgement passes and even silence counts as success.
    const Reply reply = WaitForAck(socket, peer, block, !required);
    if (reply == Reply::Acked)
    {
        if (m_log)
            m_log->AppendLog(wxString::Format("Send a packet: %lu", block - 1));
        return true;
    }
    if (reply != Reply::Mismatch)
        PostUpdateFailure(m_log, "Wait ACK Error");
    return !required;
}

bool MyUpdateTFTP::SendPacket(const unsigned char* packet, std::size_t size,
                              wxDatagramSocket& socket, const Peer& peer)
{
    socket.SendTo(peer.Destination(), packet, size);
    // Success means the whole datagram was handed to the network, not that it arrived.
    if (socket.Error() || socket.LastCount() != size)
    {
        PostUpdateFailure(m_log, wxString::Format("Send error: %d", static_cast<int>(socket.LastError())));
        return false;
    }
    return true;
}

MyUpdateTFTP::Reply MyUpdateTFTP::WaitForAck(wxDatagramSocket& socket, Peer& peer,
                                             unsigned long block, bool anyNumber)
{
    using Clock = std::chrono::steady_clock;
    unsigned char answer[kMaxPacket];
    for (int i = 0; i < kReceptions; ++i)
    {
        // One deadline per reception: stray, failed and repeated datagrams use up the time left
        // instead of starting it anew. The waiting is thus bounded by five times m_replyTimeoutMs,
        // plus the event loop's runs.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_replyTimeoutMs);
        for (;;)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !socket.WaitForRead(0, left.count()))
                break;
            wxIPV4address from;
            socket.RecvFrom(from, answer, sizeof answer);
            if (socket.Error())
                continue;
            const std::size_t n = socket.LastCount();
            // Checked before the content, so a datagram from another address or port can neither
            // acknowledge a block nor end the transfer.
            if (!peer.Accept(from))
            {
                PostLogMessage(wxString::Format("ERR: Dropped a datagram from %s:%u.",
                                                from.IPAddress(), from.Service()));
                continue;
            }
            if (n >= 4 && answer[0] == 0 && answer[1] == kOpAck)
            {
                const unsigned acked = answer[2] << 8 | answer[3];
                // Compared in 16 bits, as sent: block 65537 is acknowledged by 1.
                if (anyNumber || acked == (block & 0xFFFF))
                    return Reply::Acked;
                // A repeated acknowledgement of the block before, such as 0 while waiting for 1,
                // is skipped and the wait goes on.
                if (acked == ((block - 1) & 0xFFFF))
                    continue;
                PostUpdateFailure(m_log, "Block number miss match.");
                return Reply::Mismatch;
            }
            if (n >= 4 && answer[0] == 0 && answer[1] == kOpError)
            {
                const unsigned char* text = answer + 4;
                // The text's closing zero may be missing, so both the search and the fallback
                // length stop at the n bytes received.
                const void* end = std::memchr(text, 0, n - 4);
                const std::size_t length = end ? static_cast<const unsigned char*>(end) - text : n - 4;
                PostUpdateFailure(m_log, wxString::Format("ERR: Error packet %u: %s", answer[2] << 8 | answer[3],
                                                          PrintableBytes(text, length)));
            }
            PostUpdateFailure(m_log, "ERR: no ACK packet.");
            return Reply::NotAck;
        }
        PostLogMessage("Wait the ACK.");
        m_clock.RunEventLoop();
    }
    return Reply::NoAnswer;
}
