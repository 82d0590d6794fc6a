/*
 * Sends and receives datagrams on one bound IPv4 socket and converts bytes to and from hexadecimal
 * text. SendTo and Receive share that socket, so a reply to a sent datagram's source arrives where
 * Receive reads.
 */
#include "UdpTestPeer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "CamsimLog.h"

namespace veldran::test {

ByteVector HexBytes(const std::string& text) {
  ByteVector out;
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  // Spaces are already gone, so "8 1" reads as 0x81; a last digit without a partner is dropped.
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::strtol(digits.substr(i, 2).c_str(), nullptr, 16)));
  return out;
}

std::string HexText(const ByteVector& bytes) {
  std::string out;
  for (uint8_t b : bytes) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%s%02x", out.empty() ? "" : " ", b);
    out += buf;
  }
  return out;
}

UdpTestPeer::UdpTestPeer(const std::string& address, int port) {
  m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  // A failure returns before m_port is set; the socket, if one was made, is closed by the
  // destructor.
  if (m_fd < 0 || inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1 ||
      bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    return;
  socklen_t len = sizeof a;
  // With port 0 the system picks one at bind, so the number is asked back here.
  getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
  m_port = ntohs(a.sin_port);
}

UdpTestPeer::~UdpTestPeer() {
  if (m_fd >= 0) close(m_fd);
}

void UdpTestPeer::SendTo(const std::string& address, int port, const ByteVector& bytes) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  a.sin_port = htons(static_cast<uint16_t>(port));
  sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

bool UdpTestPeer::Receive(Datagram* d, int timeoutMs) {
  pollfd p{m_fd, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  uint8_t buf[2048];
  sockaddr_in from{};
  socklen_t len = sizeof from;
  ssize_t n = recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
  // Zero is accepted, since an empty datagram is still one that arrived.
  if (n < 0) return false;
  d->arrivalUs = CamsimNowUs();
  d->bytes.assign(buf, buf + n);
  char host[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &from.sin_addr, host, sizeof host);
  d->fromAddress = host;
  d->fromPort = ntohs(from.sin_port);
  return true;
}

}  // namespace veldran::test
