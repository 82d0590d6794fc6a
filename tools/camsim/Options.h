#pragma once
// The command line of camsim.
#include <string>
#include <vector>

#include "SimCamera.h"

namespace camsim {

struct Options {
  bool help = false;

  bool udp = false;
  std::string udpAddress;
  int udpPort = 52381;
  std::string secondAddress;  // empty: the UDP address
  int secondPort = 0;
  int replyPort = 52381;  // 0: the request's source port

  bool pty = false;
  std::string serialDevice;
  std::string serialLink;
  std::vector<int> cameras{1};

  VersionInfo version;
  int replyDelayMs = 0;
  int completionDelayMs = 10;
  std::vector<std::string> faults;

  std::string logPath;
  std::string controlPath;
  bool controlStdin = false;

  // NDI video of the first camera, published at the --udp address.
  bool video = false;
  std::string videoName;  // empty: "CAMSIM " and the VISCA address
  std::string videoSize = "1280x720";
  std::string videoRate = "30";
  std::string videoFormat = "progressive";
};

// false with a message naming the option on a bad command line.
bool ParseOptions(int argc, const char* const* argv, Options* options, std::string* error);

std::string HelpText();

// "ADDR" or "ADDR:PORT" (IPv4); the port is left alone when not given.
bool ParseHostPort(const std::string& text, std::string* host, int* port);

// "source" or a port number.
bool ParseReplyPort(const std::string& text, int* port);

}  // namespace camsim
