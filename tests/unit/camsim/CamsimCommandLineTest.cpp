// camsim's command line and its control socket, as a user of the tool meets
// them: the help text, clear errors for bad options, commands over a UNIX
// socket.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "CamsimProcess.h"
#include "RunCommand.h"
#include "UdpTestPeer.h"

using namespace veldran::test;

namespace {

// The arguments go into the command string as they are, so a case that needs a space inside one
// argument brings its own quotes, as 'silence count=0' does below.
CommandResult RunCamsim(const std::string& arguments) { return RunCommand(CamsimExecutable() + " " + arguments); }

}  // namespace

TEST(CamsimCommandLine, HelpExplainsEveryOptionAndFault) {
  CommandResult r = RunCamsim("--help");
  EXPECT_EQ(r.exitCode, 0);
  // Each word only has to occur somewhere in the output, so the wording and layout of the help
  // text can change freely. A new option or fault belongs in this list as well.
  for (const char* word :
       {"--udp", "--reply-port", "--second-address", "--pty", "--serial-link", "--serial-device", "--cameras",
        "--vendor", "--family", "--model", "--rom", "--sockets", "--reply-delay", "--completion-delay", "--fault",
        "--log", "--control", "--control-stdin", "--help", "syntax-error", "not-executable", "silence", "delay=",
        "completion-first", "wrong-length", "duplicate", "wrong-type", "wrong-seq", "header-length",
        "second-address", "match=", "camera=", "count="}) {
    EXPECT_NE(r.output.find(word), std::string::npos) << word;
  }
}

struct BadCase {
  const char* arguments;
  const char* message;
};

class CamsimBadOptions : public testing::TestWithParam<BadCase> {};

// The message is matched as a part of the output, and a failure prints the whole output. Status 2
// stands for a command line that was refused; a start that fails later ends with 1, as the port
// test below expects.
TEST_P(CamsimBadOptions, EndsWithStatusTwoAndSaysWhy) {
  CommandResult r = RunCamsim(GetParam().arguments);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
}

// Most cases name --pty first so that there is something to serve and the complaint can only come
// from the option under test; the empty command line shows what happens otherwise. The values sit
// just past a limit where there is one: 0 and 16 for --cameras, or a port of 70000 where UDP ends
// at 65535. 3-1 is a range that runs backwards.
INSTANTIATE_TEST_SUITE_P(
    Options, CamsimBadOptions,
    testing::Values(BadCase{"--bogus", "unknown option '--bogus'"}, BadCase{"--udp", "--udp needs a value"},
                    BadCase{"--udp 999.1.1.1", "bad value '999.1.1.1' for --udp"},
                    BadCase{"--udp 127.0.0.1:70000", "bad value '127.0.0.1:70000' for --udp"},
                    BadCase{"--pty --cameras 0", "bad value '0' for --cameras"},
                    BadCase{"--pty --cameras 16", "bad value '16' for --cameras"},
                    BadCase{"--pty --cameras 3-1", "bad value '3-1' for --cameras"},
                    BadCase{"--pty --family 7", "bad value '7' for --family"},
                    BadCase{"--pty --rom 12345", "bad value '12345' for --rom"},
                    BadCase{"--pty --reply-delay -5", "bad value '-5' for --reply-delay"},
                    BadCase{"--pty --reply-port nowhere", "bad value 'nowhere' for --reply-port"},
                    BadCase{"--pty --fault nonsense", "unknown fault 'nonsense'"},
                    BadCase{"--pty --fault delay=soon", "bad value 'soon' for delay"},
                    BadCase{"--pty --fault 'silence count=0'", "bad fault option 'count=0'"},
                    BadCase{"--pty --fault 'silence match=0x'", "bad fault option 'match=0x'"},
                    BadCase{"--pty=yes", "--pty takes no value"},
                    BadCase{"--pty --serial-device /dev/null", "exclude each other"},
                    BadCase{"--serial-link /tmp/x", "--serial-link needs --pty"},
                    BadCase{"", "nothing to serve"}));

TEST(CamsimCommandLine, APortInUseEndsWithStatusOne) {
  // This peer has to stay in scope until the simulator has ended, since it is what keeps the port
  // occupied.
  UdpTestPeer taken;
  ASSERT_TRUE(taken.Ok());
  CommandResult r = RunCamsim("--udp 127.0.0.1:" + std::to_string(taken.Port()));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("cannot bind UDP 127.0.0.1:" + std::to_string(taken.Port())), std::string::npos)
      << r.output;
}

namespace {

// One connection to the control socket, with one answer line read for each command line sent. The
// object owns its descriptor and closes it when it goes, so it should not be copied.
class ControlClient {
 public:
  explicit ControlClient(const std::string& path) {
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // snprintf bounds the copy to sun_path and terminates it. A path that is too long would be cut
    // and so name another file, which is why the socket's directory is kept short.
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(m_fd);
      // With -1 here Ok() reports the failure and the destructor does not close the same
      // descriptor a second time.
      m_fd = -1;
    }
  }
  ~ControlClient() {
    if (m_fd >= 0) close(m_fd);
  }
  bool Ok() const { return m_fd >= 0; }
  // Returns the answer without its newline, or an empty string if the command could not be sent.
  // On a timeout or a closed connection it returns what had arrived by then, so the comparison in
  // the test fails instead of hanging.
  std::string Ask(const std::string& command) {
    std::string line = command + "\n";
    // MSG_NOSIGNAL turns a simulator that has gone away into an error return; otherwise SIGPIPE
    // would end the whole test program.
    if (send(m_fd, line.data(), line.size(), MSG_NOSIGNAL) < 0) return "";
    std::string answer;
    char c;
    timeval tv{2, 0};
    // The two seconds apply to each recv, and so to each single byte, not to the answer as a
    // whole. Reading byte by byte leaves anything after the newline in the socket for the next
    // call.
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    while (recv(m_fd, &c, 1, 0) == 1 && c != '\n') answer += c;
    return answer;
  }

 private:
  int m_fd = -1;
};

}  // namespace

TEST(CamsimCommandLine, ControlSocketServesSeveralClients) {
  std::string dir = (std::filesystem::temp_directory_path() / "camsim-ctl-XXXXXX").string();
  // mkdtemp replaces the X characters inside the string's own buffer, so the socket path can only
  // be built from dir after this call.
  ASSERT_TRUE(mkdtemp(dir.data()));
  std::string path = dir + "/control";
  CamsimConfig config;
  config.extraArgs = {"--control", path};
  std::string error;
  auto cam = CamsimProcess::Start(config, &error);
  ASSERT_TRUE(cam) << error;
  {
    // Both connections are open at the same time, and the gain set through the second is read
    // through the first: clients share one camera state.
    ControlClient first(path), second(path);
    ASSERT_TRUE(first.Ok());
    ASSERT_TRUE(second.Ok());
    EXPECT_EQ(first.Ask("ping"), "ok pong");
    EXPECT_EQ(second.Ask("set gain 9"), "ok");
    EXPECT_EQ(first.Ask("get gain"), "ok 9");
    EXPECT_EQ(second.Ask("fault"), "error empty fault");
  }
  // The process's own control channel still works after the socket clients have left. MustControl
  // gives the answer without the "ok " that the socket clients see.
  EXPECT_EQ(cam->MustControl("ping"), "pong");
  cam->Stop();
  // The socket file goes with the simulator.
  EXPECT_FALSE(std::filesystem::exists(path));
  std::filesystem::remove_all(dir);
}
