/*
 * Formats bytes as hex text and parses hex strings and bounded integers. Both parsers work on
 * locals and write the result on success alone, so a caller's default survives a failed parse.
 */
#include "Hex.h"

#include <cerrno>
#include <cstdlib>

namespace camsim {

std::string ToHex(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) text += ' ';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

static int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex(const std::string& text, Bytes* out) {
  Bytes bytes;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '-' || c == ':') {
      // Separators may stand between bytes but not inside one: "01-0a" passes, "0-1" fails. Empty
      // text succeeds with no bytes.
      if (high >= 0) return false;
      continue;
    }
    int v = DigitValue(c);
    if (v < 0) return false;
    if (high < 0) {
      high = v;
    } else {
      bytes.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  if (high >= 0) return false;
  *out = std::move(bytes);
  return true;
}

bool ParseInt(const std::string& text, long min, long max, long* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  size_t digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
  // The base is chosen by hand so that a leading zero does not mean octal: "010" is ten. A sign
  // may precede the prefix, so "-0x10" is -16.
  bool hex = text.size() > digits + 2 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X');
  long v = std::strtol(text.c_str(), &end, hex ? 16 : 10);
  // errno catches values too large for a long, and the end pointer catches trailing text as in
  // "12ms".
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  *out = v;
  return true;
}

}  // namespace camsim
