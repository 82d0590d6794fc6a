#pragma once
// A plain UDP socket that plays the controller in tests of the simulator:
// sends hand-typed datagrams, receives replies with a deadline and the
// steady-clock time of their arrival.
#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

namespace veldran::test {

using ByteVector = std::vector<uint8_t>;

// "01 10 00 05" -> bytes; the test's own hand-typed text, so no error path.
ByteVector HexBytes(const std::string& text);
std::string HexText(const ByteVector& bytes);

struct Datagram {
  ByteVector bytes;
  std::string fromAddress;
  int fromPort = 0;
  int64_t arrivalUs = 0;  // steady clock, as the simulator's "t_us"
};

class UdpTestPeer {
 public:
  // Binds address:port (port 0: a free one); Ok() tells whether it worked.
  explicit UdpTestPeer(const std::string& address = "127.0.0.1", int port = 0);
  ~UdpTestPeer();
  UdpTestPeer(const UdpTestPeer&) = delete;
  UdpTestPeer& operator=(const UdpTestPeer&) = delete;

  bool Ok() const { return m_port != 0; }
  int Port() const { return m_port; }
  void SendTo(int port, const ByteVector& bytes) { SendTo("127.0.0.1", port, bytes); }
  void SendTo(const std::string& address, int port, const ByteVector& bytes);
  // False when nothing came within timeoutMs.
  bool Receive(Datagram* d, int timeoutMs = 2000);

 private:
  int m_fd = -1;
  int m_port = 0;
};

}  // namespace veldran::test
