/*
 * Runs the line through popen and collects its output to the end before pclose gives the exit
 * status.
 */
#include "RunCommand.h"

#include <sys/wait.h>

#include <cstdio>

namespace veldran::test {

CommandResult RunCommand(const std::string& commandLine) {
  CommandResult r;
  // The parentheses make the redirections cover the whole line, as in "a; b".
  std::string command = "(" + commandLine + ") 2>&1 </dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace veldran::test
