#pragma once
// Serial VISCA: bare packets, each ending in FF, on one line shared by up to
// fifteen cameras. A packet whose address byte is 8n goes to camera n, which
// answers with the reply address (n + 8) << 4 (90 for camera 1, B0 for
// camera 3). The sender field of a reply has three bits, so cameras 8 to 15
// answer with 80 | (n & 7) << 4, like cameras 0 to 7; the log names the
// camera. Packets for cameras that are not on the line, and bytes that are no
// packet, are logged and get no answer, as on a real line.
#include <map>
#include <string>

#include "EventLoop.h"
#include "FaultPlan.h"
#include "SimCamera.h"
#include "TrafficLog.h"

namespace camsim {

class SerialLine {
 public:
  SerialLine(EventLoop& loop, std::map<int, SimCamera*> cameras, FaultPlan& faults, TrafficLog& log);
  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // A new pseudo-terminal pair; link, when not empty, becomes a symbolic link
  // to its terminal side.
  bool OpenPty(const std::string& link, std::string* error);
  // An existing terminal device, switched to raw mode.
  bool OpenDevice(const std::string& path, std::string* error);

  const std::string& DevicePath() const { return m_devicePath; }

  static uint8_t ReplyAddress(int camera);

 private:
  void OnReadable(short revents);
  void Handle(const Bytes& message);

  EventLoop& m_loop;
  std::map<int, SimCamera*> m_cameras;
  FaultPlan& m_faults;
  TrafficLog& m_log;
  int m_fd = -1;
  int m_slaveFd = -1;  // kept open so the master does not hang up between clients
  std::string m_devicePath;
  std::string m_link;
  Bytes m_pending;
};

}  // namespace camsim
