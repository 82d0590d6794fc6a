#pragma once
// Scripted misbehaviour. A rule names a fault, optionally the packets it hits
// (a byte prefix of the packet after its address byte), the serial camera it
// hits, and how many packets it hits before it retires itself:
//
//   KIND[=VALUE] [match=HEX] [camera=N] [count=N]
//
// Tokens are separated by blanks or commas. Kinds:
//   syntax-error         one error reply y0 60 02 FF instead of the replies
//   not-executable       one error reply y0 61 41 FF instead of the replies
//   silence              no reply at all
//   delay=MS             every reply MS later
//   completion-first     the completion goes out first, the acknowledge after
//   wrong-length=N       N bytes added (N < 0: removed) before the final FF
//   duplicate=MS         every reply sent again MS later (default 100)
//   wrong-type=HHHH      network: payload type HHHH instead of 01 11 (default 01 10)
//   wrong-seq=N          network: sequence number off by N (default 1)
//   header-length=N      network: header length field off by N (default 1)
//   second-address       network: replies leave from the second local address
#include <string>
#include <vector>

#include "Hex.h"
#include "SimCamera.h"

namespace camsim {

enum class FaultKind {
  SyntaxError,
  NotExecutable,
  Silence,
  Delay,
  CompletionFirst,
  WrongLength,
  Duplicate,
  WrongType,
  WrongSequence,
  HeaderLength,
  SecondAddress,
};

struct FaultRule {
  FaultKind kind = FaultKind::Silence;
  int value = 0;
  Bytes match;     // empty: every packet
  int camera = 0;  // 0: every camera
  int count = -1;  // -1: no end
};

// One reply as it will leave, with what the faults did to its framing.
struct Outgoing {
  Outgoing(Reply::Kind k, Bytes b, int delay) : kind(k), bytes(std::move(b)), delayMs(delay) {}
  Reply::Kind kind;
  Bytes bytes;
  int delayMs = 0;
  int payloadType = 0x0111;
  int sequenceDelta = 0;
  int headerLengthDelta = 0;
  bool fromSecondAddress = false;
  std::string faults;  // names of the faults applied, blank-separated
};

class FaultPlan {
 public:
  bool Add(const std::string& text, std::string* error);
  void Clear() { m_rules.clear(); }
  std::vector<std::string> Describe() const;

  // The rules that hit this packet of this camera; rules with a count are
  // used up by it.
  std::vector<FaultRule> Take(const Bytes& packet, int camera);

  // The rules answer the packet with an error reply: a real camera that
  // refuses a command leaves its settings as they were, so it is not carried out.
  static bool Refuses(const std::vector<FaultRule>& rules);

  // The replies as the rules shape them. replyAddress builds the error replies.
  static std::vector<Outgoing> Apply(const std::vector<Reply>& replies, const std::vector<FaultRule>& rules,
                                     uint8_t replyAddress);

  static const char* Name(FaultKind kind);

 private:
  std::vector<FaultRule> m_rules;
};

}  // namespace camsim
