#pragma once
// One camera simulator (tools/camsim) as a subprocess of a test. It binds
// 127.0.0.1 on a free port unless told otherwise, writes its traffic log into
// a fresh temporary folder, takes control commands on its standard input and
// ends when the fixture stops it, or on its own when the test process dies
// (its standard input closes).
//
//   auto cam = CamsimProcess::Start(CamsimConfig{}, &error);
//   ASSERT_TRUE(cam) << error;
//   send to 127.0.0.1:cam->UdpPort() ... ;
//   cam->Control("fault silence match=090002 count=1");
//   cam->WaitForLog([](auto& log) { return log.size() >= 2; }, 2000);
//
// Not thread-safe: one test thread drives one process.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CamsimLog.h"

namespace veldran::test {

struct CamsimConfig {
  bool udp = true;
  std::string address = "127.0.0.1";
  int port = 0;                // 0: a port free at every address
  bool replyToSource = true;   // false: replies go to the sender's host at replyPort
  int replyPort = 52381;
  bool pty = false;            // also serve a serial line on a pseudo-terminal
  // The link that names that line; empty: one in the process's own folder.
  // Never the terminal's own /dev/pts/N: that number goes to the next
  // terminal made on the machine once this one is gone.
  std::string serialLink;
  std::vector<int> cameras;    // serial camera addresses; empty: camera 1
  int family = 0x06;
  int model = 0x01;
  int rom = 0x0100;
  int replyDelayMs = 0;
  int completionDelayMs = 10;
  std::vector<std::string> faults;     // --fault rules
  std::vector<std::string> extraArgs;  // any further camsim options
  std::string netns;                   // run inside this network namespace
  std::string logPath;                 // empty: a file in a fresh temporary folder
};

class CamsimProcess {
 public:
  // Null with a reason when the simulator did not come up within timeoutMs.
  static std::unique_ptr<CamsimProcess> Start(const CamsimConfig& config, std::string* error, int timeoutMs = 5000);
  ~CamsimProcess();
  CamsimProcess(const CamsimProcess&) = delete;
  CamsimProcess& operator=(const CamsimProcess&) = delete;

  const std::string& UdpAddress() const { return m_udpAddress; }
  int UdpPort() const { return m_udpPort; }
  // Where replies come from under the second-address fault.
  int SecondPort() const { return m_secondPort; }
  // The link naming the serial line; removed before the simulator lets go of
  // the terminal, so nothing reaches another process's terminal through it.
  const std::string& SerialPath() const { return m_serialPath; }
  const std::string& LogPath() const { return m_logPath; }
  pid_t Pid() const { return m_pid; }

  // One control command (see camsim --help); the answer line, or "" when none
  // came within timeoutMs.
  std::string Control(const std::string& command, int timeoutMs = 2000);
  // Control() that expects "ok"; returns the text after it, or the whole
  // answer prefixed "FAILED: " otherwise.
  std::string MustControl(const std::string& command);

  std::vector<CamsimLogRecord> Log() const { return ReadCamsimLog(m_logPath); }
  // How many records the simulator has received so far: a mark for the two below.
  size_t ReceivedCount() const;
  // What it received from the mark on, in order.
  std::vector<CamsimLogRecord> ReceivedSince(size_t mark = 0) const;
  // The VISCA packets among them as hexadecimal text, those that came by UDP
  // without their 8-byte header; times, when given, gets when each arrived.
  std::vector<std::string> PacketsSince(size_t mark, std::vector<int64_t>* times = nullptr) const;
  // Re-reads the log until done(log) holds; false at the deadline.
  bool WaitForLog(const std::function<bool(const std::vector<CamsimLogRecord>&)>& done, int timeoutMs) const;

  // Ends the simulator (closing its input, then SIGKILL after timeoutMs);
  // returns its exit status as waitpid gives it, -1 when it had to be killed.
  int Stop(int timeoutMs = 3000);

 private:
  CamsimProcess() = default;
  bool ReadLine(std::string* line, int timeoutMs);

  pid_t m_pid = -1;
  int m_toChild = -1;
  int m_fromChild = -1;
  std::string m_buffered;
  std::string m_tempDir;
  std::string m_logPath;
  std::string m_udpAddress;
  int m_udpPort = 0;
  int m_secondPort = 0;
  std::string m_serialPath;
};

// Path of the camsim executable of this build.
std::string CamsimExecutable();

}  // namespace veldran::test
