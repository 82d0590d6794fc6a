/*
 * Turns the simulator's log text into records: ReadCamsimLog splits the file into lines,
 * ParseCamsimLogLine walks one line with a single index, and ReadString and HexBytes decode its
 * values. The parser accepts only a flat object without white space between tokens, its values
 * strings or whole numbers. Lines that do not parse are left out of the result.
 */
#include "CamsimLog.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace veldran::test {

namespace {

bool ReadString(const std::string& s, size_t* i, std::string* out) {
  if (*i >= s.size() || s[*i] != '"') return false;
  ++*i;
  out->clear();
  while (*i < s.size() && s[*i] != '"') {
    char c = s[(*i)++];
    if (c == '\\') {
      if (*i >= s.size()) return false;
      char e = s[(*i)++];
      if (e == 'u') {
        if (*i + 4 > s.size()) return false;
        *out += static_cast<char>(std::strtol(s.substr(*i, 4).c_str(), nullptr, 16));
        *i += 4;
      } else {
        *out += e;
      }
    } else {
      *out += c;
    }
  }
  if (*i >= s.size()) return false;
  ++*i;
  return true;
}

// Spaces separate pairs: "81 01" gives two bytes, while "81 0" fails the length check and "8g"
// fails because strtol stops early.
bool HexBytes(const std::string& text, std::vector<uint8_t>* out) {
  out->clear();
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    if (i + 2 > text.size()) return false;
    char* end = nullptr;
    std::string pair = text.substr(i, 2);
    long v = std::strtol(pair.c_str(), &end, 16);
    if (*end) return false;
    out->push_back(static_cast<uint8_t>(v));
    i += 2;
  }
  return true;
}

}  // namespace

bool ParseCamsimLogLine(const std::string& s, CamsimLogRecord* r) {
  size_t i = 0;
  if (s.empty() || s[i++] != '{') return false;
  *r = CamsimLogRecord{};
  bool sawTime = false;
  while (i < s.size() && s[i] != '}') {
    std::string key, text;
    if (!ReadString(s, &i, &key) || i >= s.size() || s[i++] != ':') return false;
    if (i < s.size() && s[i] == '"') {
      if (!ReadString(s, &i, &text)) return false;
      if (key == "dir") r->dir = text;
      else if (key == "via") r->via = text;
      else if (key == "peer") r->peer = text;
      else if (key == "local") r->local = text;
      else if (key == "kind") r->kind = text;
      else if (key == "faults") r->faults = text;
      else if (key == "bytes" && !HexBytes(text, &r->bytes)) return false;
    } else {
      size_t start = i;
      while (i < s.size() && (s[i] == '-' || (s[i] >= '0' && s[i] <= '9'))) ++i;
      if (i == start) return false;
      long long v = std::strtoll(s.substr(start, i - start).c_str(), nullptr, 10);
      if (key == "t_us") {
        r->tUs = v;
        sawTime = true;
      } else if (key == "camera") {
        r->camera = static_cast<int>(v);
      }
    }
    if (i < s.size() && s[i] == ',') ++i;
  }
  // A line cut short runs off its end without reaching '}', so it fails here even when t_us was
  // read; *r may then be partly filled.
  return i < s.size() && sawTime;
}

std::vector<CamsimLogRecord> ReadCamsimLog(const std::string& path) {
  std::vector<CamsimLogRecord> records;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // getline also returns a last line without its newline: still being written.
    if (in.eof()) break;
    CamsimLogRecord r;
    if (ParseCamsimLogLine(line, &r)) records.push_back(r);
  }
  return records;
}

int64_t CamsimNowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace veldran::test
