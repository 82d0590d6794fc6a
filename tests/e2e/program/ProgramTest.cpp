// The program as a newcomer starts it: its command line and its first window.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    void Start(const char* argument)
    {
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0)
        {
            execl(VELDRAN_PROGRAM, VELDRAN_PROGRAM, argument, static_cast<char*>(nullptr));
            _exit(127);
        }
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
    EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::milliseconds(1000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
