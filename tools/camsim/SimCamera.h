#pragma once
// One simulated camera: takes a bare VISCA packet (address byte .. FF) and
// says what the camera sends back, with the delay of each reply. Commands
// change the state and get an acknowledge (y0 41 FF) and a completion
// (y0 51 FF); inquiries get y0 50 <value> FF; anything else, and a malformed
// packet, gets a syntax error (y0 60 02 FF). The transports add the framing,
// the faults and the timing.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "CameraState.h"
#include "Hex.h"

namespace camsim {

struct VersionInfo {
  int vendor = 0x0001;
  int family = 0x06;
  int model = 0x01;
  int rom = 0x0100;
  int sockets = 0x02;
};

struct Reply {
  enum class Kind { Ack, Completion, Answer, Error };
  Kind kind;
  Bytes bytes;
  int delayMs;  // counted from the arrival of the request
};

const char* KindName(Reply::Kind kind);

class SimCamera {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SimCamera(const VersionInfo& version);

  // replyAddress is the first byte of every reply (90 over the network,
  // 0x80 + (n << 4) for camera n on a serial line).
  std::vector<Reply> Handle(const Bytes& packet, uint8_t replyAddress, Clock::time_point now);

  // The reply to a packet that is not VISCA at all (a broken frame around it).
  Reply SyntaxError(uint8_t replyAddress) const;

  CameraState& State() { return m_state; }
  const VersionInfo& Version() const { return m_version; }
  // Cameras of one line may carry different firmware.
  void SetRom(int rom) { m_version.rom = rom; }
  void SetReplyDelay(int ms) { m_replyDelayMs = ms; }
  void SetCompletionDelay(int ms) { m_completionDelayMs = ms; }
  int ReplyDelay() const { return m_replyDelayMs; }
  int CompletionDelay() const { return m_completionDelayMs; }

  // Byte 1 of a packet: 01 and 11 are commands, 09 and 19 inquiries.
  static bool IsCommand(const Bytes& packet);
  static bool IsInquiry(const Bytes& packet);

 private:
  CameraState m_state;
  VersionInfo m_version;
  int m_replyDelayMs = 0;
  int m_completionDelayMs = 10;
};

}  // namespace camsim
