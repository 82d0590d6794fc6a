// camsim: a simulated VISCA camera for tests (see --help).
#include <signal.h>

#include <cstdio>
#include <iostream>

#include "Options.h"
#include "Simulator.h"

int main(int argc, char** argv) {
  camsim::Options options;
  std::string error;
  if (!camsim::ParseOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "camsim: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(camsim::HelpText().c_str(), stdout);
    return 0;
  }
  // A control client that goes away must not end the simulator.
  signal(SIGPIPE, SIG_IGN);
  camsim::Simulator simulator(options);
  if (!simulator.Start(&error)) {
    std::fprintf(stderr, "camsim: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", simulator.ReadyLine().c_str());
  std::fflush(stdout);
  simulator.Run();
  return 0;
}
