#pragma once
// The traffic log: one JSON object per line for every datagram or serial
// message received and sent, flushed at once so a test can read it while the
// simulator runs. "t_us" is CLOCK_MONOTONIC in microseconds, the clock of
// std::chrono::steady_clock, so tests can compare it with their own clock.
//
//   {"t_us":123,"dir":"rx","via":"udp","camera":1,"peer":"127.0.0.1:40000",
//    "local":"127.0.0.1:52381","kind":"command","bytes":"01 00 00 06 ...",
//    "faults":"wrong-seq"}
//
// Writing is thread-safe, so other parts (a video side) may log their own
// lines with a "via" of their own.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "Hex.h"

namespace camsim {

struct LogEntry {
  std::string dir;  // "rx", "tx"
  std::string via;  // "udp", "serial"
  int camera = 0;
  std::string peer;
  std::string local;
  std::string kind;  // rx: command, inquiry, malformed, ignored; tx: ack, completion, answer, error
  Bytes bytes;
  std::string faults;
};

class TrafficLog {
 public:
  TrafficLog() = default;
  ~TrafficLog();
  TrafficLog(const TrafficLog&) = delete;
  TrafficLog& operator=(const TrafficLog&) = delete;

  // No path, no log.
  bool Open(const std::string& path, std::string* error);
  void Write(const LogEntry& entry);
  // A record of another side (the video's PTZ requests): the common members,
  // then fields, already JSON ("name":value,...).
  void WriteFields(const std::string& dir, const std::string& via, int camera, const std::string& kind,
                   const std::string& fields);

  static int64_t NowMicros();

 private:
  std::mutex m_mutex;
  FILE* m_file = nullptr;
};

}  // namespace camsim
