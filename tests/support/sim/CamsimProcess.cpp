/*
 * Runs one simulator as a child process: commands go down a socket pair, answers come back through
 * a pipe, and traffic is read from the log file it writes. Start spawns it and returns it only
 * after its ready line, from which the ports are taken; Control then writes a line and reads one
 * line back. The queries on received packets read the whole log afresh, so callers pass a mark to
 * skip what they have seen. Stop undoes Start and may be called again.
 */
#include "CamsimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "UdpTestPeer.h"

extern char** environ;

namespace veldran::test {

namespace {

using Clock = std::chrono::steady_clock;

std::string Hex(int value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*x", digits, value);
  return buf;
}

std::string Token(const std::string& line, const std::string& key) {
  std::istringstream in(line);
  std::string word;
  while (in >> word)
    if (word.rfind(key + "=", 0) == 0) return word.substr(key.size() + 1);
  return "";
}

std::vector<std::string> Arguments(const CamsimConfig& c, const std::string& logPath, const std::string& link) {
  std::vector<std::string> args;
  if (!c.netns.empty()) args = {"ip", "netns", "exec", c.netns};
  args.push_back(CamsimExecutable());
  if (c.udp) {
    args.insert(args.end(), {"--udp", c.address + ":" + std::to_string(c.port)});
    args.insert(args.end(), {"--reply-port", c.replyToSource ? "source" : std::to_string(c.replyPort)});
  }
  if (c.pty) args.insert(args.end(), {"--pty", "--serial-link", link});
  if (!c.cameras.empty()) {
    std::string list;
    for (int n : c.cameras) list += (list.empty() ? "" : ",") + std::to_string(n);
    args.insert(args.end(), {"--cameras", list});
  }
  args.insert(args.end(), {"--family", Hex(c.family, 2), "--model", Hex(c.model, 2), "--rom", Hex(c.rom, 4)});
  args.insert(args.end(), {"--reply-delay", std::to_string(c.replyDelayMs), "--completion-delay",
                           std::to_string(c.completionDelayMs)});
  for (const std::string& f : c.faults) args.insert(args.end(), {"--fault", f});
  args.insert(args.end(), {"--log", logPath, "--control-stdin"});
  args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
  return args;
}

}  // namespace

std::string CamsimExecutable() { return VELDRAN_CAMSIM_PATH; }

std::unique_ptr<CamsimProcess> CamsimProcess::Start(const CamsimConfig& config, std::string* error, int timeoutMs) {
  // Tests put further cameras on the first one's port at other loopback
  // hosts. A port the system finds free at one host may be held at another
  // (by a test beside this one that is stopping its cameras), so the port is
  // one free at every address.
  if (config.udp && config.port == 0 && config.netns.empty()) {
    CamsimConfig onAFreePort = config;
    // The temporary peer closes its socket at the end of this statement, which frees the port for
    // the simulator. The nonzero port keeps the nested Start from coming back into this branch.
    onAFreePort.port = UdpTestPeer("0.0.0.0").Port();
    if (onAFreePort.port == 0) {
      *error = "no free UDP port";
      return nullptr;
    }
    return Start(onAFreePort, error, timeoutMs);
  }
  std::unique_ptr<CamsimProcess> p(new CamsimProcess);
  p->m_logPath = config.logPath;
  p->m_serialPath = config.serialLink;
  if (p->m_logPath.empty() || (config.pty && p->m_serialPath.empty())) {
    std::string dir = (std::filesystem::temp_directory_path() / "camsim-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
      *error = std::string("mkdtemp: ") + std::strerror(errno);
      return nullptr;
    }
    p->m_tempDir = dir;
    if (p->m_logPath.empty()) p->m_logPath = dir + "/traffic.jsonl";
    if (config.pty && p->m_serialPath.empty()) p->m_serialPath = dir + "/ttyCAM";
  }

  // A socket pair for the commands, so a write to a simulator that died gives
  // an error rather than SIGPIPE in the test.
  int in[2], out[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  std::vector<std::string> args = Arguments(config, p->m_logPath, p->m_serialPath);
  // argv points into the strings of args, so args must not change until the spawn is done.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 leaves the close-on-exec flag off the copies, so of the four ends the child keeps just
  // these two, as its standard input and output.
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  int rc = posix_spawnp(&p->m_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The test must give up the child's ends: while it held out[1], a read would not see the end of
  // the output when the simulator dies.
  close(in[0]);
  close(out[1]);
  p->m_toChild = in[1];
  p->m_fromChild = out[0];
  if (rc != 0) {
    p->m_pid = -1;
    *error = "cannot start " + args[0] + ": " + std::strerror(rc);
    return nullptr;
  }

  std::string ready;
  // On failure the return destroys p, whose destructor stops the child and removes the temporary
  // folder.
  if (!p->ReadLine(&ready, timeoutMs) || ready.rfind("ready", 0) != 0) {
    *error = "camsim did not come up (" + (ready.empty() ? std::string("no ready line") : ready) +
             "); see its message on standard error";
    return nullptr;
  }
  std::string udp = Token(ready, "udp");
  if (!udp.empty()) {
    size_t colon = udp.rfind(':');
    p->m_udpAddress = udp.substr(0, colon);
    p->m_udpPort = std::atoi(udp.c_str() + colon + 1);
    std::string second = Token(ready, "second");
    // Without a "second=" word rfind gives npos, and npos + 1 wraps to 0, so atoi reads the empty
    // text and the port is 0.
    p->m_secondPort = std::atoi(second.c_str() + second.rfind(':') + 1);
  }
  return p;
}

CamsimProcess::~CamsimProcess() {
  Stop();
  if (!m_tempDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_tempDir, ignored);
  }
}

// Takes one line from m_buffered, reading more only while it holds no newline. What follows the
// newline stays for the next call: when "ok\nok 5\n" arrives at once, two calls give "ok" and "ok
// 5".
bool CamsimProcess::ReadLine(std::string* line, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t nl = m_buffered.find('\n');
    if (nl != std::string::npos) {
      *line = m_buffered.substr(0, nl);
      m_buffered.erase(0, nl + 1);
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || m_fromChild < 0) return false;
    pollfd pfd{m_fromChild, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) <= 0) continue;
    char buf[512];
    ssize_t n = read(m_fromChild, buf, sizeof buf);
    if (n <= 0) return false;
    m_buffered.append(buf, size_t(n));
  }
}

std::string CamsimProcess::Control(const std::string& command, int timeoutMs) {
  if (m_toChild < 0) return "";
  std::string line = command + "\n";
  if (send(m_toChild, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return "";
  std::string answer;
  return ReadLine(&answer, timeoutMs) ? answer : "";
}

std::string CamsimProcess::MustControl(const std::string& command) {
  std::string answer = Control(command);
  if (answer == "ok") return "";
  if (answer.rfind("ok ", 0) == 0) return answer.substr(3);
  return "FAILED: " + command + " -> " + answer;
}

size_t CamsimProcess::ReceivedCount() const {
  return ReceivedSince(0).size();
}

// seen counts rx records only, since && skips the increment for the others: for rx, tx, rx and
// mark 1, the second rx is returned.
std::vector<CamsimLogRecord> CamsimProcess::ReceivedSince(size_t mark) const {
  std::vector<CamsimLogRecord> rx;
  size_t seen = 0;
  for (CamsimLogRecord& r : Log())
    if (r.dir == "rx" && seen++ >= mark) rx.push_back(std::move(r));
  return rx;
}

std::vector<std::string> CamsimProcess::PacketsSince(size_t mark, std::vector<int64_t>* times) const {
  constexpr size_t kUdpHeader = 8;
  std::vector<std::string> packets;
  for (const CamsimLogRecord& r : ReceivedSince(mark)) {
    const size_t header = r.via == "udp" ? kUdpHeader : 0;
    // A record with nothing after the header is skipped before either vector grows, so packets and
    // times stay in step. An 11-byte UDP record gives its last 3 bytes.
    if (r.bytes.size() <= header) continue;
    packets.push_back(HexText(ByteVector(r.bytes.begin() + header, r.bytes.end())));
    if (times) times->push_back(r.tUs);
  }
  return packets;
}

bool CamsimProcess::WaitForLog(const std::function<bool(const std::vector<CamsimLogRecord>&)>& done,
                               int timeoutMs) const {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done(Log())) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Closing the input asks the simulator to end; waitpid then polls without blocking until the
// deadline, and a child still running is killed and reaped. Each handle becomes -1 once released,
// so a second call, such as the destructor's, touches no closed descriptor or reaped process and
// returns 0.
int CamsimProcess::Stop(int timeoutMs) {
  // While the simulator lives its terminal's number is its own; gone first,
  // the link can never lead to the terminal that takes the number next.
  if (!m_serialPath.empty()) unlink(m_serialPath.c_str());
  if (m_toChild >= 0) {
    close(m_toChild);
    m_toChild = -1;
  }
  int status = 0;
  if (m_pid >= 0) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    pid_t done = 0;
    while ((done = waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (done == 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &status, 0);
      status = -1;
    }
    m_pid = -1;
  }
  if (m_fromChild >= 0) {
    // Closed last, so that output written while the simulator ends does not hit a pipe without a
    // reader.
    close(m_fromChild);
    m_fromChild = -1;
  }
  return status;
}

}  // namespace veldran::test
