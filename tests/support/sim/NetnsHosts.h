#pragma once
// Camera hosts in network namespaces of their own, made and removed with
// tools/netns/camsim-netns, for tests run as root. Each host has its own
// address and its own port 52381 and is joined to the namespace of the
// calling thread (a PrivateNetwork, or the root namespace); the destructor
// removes every namespace and link again, also when the test failed.
//
//   if (auto why = NetnsHosts::Unavailable(); !why.empty()) GTEST_SKIP() << why;
//   NetnsHosts hosts;
//   ASSERT_TRUE(hosts.Up(2, OwnPrefix("vcamx"), &error)) << error;
//   config.netns = hosts.Hosts()[0].netns; config.address = hosts.Hosts()[0].address;
#include <string>
#include <vector>

#include "RunCommand.h"

namespace veldran::test {

struct NetnsHost {
  std::string netns;
  std::string address;  // the camera's address inside its namespace
  std::string gateway;  // the caller's namespace's address on the same link
};

class NetnsHosts {
 public:
  NetnsHosts() = default;
  ~NetnsHosts();
  NetnsHosts(const NetnsHosts&) = delete;
  NetnsHosts& operator=(const NetnsHosts&) = delete;

  // Empty when namespaces can be made here; else why not (not root, no
  // 'ip netns').
  static std::string Unavailable();

  // prefix: unique to the test and the run (OwnPrefix); first: the third
  // address byte of host 1 (10.77.first.x).
  bool Up(int count, const std::string& prefix, std::string* error, int first = 1);
  bool Down(std::string* error);
  const std::vector<NetnsHost>& Hosts() const { return m_hosts; }

 private:
  std::string m_prefix;
  std::vector<NetnsHost> m_hosts;
};

// Names of this run's own for the namespace script: tag (a letter, then up to
// 6 letters or digits) and this process's id in letters, so runs side by side
// (another test run, scripts/demo) never meet each other's names.
std::string OwnPrefix(const std::string& tag);

// Runs the namespace script with the given arguments (the caller's own fixed
// words; they go through the shell).
CommandResult RunNetnsScript(const std::string& arguments);
std::string NetnsScript();

}  // namespace veldran::test
