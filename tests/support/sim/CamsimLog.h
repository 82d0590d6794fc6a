#pragma once
// The simulator's JSON-lines traffic log, read back for assertions.
#include <cstdint>
#include <string>
#include <vector>

namespace veldran::test {

struct CamsimLogRecord {
  int64_t tUs = 0;  // CLOCK_MONOTONIC, microseconds (std::chrono::steady_clock)
  std::string dir;  // "rx" or "tx"
  std::string via;  // "udp" or "serial"
  int camera = 0;
  std::string peer;
  std::string local;
  std::string kind;  // rx: command, inquiry, malformed, ignored; tx: ack, completion, answer, error
  std::vector<uint8_t> bytes;
  std::string faults;
};

// False for a line that is not one of the simulator's records.
bool ParseCamsimLogLine(const std::string& line, CamsimLogRecord* record);

// Every complete record of the file (a line still being written is skipped).
std::vector<CamsimLogRecord> ReadCamsimLog(const std::string& path);

// Steady-clock now in the log's unit, for comparing with "t_us".
int64_t CamsimNowUs();

}  // namespace veldran::test
