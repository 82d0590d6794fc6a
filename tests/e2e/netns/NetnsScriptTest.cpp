// tools/netns/camsim-netns as CI runs it (as root): simulated cameras on
// hosts of their own answer on port 52381 to port 52381 of the sender, and
// every namespace and link goes again, also when the command fails, is
// signalled, or the set-up breaks half way. Each test works in a network
// namespace of its own, with names of this run's own: a program or another
// run beside it keeps its port 52381, its namespaces and its links.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "CamsimProcess.h"
#include "NetnsHosts.h"
#include "PrivateNetwork.h"
#include "UdpTestPeer.h"

extern char** environ;

using namespace veldran::test;

namespace {

std::set<std::string> Lines(const std::string& command) {
  std::set<std::string> lines;
  std::istringstream in(RunCommand(command).output);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.insert(line);
  }
  return lines;
}

std::vector<std::string> WithPrefix(const std::set<std::string>& names, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& n : names)
    if (n.rfind(prefix, 0) == 0) out.push_back(n);
  return out;
}

// Names of the namespaces of this test's prefix and of the links (the test's
// network is its own), without indexes and states that change. Namespace
// names are the machine's: other runs make and remove theirs meanwhile.
struct NetworkSnapshot {
  explicit NetworkSnapshot(const std::string& prefix) {
    for (const std::string& n : WithPrefix(Lines("ip netns list | awk '{print $1}'"), prefix)) namespaces.insert(n);
  }
  std::set<std::string> namespaces;
  std::set<std::string> links = Lines("ip -o link show | awk -F': ' '{print $2}' | sed 's/@.*//'");
};

// Another run's namespace whose name begins with this run's prefix: a prefix
// ends in a letter, so it is no host of this run's, and the script must leave it.
class Bystander {
 public:
  explicit Bystander(const std::string& prefix) : m_name(prefix + "x-1") { RunCommand("ip netns add " + m_name); }
  ~Bystander() { RunCommand("ip netns delete " + m_name); }
  Bystander(const Bystander&) = delete;
  Bystander& operator=(const Bystander&) = delete;

 private:
  std::string m_name;
};

// Nothing of this run's hosts may remain, and all that was there before must.
void ExpectAsBefore(const NetworkSnapshot& before, const std::string& prefix) {
  NetworkSnapshot after(prefix);
  EXPECT_EQ(WithPrefix(after.namespaces, prefix + "-"), std::vector<std::string>{});
  EXPECT_EQ(WithPrefix(after.links, prefix), std::vector<std::string>{});
  EXPECT_EQ(before.namespaces.size(), 1u) << "the bystander";
  for (const std::string& n : before.namespaces) EXPECT_TRUE(after.namespaces.count(n)) << "lost namespace " << n;
  for (const std::string& l : before.links) EXPECT_TRUE(after.links.count(l)) << "lost link " << l;
}

class NetnsScript : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = NetnsHosts::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(m_network.Ok()) << m_network.Error();
  }

  PrivateNetwork m_network;
};

}  // namespace

TEST_F(NetnsScript, TwoCameraHostsAnswerOnTheirOwnPortAndLeaveNothingBehind) {
  const std::string prefix = OwnPrefix("vcamud");
  Bystander bystander(prefix);
  NetworkSnapshot before(prefix);
  {
    NetnsHosts hosts;
    std::string error;
    ASSERT_TRUE(hosts.Up(2, prefix, &error, 101)) << error;
    ASSERT_EQ(hosts.Hosts()[0].address, "10.77.101.2");
    ASSERT_EQ(hosts.Hosts()[1].address, "10.77.102.2");
    UdpTestPeer controller("0.0.0.0", 52381);
    ASSERT_TRUE(controller.Ok()) << "port 52381 is taken in the test's own namespace";
    UdpTestPeer ephemeral("0.0.0.0", 0);
    std::vector<std::unique_ptr<CamsimProcess>> cameras;
    for (size_t i = 0; i < hosts.Hosts().size(); ++i) {
      CamsimConfig config;
      config.netns = hosts.Hosts()[i].netns;
      config.address = hosts.Hosts()[i].address;
      config.port = 52381;
      config.replyToSource = false;  // port 52381 of the sender's host, as cameras do
      config.model = static_cast<int>(0x10 + i);
      auto cam = CamsimProcess::Start(config, &error);
      ASSERT_TRUE(cam) << error;
      EXPECT_EQ(cam->UdpPort(), 52381);
      cameras.push_back(std::move(cam));
    }
    for (size_t i = 0; i < cameras.size(); ++i) {
      const NetnsHost& host = hosts.Hosts()[i];
      // From a port of the system's choice, the reply still comes to 52381.
      ephemeral.SendTo(host.address, 52381, HexBytes("01 10 00 05 00 00 00 07 81 09 00 02 ff"));
      Datagram reply;
      ASSERT_TRUE(controller.Receive(&reply)) << host.netns;
      EXPECT_EQ(reply.fromAddress, host.address);
      EXPECT_EQ(reply.fromPort, 52381);
      char model[3];
      std::snprintf(model, sizeof model, "%02x", static_cast<int>(0x10 + i));
      EXPECT_EQ(HexText(reply.bytes), std::string("01 11 00 0a 00 00 00 07 90 50 00 01 06 ") + model + " 01 00 02 ff");
      std::vector<CamsimLogRecord> log = cameras[i]->Log();
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log[0].peer.substr(0, log[0].peer.find(':')), host.gateway);
    }
    cameras.clear();
    ASSERT_TRUE(hosts.Down(&error)) << error;
  }
  ExpectAsBefore(before, prefix);
}

TEST_F(NetnsScript, RunRemovesEverythingWhenTheCommandFails) {
  const std::string prefix = OwnPrefix("vcamrf");
  Bystander bystander(prefix);
  NetworkSnapshot before(prefix);
  CommandResult r = RunNetnsScript(
      "run --count 2 --prefix " + prefix + " --first 111 -- sh -c "
      "'ip netns list | grep -q " + prefix + "-2 && [ \"$CAMSIM_ADDR_2\" = 10.77.112.2 ] && exit 7'");
  EXPECT_EQ(r.exitCode, 7) << r.output;
  ExpectAsBefore(before, prefix);
}

TEST_F(NetnsScript, SignalledRunRemovesEverything) {
  const std::string prefix = OwnPrefix("vcamsg");
  Bystander bystander(prefix);
  NetworkSnapshot before(prefix);
  std::string script = veldran::test::NetnsScript();
  std::vector<std::string> args = {script, "run", "--count", "2", "--prefix", prefix, "--first", "121", "--",
                                   "sleep", "60"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool up = false;
  while (!(up = NetworkSnapshot(prefix).namespaces.count(prefix + "-2") > 0) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(up);
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  ExpectAsBefore(before, prefix);
}

TEST_F(NetnsScript, SetUpThatBreaksHalfWayRemovesWhatItMade) {
  const std::string prefix = OwnPrefix("vcamhw");
  // A link that already has the name of host 2's camera side stops the set-up there.
  ASSERT_EQ(RunCommand("ip link add " + prefix + "2c type veth peer name " + prefix + "zz").exitCode, 0);
  NetworkSnapshot before(prefix);
  CommandResult r = RunNetnsScript("up --count 3 --prefix " + prefix + " --first 131");
  EXPECT_NE(r.exitCode, 0) << r.output;
  NetworkSnapshot after(prefix);
  RunCommand("ip link delete " + prefix + "2c");
  EXPECT_EQ(WithPrefix(after.namespaces, prefix), std::vector<std::string>{});
  EXPECT_EQ(WithPrefix(after.links, prefix), (std::vector<std::string>{prefix + "2c", prefix + "zz"}));
  for (const std::string& l : before.links) EXPECT_TRUE(after.links.count(l)) << "lost link " << l;
}

TEST_F(NetnsScript, BadArgumentsChangeNothing) {
  const std::string prefix = OwnPrefix("vcamba");
  Bystander bystander(prefix);
  NetworkSnapshot before(prefix);
  // A prefix ending in a digit would be another's followed by a host number.
  for (const std::string& args :
       {std::string("up --prefix 9bad"), "up --prefix " + prefix + "1", "up --prefix " + prefix + "abcdefg",
        "up --prefix " + prefix + " --count 0", "up --prefix " + prefix + " --subnet 192.168",
        "up --prefix " + prefix + " --first 254 --count 2", "run --prefix " + prefix + " --count 1",
        "up --prefix " + prefix + " --bogus", std::string("sideways")}) {
    CommandResult r = RunNetnsScript(args);
    EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
  }
  ExpectAsBefore(before, prefix);
}
