/*
 * Parses fault rules from text, matches them against packets and reshapes the replies. Add checks
 * a rule completely before storing it. Take is the stateful step: it returns copies of the rules
 * that hit a packet and uses up their counts, so it should run once per packet, with its result
 * passed to both Refuses and Apply. Those two are static and work from that list alone, so a rule
 * that retired in Take still affects the packet that used it up.
 */
#include "FaultPlan.h"

#include <algorithm>
#include <sstream>

namespace camsim {

namespace {

// One row per fault kind: its name in rule text, whether it takes a value, the value used when
// none is given, and the accepted range. Parsing and describing both work from this table, so a
// new kind needs a row here.
struct KindInfo {
  FaultKind kind;
  const char* name;
  bool takesValue;
  int defaultValue;
  long min;
  long max;
};

const KindInfo kKinds[] = {
    {FaultKind::SyntaxError, "syntax-error", false, 0, 0, 0},
    {FaultKind::NotExecutable, "not-executable", false, 0, 0, 0},
    {FaultKind::Silence, "silence", false, 0, 0, 0},
    {FaultKind::Delay, "delay", true, 0, 0, 600000},
    {FaultKind::CompletionFirst, "completion-first", false, 0, 0, 0},
    {FaultKind::WrongLength, "wrong-length", true, -1, -64, 64},
    {FaultKind::Duplicate, "duplicate", true, 100, 0, 600000},
    {FaultKind::WrongType, "wrong-type", true, 0x0110, 0, 0xFFFF},
    {FaultKind::WrongSequence, "wrong-seq", true, 1, -0xFFFF, 0xFFFF},
    {FaultKind::HeaderLength, "header-length", true, 1, -64, 64},
    {FaultKind::SecondAddress, "second-address", false, 0, 0, 0},
};

const KindInfo* FindKind(const std::string& name) {
  for (const KindInfo& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

const KindInfo& InfoOf(FaultKind kind) {
  for (const KindInfo& k : kKinds)
    if (k.kind == kind) return k;
  // Every current kind has a row, so this is reached just for a kind missing from the table.
  return kKinds[0];
}

// Turning commas into blanks makes "delay=50,count=2" two tokens. Runs of separators produce no
// empty tokens.
std::vector<std::string> Tokens(const std::string& rule) {
  std::string text = rule;
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream in(text);
  std::vector<std::string> tokens;
  std::string t;
  while (in >> t) tokens.push_back(t);
  return tokens;
}

bool Has(const std::vector<FaultRule>& rules, FaultKind kind) {
  return std::any_of(rules.begin(), rules.end(), [kind](const FaultRule& r) { return r.kind == kind; });
}

void Note(Outgoing& o, FaultKind kind) {
  if (!o.faults.empty()) o.faults += ' ';
  o.faults += FaultPlan::Name(kind);
}

// Changes the length while keeping the last byte last. For 90 50 02 FF, a delta of -1 gives 90 50
// FF and +1 gives 90 50 02 00 FF. A delta of -64 stops at 90 FF.
void Resize(Bytes& bytes, int delta) {
  if (bytes.empty()) return;
  uint8_t last = bytes.back();
  bytes.pop_back();
  if (delta < 0) {
    // Keep at least the address byte before the terminator.
    size_t keep = std::max<long>(1, static_cast<long>(bytes.size()) + delta);
    // After the pop a one-byte reply is empty while keep is 1; the minimum stops the resize from
    // growing it.
    bytes.resize(std::min(keep, bytes.size()));
  } else {
    bytes.insert(bytes.end(), delta, 0x00);
  }
  bytes.push_back(last);
}

}  // namespace

const char* FaultPlan::Name(FaultKind kind) { return InfoOf(kind).name; }

bool FaultPlan::Add(const std::string& text, std::string* error) {
  std::vector<std::string> tokens = Tokens(text);
  if (tokens.empty()) {
    *error = "empty fault";
    return false;
  }
  FaultRule rule;
  std::string head = tokens[0];
  std::string value;
  size_t eq = head.find('=');
  if (eq != std::string::npos) {
    value = head.substr(eq + 1);
    head = head.substr(0, eq);
  }
  const KindInfo* info = FindKind(head);
  if (!info) {
    *error = "unknown fault '" + head + "'";
    return false;
  }
  rule.kind = info->kind;
  rule.value = info->defaultValue;
  // An equals sign with nothing after it counts as no value and leaves the default in place.
  if (!value.empty()) {
    long v = 0;
    bool hexValue = info->kind == FaultKind::WrongType;
    Bytes type;
    // Four bare hex digits are tried first, so "0110" means 0x0110 and not decimal 110. Other
    // spellings fall through to ParseInt: "0x0110" and "272" give the same number.
    if (hexValue && ParseHex(value, &type) && type.size() == 2) {
      rule.value = type[0] << 8 | type[1];
    } else if (!info->takesValue || !ParseInt(value, info->min, info->max, &v)) {
      *error = "bad value '" + value + "' for " + head;
      return false;
    } else {
      rule.value = static_cast<int>(v);
    }
  }
  for (size_t i = 1; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    size_t e = t.find('=');
    std::string key = t.substr(0, e);
    std::string val = e == std::string::npos ? "" : t.substr(e + 1);
    long v = 0;
    // A known key with a bad value falls through all three tests to the shared error, just as an
    // unknown key does. An option given twice keeps the later value.
    if (key == "match" && ParseHex(val, &rule.match) && !rule.match.empty()) continue;
    if (key == "camera" && ParseInt(val, 1, 15, &v)) {
      rule.camera = static_cast<int>(v);
      continue;
    }
    if (key == "count" && ParseInt(val, 1, 1000000, &v)) {
      rule.count = static_cast<int>(v);
      continue;
    }
    *error = "bad fault option '" + t + "'";
    return false;
  }
  // Reached once every token has been accepted, so a faulty rule leaves the plan unchanged.
  m_rules.push_back(rule);
  return true;
}

std::vector<std::string> FaultPlan::Describe() const {
  std::vector<std::string> out;
  for (const FaultRule& r : m_rules) {
    const KindInfo& info = InfoOf(r.kind);
    std::ostringstream s;
    s << info.name;
    if (info.takesValue) {
      if (r.kind == FaultKind::WrongType) {
        s << '=' << ToHex(Bytes{static_cast<uint8_t>(r.value >> 8), static_cast<uint8_t>(r.value)});
      } else {
        s << '=' << r.value;
      }
    }
    if (!r.match.empty()) {
      std::string m = ToHex(r.match);
      // Dashes keep the bytes in one token that ParseHex accepts.
      std::replace(m.begin(), m.end(), ' ', '-');
      s << " match=" << m;
    }
    if (r.camera) s << " camera=" << r.camera;
    if (r.count >= 0) s << " count=" << r.count;
    out.push_back(s.str());
  }
  return out;
}

std::vector<FaultRule> FaultPlan::Take(const Bytes& packet, int camera) {
  std::vector<FaultRule> hits;
  for (FaultRule& r : m_rules) {
    if (r.camera && r.camera != camera) continue;
    if (!r.match.empty()) {
      // The prefix is compared from the second byte on, so match=090002 hits 81 09 00 02 FF. The
      // size test comes first because std::equal would otherwise read past a short packet.
      if (packet.size() < r.match.size() + 1 || !std::equal(r.match.begin(), r.match.end(), packet.begin() + 1))
        continue;
    }
    hits.push_back(r);
    // A count of -1 is left alone and so never reaches the 0 that removes a rule. With count=2,
    // the first hit leaves 1 and the second leaves 0, which retires the rule below.
    if (r.count > 0) --r.count;
  }
  m_rules.erase(std::remove_if(m_rules.begin(), m_rules.end(), [](const FaultRule& r) { return r.count == 0; }),
                m_rules.end());
  return hits;
}

bool FaultPlan::Refuses(const std::vector<FaultRule>& rules) {
  return Has(rules, FaultKind::SyntaxError) || Has(rules, FaultKind::NotExecutable);
}

std::vector<Outgoing> FaultPlan::Apply(const std::vector<Reply>& replies, const std::vector<FaultRule>& rules,
                                       uint8_t replyAddress) {
  // Silence overrides every other fault. A packet that had no replies gets none either, not even
  // an error reply.
  if (Has(rules, FaultKind::Silence) || replies.empty()) return {};
  std::vector<Outgoing> out;
  bool syntax = Has(rules, FaultKind::SyntaxError);
  if (syntax || Has(rules, FaultKind::NotExecutable)) {
    // One error stands in for all replies and takes over the delay of the first. When both
    // refusals hit, the syntax error wins.
    Outgoing o(Reply::Kind::Error, syntax ? Bytes{replyAddress, 0x60, 0x02, 0xFF} : Bytes{replyAddress, 0x61, 0x41, 0xFF},
               replies.front().delayMs);
    Note(o, syntax ? FaultKind::SyntaxError : FaultKind::NotExecutable);
    out.push_back(o);
  } else {
    for (const Reply& r : replies) {
      out.emplace_back(r.kind, r.bytes, r.delayMs);
    }
  }
  for (const FaultRule& rule : rules) {
    switch (rule.kind) {
      case FaultKind::Delay:
        for (Outgoing& o : out) {
          // Delays of several rules add up, whereas the type, sequence and header faults below
          // assign, so there the last rule wins.
          o.delayMs += rule.value;
          Note(o, rule.kind);
        }
        break;
      case FaultKind::CompletionFirst:
        if (out.size() == 2 && out[0].kind == Reply::Kind::Ack && out[1].kind == Reply::Kind::Completion) {
          // Kind and bytes change places but the delays stay. With an acknowledge at 0 ms and a
          // completion at 10 ms, the completion now leaves at 0 and the acknowledge at 10. Other
          // reply shapes, such as a single error, are left as they are.
          std::swap(out[0].kind, out[1].kind);
          std::swap(out[0].bytes, out[1].bytes);
          Note(out[0], rule.kind);
          Note(out[1], rule.kind);
        }
        break;
      case FaultKind::WrongLength:
        for (Outgoing& o : out) {
          Resize(o.bytes, rule.value);
          Note(o, rule.kind);
        }
        break;
      case FaultKind::WrongType:
        for (Outgoing& o : out) {
          o.payloadType = rule.value;
          Note(o, rule.kind);
        }
        break;
      case FaultKind::WrongSequence:
        for (Outgoing& o : out) {
          o.sequenceDelta = rule.value;
          Note(o, rule.kind);
        }
        break;
      case FaultKind::HeaderLength:
        for (Outgoing& o : out) {
          o.headerLengthDelta = rule.value;
          Note(o, rule.kind);
        }
        break;
      case FaultKind::SecondAddress:
        for (Outgoing& o : out) {
          o.fromSecondAddress = true;
          Note(o, rule.kind);
        }
        break;
      default:
        break;
    }
  }
  // Duplicates last, so they repeat the replies as shaped by the other faults.
  for (const FaultRule& rule : rules) {
    if (rule.kind != FaultKind::Duplicate) continue;
    // The size is fixed before copies are appended, or the loop would go on copying its own
    // copies. A second duplicate rule does repeat those of the first: one reply at 0 ms with
    // values 100 and 50 ends up as four, at 0, 100, 50 and 150 ms.
    size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
      Outgoing copy = out[i];
      copy.delayMs += rule.value;
      Note(copy, rule.kind);
      out.push_back(copy);
    }
  }
  return out;
}

}  // namespace camsim
