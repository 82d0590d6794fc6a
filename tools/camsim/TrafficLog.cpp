/*
 * Appends one JSON line per record to a single file that several threads may share. Both writers
 * build the whole line under the mutex and flush it before letting go, so lines do not interleave.
 * Open takes no lock itself, so it must finish before another thread writes.
 */
#include "TrafficLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace camsim {

namespace {

// Only our own texts go into the log, but quote them properly all the same.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

TrafficLog::~TrafficLog() {
  if (m_file) std::fclose(m_file);
}

bool TrafficLog::Open(const std::string& path, std::string* error) {
  // Succeeds with m_file still null, which makes both writers return without output.
  if (path.empty()) return true;
  m_file = std::fopen(path.c_str(), "a");
  if (!m_file) {
    *error = "cannot open log " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

int64_t TrafficLog::NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TrafficLog::Write(const LogEntry& e) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_file) return;
  // The time is read while the lock is held, so times in the file follow the order of its lines.
  std::string line = "{\"t_us\":" + std::to_string(NowMicros()) + ",\"dir\":" + Quoted(e.dir) +
                     ",\"via\":" + Quoted(e.via) + ",\"camera\":" + std::to_string(e.camera);
  if (!e.peer.empty()) line += ",\"peer\":" + Quoted(e.peer);
  if (!e.local.empty()) line += ",\"local\":" + Quoted(e.local);
  line += ",\"kind\":" + Quoted(e.kind) + ",\"bytes\":" + Quoted(ToHex(e.bytes));
  if (!e.faults.empty()) line += ",\"faults\":" + Quoted(e.faults);
  line += "}\n";
  std::fputs(line.c_str(), m_file);
  std::fflush(m_file);
}

void TrafficLog::WriteFields(const std::string& dir, const std::string& via, int camera, const std::string& kind,
                             const std::string& fields) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_file) return;
  // fields goes in unescaped after a comma, so it must hold at least one valid JSON member.
  const std::string line = "{\"t_us\":" + std::to_string(NowMicros()) + ",\"dir\":" + Quoted(dir) +
                           ",\"via\":" + Quoted(via) + ",\"camera\":" + std::to_string(camera) +
                           ",\"kind\":" + Quoted(kind) + "," + fields + "}\n";
  std::fputs(line.c_str(), m_file);
  std::fflush(m_file);
}

}  // namespace camsim
