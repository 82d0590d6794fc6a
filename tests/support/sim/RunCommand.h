#pragma once
// Runs a shell command line to its end and keeps what it printed. For tests
// that run the tools as a user would; the line is the test's own fixed text.
#include <string>

namespace veldran::test {

struct CommandResult {
  int exitCode = -1;   // -1 when it did not exit normally
  std::string output;  // standard output and standard error
};

// Standard input is empty.
CommandResult RunCommand(const std::string& commandLine);

}  // namespace veldran::test
