/*
 * Builds the simulated cameras from the options, starts the transports around them and answers
 * text control commands. Start brings up the signal handling, log and fault rules first, then UDP,
 * video, the serial line and the control channel, and stops at the first failure. The transports
 * hold pointers or references to the same cameras, fault plan and log, so a change made through
 * Execute reaches the objects they were given. Execute splits a line into words, settles which
 * camera is meant, and passes get and set on to Get and Set.
 */
#include "Simulator.h"

#include <sstream>
#include <vector>

#include "CamVideoControl.h"
#include "Hex.h"
#include "StateFields.h"

namespace camsim {

namespace {

// Runs of whitespace count as one separator and there is no quoting. A blank line gives an empty
// vector, which Execute must rule out before it reads the first word.
std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::string Join(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  // The separator goes before every item but the first: "a" and "b" with "; " give "a; b", and an
  // empty list gives an empty string.
  for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
  return out;
}

}  // namespace

Simulator::Simulator(const Options& options) : m_options(options) {
  for (int n : m_options.cameras) {
    auto camera = std::make_unique<SimCamera>(m_options.version);
    camera->SetReplyDelay(m_options.replyDelayMs);
    camera->SetCompletionDelay(m_options.completionDelayMs);
    // The map owns the cameras and sorts them by number, so begin() is the lowest-numbered one
    // wherever a default camera is needed. A number listed twice keeps only the later camera.
    m_cameras[n] = std::move(camera);
  }
}

Simulator::~Simulator() {
  // The video's PTZ handler writes to the log: it goes first.
  if (m_video) {
    // The publisher uses the NDI library, so it has to be gone before the library is shut down. A
    // non-null m_video also means that NDIlib_initialize succeeded, which keeps the two calls
    // paired.
    m_video.reset();
    NDIlib_destroy();
  }
}

SimCamera* Simulator::Camera(int number) {
  auto it = m_cameras.find(number);
  return it == m_cameras.end() ? nullptr : it->second.get();
}

bool Simulator::Start(std::string* error) {
  if (!m_loop.Ok()) {
    *error = "cannot create the event loop";
    return false;
  }
  if (!m_loop.StopOnSignals(error) || !m_log.Open(m_options.logPath, error)) return false;
  for (const std::string& f : m_options.faults)
    if (!m_faults.Add(f, error)) return false;

  if (m_options.udp) {
    int first = m_cameras.begin()->first;
    // The UDP endpoint serves one camera only, the lowest-numbered; the serial line below gets
    // them all.
    m_udp = std::make_unique<UdpEndpoint>(m_loop, *m_cameras.begin()->second, first, m_faults, m_log);
    m_udp->SetReplyPort(m_options.replyPort);
    if (!m_udp->Open(m_options.udpAddress, m_options.udpPort, m_options.secondAddress, m_options.secondPort, error))
      return false;
  }
  // Video comes after UDP because its default name contains the endpoint's local address.
  if (m_options.video && !StartVideo(error)) return false;
  if (m_options.pty || !m_options.serialDevice.empty()) {
    std::map<int, SimCamera*> line;
    // The line borrows plain pointers. They stay valid because m_cameras is declared before the
    // transports and is therefore destroyed after them.
    for (auto& c : m_cameras) line[c.first] = c.second.get();
    m_serial = std::make_unique<SerialLine>(m_loop, line, m_faults, m_log);
    bool opened = m_options.pty ? m_serial->OpenPty(m_options.serialLink, error)
                                : m_serial->OpenDevice(m_options.serialDevice, error);
    if (!opened) return false;
  }
  if (!m_options.controlPath.empty() || m_options.controlStdin) {
    m_control = std::make_unique<ControlChannel>(m_loop, [this](const std::string& line) { return Execute(line); });
    if (!m_options.controlPath.empty() && !m_control->ListenUnix(m_options.controlPath, error)) return false;
    if (m_options.controlStdin) m_control->ReadStdin([this] { m_loop.Stop(); });
  }
  return true;
}

// Call it after Start, since it asks the opened transports for their actual addresses. A part that
// was not started adds no token, and neither does control over stdin.
std::string Simulator::ReadyLine() const {
  std::string line = "ready";
  if (m_udp) line += " udp=" + m_udp->LocalText() + " second=" + m_udp->SecondText();
  if (m_serial) line += " serial=" + m_serial->DevicePath();
  if (!m_options.controlPath.empty()) line += " control=" + m_options.controlPath;
  if (m_video) line += " video=" + m_video->Url();
  return line;
}

bool Simulator::StartVideo(std::string* error) {
  CamVideoOptions video;
  video.name = m_options.videoName.empty() ? "CAMSIM " + m_udp->LocalText() : m_options.videoName;
  video.host = m_options.udpAddress;
  CamVideoControl::ParseSize(m_options.videoSize, &video.width, &video.height);
  video.rate = std::stod(m_options.videoRate);
  CamVideoControl::ParseFormat(m_options.videoFormat, &video.format);
  if (!NDIlib_initialize()) {
    *error = "the NDI runtime cannot run";
    return false;
  }
  const int camera = m_cameras.begin()->first;
  // The handler outlives this function, so the camera number is captured by value.
  m_video = std::make_unique<CamVideoPublisher>(*NdiCurrentBackend(), video, [this, camera](const NdiPtzCall& call) {
    m_log.WriteFields("rx", "ndi", camera, "ptz", CamVideoControl::PtzFields(call));
  });
  if (!m_video->Start(error)) {
    // Undoes the initialization here and leaves m_video null, so that the destructor does not call
    // NDIlib_destroy a second time.
    m_video.reset();
    NDIlib_destroy();
    return false;
  }
  return true;
}

std::string Simulator::Execute(const std::string& line) {
  std::vector<std::string> words = Split(line);
  if (words.empty()) return "error empty command";
  const std::string& command = words[0];

  // A trailing camera=N picks the camera of get and set.
  SimCamera* camera = m_cameras.begin()->second.get();
  // The selector is removed before the word counts are checked: "get zoom camera=2" becomes two
  // words and still matches get. It is checked for every command, so an unknown camera is an error
  // even where the command ignores the number.
  if (words.size() > 1 && words.back().rfind("camera=", 0) == 0) {
    long n = 0;
    // Camera() runs only after the number has parsed, and its null result for an absent camera
    // ends the command here, so the code below can rely on a non-null pointer.
    if (!ParseInt(words.back().substr(7), 1, 15, &n) || !(camera = Camera(int(n))))
      return "error no camera " + words.back().substr(7);
    words.pop_back();
  }

  if (command == "ping" && words.size() == 1) return "ok pong";
  if (command == "quit" && words.size() == 1) {
    m_loop.Stop();
    return "ok bye";
  }
  if (command == "faults" && words.size() == 1) return "ok " + Join(m_faults.Describe(), "; ");
  if (command == "clear-faults" && words.size() == 1) {
    m_faults.Clear();
    return "ok";
  }
  if (command == "fault") {
    // The rule is taken from the raw line, not from the words, so its spacing and a trailing
    // camera= word reach the fault plan unchanged.
    std::string rule = line.substr(line.find("fault") + 5);
    std::string why;
    if (!m_faults.Add(rule, &why)) return "error " + why;
    return "ok";
  }
  if (command == "fields" && words.size() == 1) return "ok " + Join(StateFieldNames(), " ");
  if (command == "video") {
    if (!m_video) return "error no video (start with --video)";
    const std::string why = CamVideoControl::Apply(*m_video, line);
    return why.empty() ? "ok" : "error " + why;
  }
  if (command == "get" && words.size() == 2) return Get(words[1], camera);
  if (command == "set" && words.size() == 3) return Set(words[1], words[2], camera);
  return "error unknown command '" + line + "'";
}

std::string Simulator::Get(const std::string& name, SimCamera* camera) {
  if (name == "reply-delay") return "ok " + std::to_string(camera->ReplyDelay());
  if (name == "completion-delay") return "ok " + std::to_string(camera->CompletionDelay());
  if (name == "reply-port") {
    if (!m_udp) return "error no UDP endpoint";
    // Port 0 stands for no fixed port and is reported as "source".
    return m_udp->ReplyPort() ? "ok " + std::to_string(m_udp->ReplyPort()) : "ok source";
  }
  int value = 0;
  if (!GetStateField(camera->State(), name, EventLoop::Clock::now(), &value)) return "error unknown field " + name;
  return "ok " + std::to_string(value);
}

std::string Simulator::Set(const std::string& name, const std::string& text, SimCamera* camera) {
  long v = 0;
  // The names that are not CameraState fields are handled first; whatever is left falls through to
  // the state table.
  if (name == "reply-port") {
    int port = 0;
    if (!m_udp) return "error no UDP endpoint";
    if (!ParseReplyPort(text, &port)) return "error bad port " + text;
    m_udp->SetReplyPort(port);
    return "ok";
  }
  if (name == "reply-delay" || name == "completion-delay") {
    // The limit of 600000 ms is ten minutes. The camera picked by camera=N plays no part here.
    if (!ParseInt(text, 0, 600000, &v)) return "error bad milliseconds " + text;
    // Delays belong to the whole line, like the camera's firmware speed.
    for (auto& c : m_cameras) {
      if (name == "reply-delay") c.second->SetReplyDelay(int(v));
      else c.second->SetCompletionDelay(int(v));
    }
    return "ok";
  }
  if (name == "rom") {
    if (!ParseInt(text, 0, 0xFFFF, &v)) return "error bad ROM version " + text;
    camera->SetRom(int(v));
    return "ok";
  }
  // The bounds are those of a 32-bit int, so the cast below cannot change the value.
  if (!ParseInt(text, -0x80000000L, 0x7FFFFFFFL, &v)) return "error bad value " + text;
  if (!SetStateField(camera->State(), name, int(v), EventLoop::Clock::now())) return "error unknown field " + name;
  return "ok";
}

}  // namespace camsim
