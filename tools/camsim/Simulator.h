#pragma once
// The whole simulator as one object: the cameras, their transports, the fault
// plan, the traffic log and the control commands, all on one event loop.
//
// Extension point: a further side of the simulator (such as a video source)
// is added in Start next to the UDP endpoint and the serial line, with
// Loop() for its descriptors and timers, Log() for its traffic, Camera(n)
// for the state it shows, and a token of its own in ReadyLine.
#include <map>
#include <memory>
#include <string>

#include "CamVideoPublisher.h"
#include "ControlChannel.h"
#include "EventLoop.h"
#include "FaultPlan.h"
#include "Options.h"
#include "SerialLine.h"
#include "SimCamera.h"
#include "TrafficLog.h"
#include "UdpEndpoint.h"

namespace camsim {

class Simulator {
 public:
  explicit Simulator(const Options& options);
  ~Simulator();

  bool Start(std::string* error);
  // "ready udp=... second=... serial=... control=..."
  std::string ReadyLine() const;
  void Run() { m_loop.Run(); }

  // One control command; the answer starts with "ok" or "error".
  std::string Execute(const std::string& line);

  EventLoop& Loop() { return m_loop; }
  TrafficLog& Log() { return m_log; }
  SimCamera* Camera(int number);

 private:
  bool StartVideo(std::string* error);
  std::string Get(const std::string& name, SimCamera* camera);
  std::string Set(const std::string& name, const std::string& value, SimCamera* camera);

  Options m_options;
  EventLoop m_loop;
  TrafficLog m_log;
  FaultPlan m_faults;
  std::map<int, std::unique_ptr<SimCamera>> m_cameras;
  std::unique_ptr<UdpEndpoint> m_udp;
  std::unique_ptr<SerialLine> m_serial;
  std::unique_ptr<ControlChannel> m_control;
  std::unique_ptr<CamVideoPublisher> m_video;
};

}  // namespace camsim
