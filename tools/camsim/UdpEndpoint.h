#pragma once
// VISCA over IP: datagrams of an 8-byte header (payload type, payload length,
// sequence number, all big-endian) and one VISCA packet. Requests are 01 00
// (command) or 01 10 (inquiry); every reply is 01 11 with the request's
// sequence number, sent to the requester's host at the reply port (52381
// unless told otherwise) or to the request's source port.
#include <netinet/in.h>

#include <string>

#include "EventLoop.h"
#include "FaultPlan.h"
#include "SimCamera.h"
#include "TrafficLog.h"

namespace camsim {

class UdpEndpoint {
 public:
  UdpEndpoint(EventLoop& loop, SimCamera& camera, int cameraNumber, FaultPlan& faults, TrafficLog& log);
  ~UdpEndpoint();
  UdpEndpoint(const UdpEndpoint&) = delete;
  UdpEndpoint& operator=(const UdpEndpoint&) = delete;

  // Binds address:port and the second address (secondAddress empty: the same
  // address, a free port).
  bool Open(const std::string& address, int port, const std::string& secondAddress, int secondPort,
            std::string* error);

  std::string LocalText() const;
  std::string SecondText() const;

  // 0: reply to the request's source port.
  void SetReplyPort(int port) { m_replyPort = port; }
  int ReplyPort() const { return m_replyPort; }

 private:
  void OnReadable();
  void Send(const Outgoing& reply, const sockaddr_in& to, uint32_t sequence);

  EventLoop& m_loop;
  SimCamera& m_camera;
  int m_cameraNumber;
  FaultPlan& m_faults;
  TrafficLog& m_log;
  int m_fd = -1;
  int m_secondFd = -1;
  sockaddr_in m_local{};
  sockaddr_in m_second{};
  int m_replyPort = 52381;
};

}  // namespace camsim
