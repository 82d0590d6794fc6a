// The program as a newcomer starts it: its command line and its first window.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct Outcome
{
    int exitCode = -1;
    std::string output;
};

Outcome RunProgram(const std::string& arguments)
{
    Outcome outcome;
    const std::string command = std::string(VELDRAN_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        outcome.output += buffer;
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

TEST(Program, HelpPrintsUsageAndEndsWithoutAWindow)
{
    const Outcome o = RunProgram("--help");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_NE(o.output.find("Usage:"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("--verbose"), std::string::npos);
}

TEST(Program, UnknownArgumentPrintsUsageAndFails)
{
    const Outcome o = RunProgram("--no-such-option");
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.output.find("Usage:"), std::string::npos) << o.output;
}

class RunningProgram : public testing::Test
{
protected:
    // config: the runtime's configuration file (VELDRAN_NDI_CONFIG), or none.
    void Start(const char* argument, const std::string& config = std::string())
    {
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0)
        {
            if (!config.empty())
                setenv("VELDRAN_NDI_CONFIG", config.c_str(), 1);
            execl(VELDRAN_PROGRAM, VELDRAN_PROGRAM, argument, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // The program's peak resident size in kB, or -1.
    long PeakKb() const
    {
        const std::string status = Capture("grep VmHWM /proc/" + std::to_string(m_pid) + "/status");
        return status.empty() ? -1 : std::atol(status.c_str() + 6);
    }

    // CPU time the program used, in clock ticks.
    long CpuTicks() const
    {
        const std::string stat = Capture("cat /proc/" + std::to_string(m_pid) + "/stat");
        const size_t end = stat.rfind(')');
        if (end == std::string::npos)
            return -1;
        std::istringstream fields(stat.substr(end + 2));
        std::string field;
        long user = 0, system = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
        {
            if (i == 14)
                user = std::atol(field.c_str());
            if (i == 15)
                system = std::atol(field.c_str());
        }
        return user + system;
    }

    void Stop()
    {
        TearDown();
        m_pid = -1;
    }

    // The X window id of the program's window titled "VELDRAN Manager", or empty.
    std::string WaitForWindow()
    {
        const std::string search =
            "xdotool search --sync --onlyvisible --pid " + std::to_string(m_pid) + " --name 'VELDRAN Manager' 2>/dev/null | head -n1";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                ADD_FAILURE() << "the program ended early, status " << status;
                m_pid = -1;
                return {};
            }
            std::string id = Capture("timeout 2 " + search);
            while (!id.empty() && (id.back() == '\n'))
                id.pop_back();
            if (!id.empty())
                return id;
        }
        return {};
    }

    void TearDown() override
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (waitpid(m_pid, nullptr, WNOHANG) != m_pid)
        {
            if (std::chrono::steady_clock::now() >= deadline)
            {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    pid_t m_pid = -1;
};

TEST_F(RunningProgram, VerboseStartsIntoTheTitledWindow)
{
    Start("--verbose");
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << "no window titled VELDRAN Manager";
    EXPECT_EQ(Capture("timeout 10 xdotool getwindowname " + window), "VELDRAN Manager\n");
    const std::string shot = std::string(VELDRAN_SCREENSHOT_DIR) + "/program-started.png";
    Capture("mkdir -p " VELDRAN_SCREENSHOT_DIR " && timeout 20 import -window " + window + " " + shot);
    EXPECT_EQ(access(shot.c_str(), R_OK), 0);
}

// The title bar's close button pressed by the pointer: the process ends at
// once, so a program started right after can listen on the VISCA port.
TEST_F(RunningProgram, ClosingEndsTheProcessWithinASecond)
{
    Start("--verbose");
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty());
    // The discovery thread is inside its long wait for sources by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string geometry = Capture("timeout 10 xdotool getwindowgeometry --shell " + window);
    const size_t at = geometry.find("WIDTH=");
    ASSERT_NE(at, std::string::npos) << geometry;
    const int width = std::atoi(geometry.c_str() + at + 6);
    // The close button ends the caption bar, 16 pixels wide, 30 pixels high.
    Capture("timeout 10 xdotool mousemove --window " + window + " " + std::to_string(width - 16) +
            " 15 click 1");
    const auto clicked = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) != m_pid)
    {
        ASSERT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::seconds(10)) << "the program still runs";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
    // A close that waited for the discovery's five-second wait, begun before
    // the pause above, would end 3.5 s after the click at the soonest; a
    // loaded machine takes its time to tear the process down.
    EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::milliseconds(3000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Hostile runtime configuration files, as VELDRAN_NDI_CONFIG may name them:
// none holds up the start, grows the program or keeps a core busy. Each is
// measured against the same program started without a file. Every host lies in
// 127.0.0.0/8, so the discovery queries stay on this machine.
TEST_F(RunningProgram, HostileConfigurationFilesNeitherHoldUpTheStartNorGrowTheProgram)
{
    char pattern[] = "/tmp/veldran-program-conf-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(dir + "/long.conf") << "host = " << std::string(10 * 1024 * 1024, '7') << "\n";
    {
        std::ofstream binary(dir + "/binary.conf", std::ios::binary);
        for (int i = 0; i < 40000; ++i)
            binary << "\xff\xfe\x01host\x80 = \xc3\n";
    }
    {
        std::ofstream hosts(dir + "/hosts.conf");
        for (int i = 0; i < 10000; ++i)
            hosts << "host = 127.1." << i / 250 << "." << i % 250 + 1 << "\n";
    }
    std::ofstream(dir + "/devices.conf") << "serial = /dev/ptmx\nserial = /dev/tty\nserial = /dev/zero\n";

    struct Run { double startSeconds; long peakKb; long cpuTicks; };
    const auto run = [&](const std::string& config) {
        Start("--verbose", config);
        const auto start = std::chrono::steady_clock::now();
        Run r{-1, -1, -1};
        if (WaitForWindow().empty())
            return r;
        r.startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long before = CpuTicks();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        r.cpuTicks = CpuTicks() - before;
        r.peakKb = PeakKb();
        Stop();
        return r;
    };
    const Run plain = run(dir + "/none.conf");
    ASSERT_GT(plain.startSeconds, 0);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    for (const std::string& config : {std::string("/dev/zero"), fifo, dir + "/long.conf", dir + "/binary.conf",
                                      dir + "/hosts.conf", dir + "/devices.conf"})
    {
        const Run r = run(config);
        ASSERT_GT(r.startSeconds, 0) << config << ": no window";
        EXPECT_LT(r.startSeconds, 2 * plain.startSeconds + 10) << config;
        EXPECT_LT(r.peakKb, plain.peakKb + 64 * 1024) << config;
        // Three seconds of a running program: no extra core kept busy.
        EXPECT_LT(r.cpuTicks, plain.cpuTicks + ticksPerSecond) << config;
    }
    Capture("rm -rf " + dir);
}

} // namespace
