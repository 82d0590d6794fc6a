/*
 * Serves one receiver with two threads that share the socket, the feed and three atomic flags. The
 * reader checks the hello, notes whether the proxy picture is wanted and then passes each PTZ
 * request to the handler. The writer waits for that hello and then sends one frame after another
 * from the feed. Whichever thread fails first calls End, which also gets the other one out of its
 * blocking call.
 */
#include "Platform/Ndi/NdiSenderConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include "Platform/Ndi/NdiLog.h"
#include "Platform/Ndi/NdiWire.h"

NdiSenderConnection::NdiSenderConnection(NdiSocket socket, std::string peer, NdiVideoFeed& feed,
                                         std::function<void(const NdiPtzCall&)> onPtz)
    : m_socket(std::move(socket)), m_peer(std::move(peer)), m_feed(feed), m_onPtz(std::move(onPtz))
{
    // Both threads use the socket and the flags at once, so they start only when every member is
    // initialised.
    m_reader = std::thread([this] { Read(); });
    m_writer = std::thread([this] { Write(); });
}

NdiSenderConnection::~NdiSenderConnection()
{
    // Must come before the joins: it is what releases threads blocked in the socket or in the
    // feed.
    End(std::string());
    m_reader.join();
    m_writer.join();
    // With the reader joined, m_proxy can no longer change, so the request counted in Read is
    // given back exactly once.
    if (m_proxy)
        m_feed.WantProxy(false);
}

void NdiSenderConnection::End(const std::string& fault)
{
    // Only the first caller gets past this, so errors that the shutdown itself causes in the other
    // thread are not logged.
    if (m_ended.exchange(true))
        return;
    if (!fault.empty())
        NdiLog("NDI: " + fault + " from receiver " + m_peer + "; connection closed");
    m_socket.Shutdown();
    m_feed.WakeAll();
}

void NdiSenderConnection::Read()
{
    uint8_t buffer[NdiWire::kPreambleSize + NdiWire::kVideoBodySize];
    pollfd first = {m_socket.Fd(), POLLIN, 0};
    // ReceiveAll sets no limit on the wait for a first byte, so this poll drops a peer that
    // connects and stays silent.
    if (::poll(&first, 1, kHelloTimeoutMs) <= 0)
        return End("no hello in time");
    NdiWire::MessageKind kind;
    if (m_socket.ReceiveAll(buffer, NdiWire::kPreambleSize) != NdiSocket::Received::kAll)
        return End("short hello");
    std::string fault = NdiWire::DecodePreamble(buffer, &kind);
    if (fault.empty() && kind != NdiWire::kHello)
        fault = "a message before the hello";
    if (!fault.empty())
        return End(fault);
    NdiWire::Hello hello;
    if (m_socket.ReceiveAll(buffer, NdiWire::kHelloBodySize, true) != NdiSocket::Received::kAll)
        return End("short hello");
    if (!(fault = NdiWire::DecodeHello(buffer, &hello)).empty())
        return End(fault);
    if (hello.bandwidth != 100)
    {
        // Set before m_helloDone, because the writer reads it as soon as it sees the hello done.
        m_proxy = true;
        m_feed.WantProxy(true);
    }
    m_helloDone = true;
    m_feed.WakeAll();

    while (!m_ended)
    {
        const NdiSocket::Received got = m_socket.ReceiveAll(buffer, NdiWire::kPreambleSize);
        // A stream that ends between two messages is a normal goodbye and is not logged; one cut
        // inside a header is.
        if (got != NdiSocket::Received::kAll)
            return End(got == NdiSocket::Received::kCut && !m_ended ? "short message header" : "");
        fault = NdiWire::DecodePreamble(buffer, &kind);
        if (fault.empty() && kind != NdiWire::kPtz)
            fault = "unexpected message kind " + std::to_string(kind);
        if (!fault.empty())
            return End(fault);
        NdiPtzCall call;
        if (m_socket.ReceiveAll(buffer, NdiWire::kPtzBodySize, true) != NdiSocket::Received::kAll)
            return End(m_ended ? "" : "short PTZ request");
        if (!(fault = NdiWire::DecodePtz(buffer, &call)).empty())
            return End(fault);
        if (m_onPtz)
            m_onPtz(call);
    }
}

void NdiSenderConnection::Write()
{
    // Nothing goes out before the hello says which picture to send.
    m_feed.WaitFor([this] { return m_ended || m_helloDone; });
    // The first published frame has generation 1, so a frame already in the feed goes out at once.
    uint64_t generation = 0;
    while (std::shared_ptr<const NdiFrame> frame = m_feed.WaitNewer(&generation, m_proxy, [this] { return m_ended.load(); }))
    {
        const std::vector<uint8_t> header = NdiWire::EncodeVideoHeader(*frame);
        if (!m_socket.SendAll(header.data(), header.size()) || !m_socket.SendAll(frame->data.data(), frame->data.size()))
            return End(std::string());
    }
}
