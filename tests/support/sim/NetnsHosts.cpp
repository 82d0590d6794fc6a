/*
 * Makes and removes camera hosts by running the namespace script and reading the host list it
 * prints. Up records the prefix, Down removes by that prefix, and an empty prefix means there is
 * nothing to remove. The destructor calls Down, so cleanup is attempted even when a test leaves
 * early.
 */
#include "NetnsHosts.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace veldran::test {

std::string NetnsScript() { return VELDRAN_NETNS_SCRIPT; }

CommandResult RunNetnsScript(const std::string& arguments) { return RunCommand(NetnsScript() + " " + arguments); }

// The id is written in base 26, lowest digit first and padded with 'a': process 1000 gives "mmbaa"
// after the tag.
std::string OwnPrefix(const std::string& tag) {
  std::string prefix = tag;
  // Five letters hold every process id (at most 2^22); a prefix that ends
  // in a letter is never another's followed by a host number.
  for (unsigned long id = static_cast<unsigned long>(getpid()), i = 0; i < 5; ++i, id /= 26)
    prefix += static_cast<char>('a' + id % 26);
  return prefix;
}

std::string NetnsHosts::Unavailable() {
  if (geteuid() != 0) return "network namespaces need root";
  if (std::system("ip netns list >/dev/null 2>&1") != 0) return "'ip netns' is not available";
  return "";
}

NetnsHosts::~NetnsHosts() {
  std::string ignored;
  Down(&ignored);
}

bool NetnsHosts::Up(int count, const std::string& prefix, std::string* error, int first) {
  // Kept before the script runs, so that Down also clears up after an "up" that failed halfway.
  m_prefix = prefix;
  CommandResult r = RunNetnsScript("up --count " + std::to_string(count) + " --prefix " + prefix + " --first " +
                                  std::to_string(first));
  if (r.exitCode != 0) {
    *error = "camsim-netns up failed (" + std::to_string(r.exitCode) + "): " + r.output;
    return false;
  }
  std::istringstream lines(r.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    NetnsHost host;
    while (words >> word) {
      auto value = [&](const char* key) { return word.substr(std::string(key).size()); };
      if (word.rfind("netns=", 0) == 0) host.netns = value("netns=");
      if (word.rfind("address=", 0) == 0) host.address = value("address=");
      if (word.rfind("gateway=", 0) == 0) host.gateway = value("gateway=");
    }
    // Hosts are appended, so a second Up needs a successful Down first, or the count below will
    // not match.
    if (!host.netns.empty()) m_hosts.push_back(host);
  }
  if (static_cast<int>(m_hosts.size()) != count) {
    *error = "camsim-netns up printed: " + r.output;
    return false;
  }
  return true;
}

bool NetnsHosts::Down(std::string* error) {
  if (m_prefix.empty()) return true;
  CommandResult r = RunNetnsScript("down --prefix " + m_prefix);
  if (r.exitCode != 0) {
    *error = "camsim-netns down failed: " + r.output;
    return false;
  }
  // Cleared only on success: after a failure the prefix stays, and a later Down or the destructor
  // tries again.
  m_prefix.clear();
  m_hosts.clear();
  return true;
}

}  // namespace veldran::test
