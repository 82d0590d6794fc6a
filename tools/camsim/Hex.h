#pragma once
// Hex text <-> bytes, as used on the command line, in the control channel and
// in the traffic log.
#include <cstdint>
#include <string>
#include <vector>

namespace camsim {

using Bytes = std::vector<uint8_t>;

// "01 0a ff" (lower case, one blank between bytes).
std::string ToHex(const Bytes& bytes);

// Accepts "010AFF", "01 0a ff", "01-0a-ff" and "01:0a:ff"; false on an odd
// digit count or a non-hex character.
bool ParseHex(const std::string& text, Bytes* out);

// A number written in decimal or with a 0x prefix; false unless the whole text
// is a number within [min, max].
bool ParseInt(const std::string& text, long min, long max, long* out);

}  // namespace camsim
