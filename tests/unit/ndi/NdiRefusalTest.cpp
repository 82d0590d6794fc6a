// Bad input from the network: each connection that carries it is closed with
// a log line, nothing crashes and nothing is allocated beyond the limits.
// Messages are typed here byte by byte from the wire format, not made by the
// runtime's own encoder.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "support/ndi/NdiTestSupport.h"
#include "Platform/Ndi/NdiDiscoveryResponder.h"
#include "Platform/Ndi/NdiLog.h"
#include "Platform/Ndi/NdiSocket.h"
#include "Platform/Ndi/NetNdiBackend.h"

using namespace ndi_test;
using Bytes = std::vector<uint8_t>;

namespace {

// Stands in as the runtime's log handler for as long as it lives and keeps each line it is given.
// The handler captures this object, so the destructor takes it out before the lock and the lines
// are destroyed. That leaves no handler at all rather than an earlier one, so recorders can't be
// nested.
class LogRecorder
{
public:
    LogRecorder()
    {
        NdiSetLogHandler([this](const std::string& line) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_lines.push_back(line);
        });
    }
    ~LogRecorder() { NdiSetLogHandler(nullptr); }
    // Polls for up to five seconds, since the line may come from another thread. It searches what
    // has been logged since construction, not just new lines, so cases that share a recorder need
    // fragments that differ from each other.
    bool WaitFor(const std::string& fragment)
    {
        return WaitUntil(
            [&] {
                std::lock_guard<std::mutex> hold(m_lock);
                for (const std::string& l : m_lines)
                    if (l.find(fragment) != std::string::npos)
                        return true;
                return false;
            },
            5s);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// Appends the value lowest byte first, whatever the byte order of the host: 1001, which is 0x3E9,
// becomes E9 03 00 00.
void U32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// The eight bytes that open each message on a connection: four letters, the kind, three zeros.
// These tests use kind 1 for the hello, 2 for video and 3 for a PTZ request.
Bytes Preamble(uint8_t kind)
{
    return {'V', 'N', 'D', 'V', kind, 0, 0, 0};
}

// Builds a complete 48-byte header: 8 bytes of preamble, eight 32-bit fields (32 bytes) and a
// 64-bit timestamp. Nothing is checked for consistency, so a caller can put one wrong value among
// right ones.
Bytes VideoHeader(uint32_t w, uint32_t h, uint32_t format, uint32_t fourCC, uint32_t stride, uint32_t length)
{
    Bytes b = Preamble(2);
    for (uint32_t v : {w, h, format, fourCC, stride, 30000u, 1001u, length})
        U32(b, v);
    // The low half goes first, then the high half, so the receiver reads the 64-bit value 5.
    U32(b, 5); // timestamp
    U32(b, 0);
    return b;
}

// The R sits in the lowest byte, so U32 puts the four letters on the wire in reading order.
const uint32_t kRGBX = 'R' | 'G' << 8 | 'B' << 16 | 'X' << 24;

// Binds to port 0, which lets the kernel choose a free port, and reads the chosen one back with
// getsockname. Tests running side by side therefore don't compete for a fixed port.
NdiSocket Listen(uint16_t* port)
{
    NdiSocket s(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(s.Fd(), reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(s.Fd(), 4);
    ::getsockname(s.Fd(), reinterpret_cast<sockaddr*>(&a), &size);
    *port = ntohs(a.sin_port);
    return s;
}

// The poll bounds the wait, because a plain accept would hang the test if the runtime never
// connected. A timeout gives an empty socket, which the caller has to check with Valid().
NdiSocket Accept(const NdiSocket& listener, int timeoutMs = 5000)
{
    pollfd p = {listener.Fd(), POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return NdiSocket();
    return NdiSocket(::accept(listener.Fd(), nullptr, nullptr));
}

// True when the peer closes within the time (anything it sends is skipped).
bool PeerCloses(const NdiSocket& s, int timeoutMs = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char sink[256];
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd p = {s.Fd(), POLLIN, 0};
        // Waits in short slices so that the deadline is looked at again even when the peer stays
        // silent.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        // Zero is an orderly close. An error counts too, because a peer that closes with bytes
        // still unread may reset the connection instead.
        if (::recv(s.Fd(), sink, sizeof sink, 0) <= 0)
            return true;
    }
    return false;
}

// A receiver of the network runtime connected to a listener of the test's.
class FakePeerSender : public testing::Test
{
protected:
    // The listener comes before the connect because its port goes into the source's address. The
    // backend is selected before the library is initialised, and its group is unique to keep other
    // tests' sources apart.
    void SetUp() override
    {
        NdiConfig config;
        config.group = UniqueGroup("refuse");
        NdiSelectBackend(std::make_shared<NetNdiBackend>(config));
        ASSERT_TRUE(NDIlib_initialize());
        m_listener = Listen(&m_port);
        m_receiver = NDIlib_recv_create_v3(nullptr);
        const std::string url = "127.0.0.1:" + std::to_string(m_port);
        NDIlib_source_t source;
        source.p_url_address = url.c_str();
        NDIlib_recv_connect(m_receiver, &source);
    }
    // Undoes SetUp in reverse: the receiver goes while the library is still up, and the backend is
    // deselected last.
    void TearDown() override
    {
        NDIlib_recv_destroy(m_receiver);
        NDIlib_destroy();
        NdiSelectBackend(nullptr);
    }

    // Accepts the receiver and checks its hello, byte for byte.
    NdiSocket Connection()
    {
        NdiSocket s = Accept(m_listener);
        // An EXPECT, since an ASSERT can't be used in a function that returns a value. Callers
        // find out about a bad socket when their own send fails.
        EXPECT_TRUE(s.Valid());
        Bytes hello(12);
        EXPECT_EQ(s.ReceiveAll(hello.data(), hello.size()), NdiSocket::Received::kAll);
        // After the preamble come four bytes of body. The refusal cases for the other direction
        // show two of them: the first is the protocol version, the third the colour format.
        EXPECT_EQ(hello, (Bytes{'V', 'N', 'D', 'V', 1, 0, 0, 0, 1, 100, 2, 0}));
        return s;
    }

    // Declared first, so it is destroyed after the other members and still takes the lines logged
    // during TearDown.
    LogRecorder m_log;
    NdiSocket m_listener;
    uint16_t m_port = 0;
    NDIlib_recv_instance_t m_receiver = nullptr;
};

TEST_F(FakePeerSender, AHandTypedFrameIsTakenSoTheRefusalsBelowAreNoAccident)
{
    NdiSocket s = Connection();
    // Two pixels of four bytes make a stride of 8, and one row makes a payload of 8, so each field
    // agrees with the others.
    Bytes message = VideoHeader(2, 1, 1, kRGBX, 8, 8);
    for (uint8_t v : {1, 2, 3, 255, 4, 5, 6, 255})
        message.push_back(v);
    ASSERT_TRUE(s.SendAll(message.data(), message.size()));
    NDIlib_video_frame_v2_t frame;
    ASSERT_EQ(NDIlib_recv_capture_v2(m_receiver, &frame, nullptr, nullptr, 3000), NDIlib_frame_type_video);
    EXPECT_EQ(frame.xres, 2);
    EXPECT_EQ(frame.timestamp, 5);
    // The payload must come through unchanged. It is compared before the frame is freed, as the
    // pixels belong to the frame until then.
    EXPECT_EQ(Bytes(frame.p_data, frame.p_data + 8), Bytes(message.end() - 8, message.end()));
    NDIlib_recv_free_video_v2(m_receiver, &frame);
}

// One row of a refusal table, used for both directions. The last field is a fragment of the
// expected log line, not the whole line.
struct BadInput
{
    const char* what;
    Bytes bytes;
    bool closeAfter; // the test closes its end after sending (a cut message)
    const char* logged;
};

TEST_F(FakePeerSender, BadInputClosesTheConnectionWithALogLineAndTheReceiverComesBack)
{
    // As long as a full header, so it is the content that is refused and not the length. The copy
    // takes 35 characters and the closing zero; the rest stays zero.
    Bytes garbage(48, 0);
    std::memcpy(garbage.data(), "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n", 36);
    Bytes unknownKind = Preamble(9);
    unknownKind.resize(48);
    Bytes ptzKind = Preamble(3);
    ptzKind.resize(48);
    // The header is valid and promises 1024 bytes (16 rows of 64). One case sends only its first
    // 20 bytes, the other sends all 48 and then just 100 bytes of payload.
    Bytes cut = VideoHeader(16, 16, 1, kRGBX, 64, 1024);
    const Bytes shortHeader(cut.begin(), cut.begin() + 20);
    cut.resize(cut.size() + 100, 0x55);

    // Each video row keeps its other fields in step, so the named one is what gets refused. For
    // width, 100000 x 4 = 400000 and x 10 = 4000000 agree; for stride, 60 x 16 = 960 matches the
    // wrong stride, while 16 pixels need 64.
    const BadInput cases[] = {
        {"garbage", garbage, false, "garbage instead of a message header from 127.0.0.1:"},
        {"unknown kind", unknownKind, false, "unknown message kind 9"},
        {"a receiver's message", ptzKind, false, "unexpected message kind 3"},
        {"width beyond limits", VideoHeader(100000, 10, 1, kRGBX, 400000, 4000000), false,
         "frame size 100000x10 beyond limits"},
        {"zero height", VideoHeader(16, 0, 1, kRGBX, 64, 0), false, "frame size 16x0 beyond limits"},
        {"256 MiB", VideoHeader(8192, 8192, 1, kRGBX, 32768, 0x10000000u), false, "frame size 8192x8192 beyond limits"},
        {"stride", VideoHeader(16, 16, 1, kRGBX, 60, 960), false, "stride 60 does not match width 16"},
        {"length", VideoHeader(16, 16, 1, kRGBX, 64, 0xFFFFFFFFu), false, "payload length 4294967295"},
        {"format", VideoHeader(16, 16, 7, kRGBX, 64, 1024), false, "unknown frame format 7"},
        {"FourCC", VideoHeader(16, 16, 1, 0x59565955u, 64, 1024), false, "unsupported FourCC"},
        {"short header", shortHeader, true, "short message header"},
        {"cut frame", cut, true, "frame cut short"},
    };
    for (const BadInput& c : cases)
    {
        SCOPED_TRACE(c.what);
        NdiSocket s = Connection();
        ASSERT_TRUE(s.SendAll(c.bytes.data(), c.bytes.size()));
        // A cut message looks merely slow until the stream ends, so the test has to end it. In the
        // other cases the runtime must close by itself, and this is checked while the test's
        // socket is still open.
        if (c.closeAfter)
            s.Shutdown();
        else
            EXPECT_TRUE(PeerCloses(s));
        EXPECT_TRUE(m_log.WaitFor(c.logged));
        NDIlib_video_frame_v2_t frame;
        // Asked with no waiting, once the refusal has been logged: no part of the bad message may
        // turn up as a frame.
        EXPECT_EQ(NDIlib_recv_capture_v2(m_receiver, &frame, nullptr, nullptr, 0), NDIlib_frame_type_none);
        // The next round's Connection() shows it reconnects.
    }
    // The last case has no next round to show the reconnect, so it is checked here.
    NdiSocket last = Connection();
    EXPECT_TRUE(last.Valid());
}

// A sender of the network runtime, reached by a raw connection of the test's.
class FakePeerReceiver : public testing::Test
{
protected:
    // Uses the backend directly, without the library calls on top. The PTZ callback may run on a
    // thread of the runtime, so the list it fills is guarded by the lock.
    void SetUp() override
    {
        NdiConfig config;
        config.group = UniqueGroup("refuse");
        m_backend = std::make_shared<NetNdiBackend>(config);
        NdiSenderSettings settings;
        settings.name = "Target";
        settings.onPtz = [this](const NdiPtzCall& c) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_ptz.push_back(c);
        };
        m_sender = m_backend->CreateSender(settings);
        ASSERT_TRUE(m_sender);
    }

    // Connects a plain socket to the address the sender itself gives. No hello is sent, so each
    // test decides what the first bytes are.
    NdiSocket Dial()
    {
        sockaddr_in a{};
        NdiSocket::ParseUrl(m_sender->Url(), &a);
        NdiSocket s(::socket(AF_INET, SOCK_STREAM, 0));
        EXPECT_EQ(::connect(s.Fd(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        return s;
    }

    LogRecorder m_log;
    std::shared_ptr<NdiBackend> m_backend;
    std::unique_ptr<NdiSender> m_sender;
    std::mutex m_lock;
    std::vector<NdiPtzCall> m_ptz;
};

TEST_F(FakePeerReceiver, AHandTypedHelloAndPtzRequestAreTaken)
{
    NdiSocket s = Dial();
    // Two messages in a single send: a hello of 12 bytes and a PTZ request of 20. The sender has
    // to find the boundary from the format, not from how the bytes arrive.
    Bytes message = {'V', 'N', 'D', 'V', 1, 0, 0, 0, 1, 0, 2, 0, 'V', 'N', 'D', 'V', 3, 0, 0, 0, 2, 0, 0, 0};
    U32(message, 0xBF800000u); // -1.0f
    U32(message, 0);
    ASSERT_TRUE(s.SendAll(message.data(), message.size()));
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::lock_guard<std::mutex> hold(m_lock);
            return !m_ptz.empty();
        },
        3s));
    EXPECT_EQ(m_ptz[0], (NdiPtzCall{NdiPtzCall::kZoomSpeed, -1.0f, 0.0f}));
}

TEST_F(FakePeerReceiver, BadInputFromAReceiverClosesItsConnection)
{
    const Bytes hello = {'V', 'N', 'D', 'V', 1, 0, 0, 0, 1, 100, 2, 0};
    // Puts a good hello in front, so the refusal is about what follows it. Rows that don't use
    // this are refused on their first message.
    auto then = [&](Bytes more) {
        Bytes b = hello;
        b.insert(b.end(), more.begin(), more.end());
        return b;
    };
    // The version and colour format rows differ from the good hello in one byte each. The short
    // PTZ row stops after 10 of the request's 20 bytes.
    const BadInput cases[] = {
        {"garbage first", Bytes(20, 'x'), false, "garbage instead of a message header from receiver"},
        {"video before hello", Preamble(2), false, "a message before the hello"},
        {"hello version", {'V', 'N', 'D', 'V', 1, 0, 0, 0, 2, 100, 2, 0}, false, "unknown protocol version 2"},
        {"colour format", {'V', 'N', 'D', 'V', 1, 0, 0, 0, 1, 100, 1, 0}, false, "unsupported colour format 1"},
        {"PTZ kind", then({'V', 'N', 'D', 'V', 3, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false,
         "unknown PTZ request 9"},
        {"second hello", then(hello), false, "unexpected message kind 1"},
        {"short PTZ", then({'V', 'N', 'D', 'V', 3, 0, 0, 0, 1, 0}), true, "short PTZ request"},
    };
    for (const BadInput& c : cases)
    {
        SCOPED_TRACE(c.what);
        NdiSocket s = Dial();
        ASSERT_TRUE(s.SendAll(c.bytes.data(), c.bytes.size()));
        // Ends only the test's sending direction, so the sender meets the end of the stream in the
        // middle of a request.
        if (c.closeAfter)
            ::shutdown(s.Fd(), SHUT_WR);
        else
            EXPECT_TRUE(PeerCloses(s));
        EXPECT_TRUE(m_log.WaitFor(c.logged));
    }
    // Refused connections must also leave the sender's count. That may happen a little after the
    // socket closes, so it is polled for.
    EXPECT_TRUE(WaitUntil([&] { return m_sender->ConnectionCount() == 0; }, 10s));
}

TEST(DiscoveryResponder, BadDatagramsAreIgnoredWithALogLineAndQueriesStillAnswered)
{
    LogRecorder log;
    NdiDiscoveryResponder responder(42, "refuse-responder");
    ASSERT_TRUE(responder.Valid());
    // The pointer serves as the key of the entry; Remove is given the same one at the end.
    responder.Add(&responder, "Cam", "127.0.0.1:5000");

    NdiSocket s(::socket(AF_INET, SOCK_DGRAM, 0));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(responder.Port());
    auto send = [&](const Bytes& b) {
        ::sendto(s.Fd(), b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    };
    // Byte 5 is the kind, 1 for a query and 2 for an answer, and byte 6 the number of entries. The
    // last byte, 16, is the length of the group name appended below.
    Bytes query = {'V', 'N', 'D', 'S', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16};
    const std::string group = "refuse-responder";
    query.insert(query.end(), group.begin(), group.end());

    send(Bytes(20000, 'V'));
    EXPECT_TRUE(log.WaitFor("datagram too long"));
    // The query turned into an answer that claims 65 entries and carries none.
    Bytes manyEntries = query;
    manyEntries[5] = 2;
    manyEntries[6] = 65;
    send(manyEntries);
    EXPECT_TRUE(log.WaitFor("bad entry count"));

    // Sent from the same socket after both bad datagrams. Had either of them been answered, that
    // reply would be read first and fail the comparison.
    send(query);
    pollfd p = {s.Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    Bytes answer(2048);
    answer.resize(size_t(::recv(s.Fd(), answer.data(), answer.size(), 0)));
    // An answer with one entry. The responder's id, 42, fills eight bytes, lowest first, and the
    // group comes back as it was asked.
    Bytes expected = {'V', 'N', 'D', 'S', 1, 2, 1, 0, 42, 0, 0, 0, 0, 0, 0, 0, 16};
    expected.insert(expected.end(), group.begin(), group.end());
    // The entry: 3 and 0 ahead of the three letters of the name, then 14, the length of the
    // address that follows.
    for (uint8_t b : {uint8_t(3), uint8_t(0), uint8_t('C'), uint8_t('a'), uint8_t('m'), uint8_t(14)})
        expected.push_back(b);
    const std::string url = "127.0.0.1:5000";
    expected.insert(expected.end(), url.begin(), url.end());
    EXPECT_EQ(answer, expected);
    responder.Remove(&responder);
}

} // namespace
