/*
 * Receives requests on one UDP socket, has the simulated camera answer them and sends the answers
 * back with any planned faults worked in. Open binds two sockets but watches only the first; the
 * second serves just to send replies from another address. OnReadable checks, logs and answers
 * each datagram, and Send later builds the reply header. The scheduled callbacks capture this, so
 * the endpoint must outlive them.
 */
#include "UdpEndpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ReplySchedule.h"

namespace camsim {

namespace {

constexpr uint8_t kReplyAddress = 0x90;  // the one camera behind an IP address

std::string Text(const sockaddr_in& a) {
  char host[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &a.sin_addr, host, sizeof host);
  return std::string(host) + ":" + std::to_string(ntohs(a.sin_port));
}

int BindUdp(const std::string& address, int port, sockaddr_in* bound, std::string* error) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  // inet_pton takes numeric IPv4 only, so a host name such as localhost is refused here.
  if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) {
    *error = "bad address " + address;
    return -1;
  }
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    *error = "cannot bind UDP " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
    // The error text is built first because close may change errno.
    if (fd >= 0) close(fd);
    return -1;
  }
  // With port 0 the kernel picks the port, so the real one is read back for LocalText and
  // SecondText.
  socklen_t len = sizeof *bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(bound), &len);
  return fd;
}

// The casts come before the shifts: a byte of 0x80 or more shifted by 24 would overflow a signed
// int. 00 00 01 02 gives 258.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

UdpEndpoint::UdpEndpoint(EventLoop& loop, SimCamera& camera, int cameraNumber, FaultPlan& faults, TrafficLog& log)
    : m_loop(loop), m_camera(camera), m_cameraNumber(cameraNumber), m_faults(faults), m_log(log) {}

UdpEndpoint::~UdpEndpoint() {
  if (m_fd >= 0) {
    // Unwatched before closing, so the loop does not hold a descriptor number the system may hand
    // out again.
    m_loop.UnwatchFd(m_fd);
    close(m_fd);
  }
  if (m_secondFd >= 0) close(m_secondFd);
}

bool UdpEndpoint::Open(const std::string& address, int port, const std::string& secondAddress, int secondPort,
                       std::string* error) {
  m_fd = BindUdp(address, port, &m_local, error);
  if (m_fd < 0) return false;
  // If this bind fails, the first socket stays open until the destructor closes it.
  m_secondFd = BindUdp(secondAddress.empty() ? address : secondAddress, secondPort, &m_second, error);
  if (m_secondFd < 0) return false;
  m_loop.WatchFd(m_fd, POLLIN, [this](short) { OnReadable(); });
  return true;
}

std::string UdpEndpoint::LocalText() const { return Text(m_local); }
std::string UdpEndpoint::SecondText() const { return Text(m_second); }

void UdpEndpoint::OnReadable() {
  // One wake-up may stand for several datagrams. The socket does not block, so recvfrom fails once
  // the queue is empty and ends the loop.
  for (;;) {
    uint8_t buf[2048];
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    ssize_t n = recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0) return;  // drained
    auto arrival = EventLoop::Clock::now();
    Bytes datagram(buf, buf + n);

    Bytes packet;
    // The size test must come first, as it guards the header bytes and keeps n - 8 from going
    // negative. A 14-byte datagram is framed when its length field says 6.
    bool framed = n >= 8 && size_t((buf[2] << 8) | buf[3]) == size_t(n - 8);
    if (framed) packet.assign(buf + 8, buf + n);
    int type = n >= 2 ? (buf[0] << 8 | buf[1]) : -1;
    bool typeFits = (type == 0x0100 && SimCamera::IsCommand(packet)) || (type == 0x0110 && SimCamera::IsInquiry(packet));
    const char* kind = !framed || !typeFits ? "malformed" : type == 0x0100 ? "command" : "inquiry";
    m_log.Write(LogEntry{"rx", "udp", m_cameraNumber, Text(from), Text(m_local), kind, datagram, ""});

    // Rules are taken before the camera is asked, because a refusal must keep the packet from
    // reaching it. An unframed datagram is looked up with an empty packet.
    std::vector<FaultRule> rules = m_faults.Take(packet, m_cameraNumber);
    std::vector<Reply> replies;
    // A refused command is answered at the camera's pace and changes nothing.
    if (framed && typeFits && !FaultPlan::Refuses(rules)) {
      replies = m_camera.Handle(packet, kReplyAddress, arrival);
    } else {
      replies = {m_camera.SyntaxError(kReplyAddress)};
    }
    // A datagram too short to hold a sequence number is answered with 0.
    uint32_t sequence = n >= 8 ? Be32(buf + 4) : 0;
    sockaddr_in to = from;
    if (m_replyPort) to.sin_port = htons(static_cast<uint16_t>(m_replyPort));
    // to and sequence are captured by value, since a delayed reply is sent after these locals are
    // gone.
    ScheduleReplies(m_loop, arrival, FaultPlan::Apply(replies, rules, kReplyAddress),
                    [this, to, sequence](const Outgoing& o) { Send(o, to, sequence); });
  }
}

void UdpEndpoint::Send(const Outgoing& o, const sockaddr_in& to, uint32_t sequence) {
  // The delta falsifies only the length field; the payload still goes out whole. Three bytes with
  // a delta of -5 give -2, which is clamped to 0.
  long length = long(o.bytes.size()) + o.headerLengthDelta;
  length = length < 0 ? 0 : length > 0xFFFF ? 0xFFFF : length;
  // Unsigned arithmetic wraps, so sequence 0 with a delta of -1 goes out as 0xFFFFFFFF.
  uint32_t seq = sequence + static_cast<uint32_t>(o.sequenceDelta);
  Bytes datagram{static_cast<uint8_t>(o.payloadType >> 8), static_cast<uint8_t>(o.payloadType),
                 static_cast<uint8_t>(length >> 8),        static_cast<uint8_t>(length),
                 static_cast<uint8_t>(seq >> 24),          static_cast<uint8_t>(seq >> 16),
                 static_cast<uint8_t>(seq >> 8),           static_cast<uint8_t>(seq)};
  datagram.insert(datagram.end(), o.bytes.begin(), o.bytes.end());
  int fd = o.fromSecondAddress ? m_secondFd : m_fd;
  sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  m_log.Write(LogEntry{"tx", "udp", m_cameraNumber, Text(to), Text(o.fromSecondAddress ? m_second : m_local),
                       KindName(o.kind), datagram, o.faults});
}

}  // namespace camsim
