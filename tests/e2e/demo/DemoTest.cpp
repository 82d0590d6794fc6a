// scripts/demo as a newcomer runs it: the simulated studio comes up, the
// program finds its cameras and its serial line, identifies the cameras the
// operator ticks, and nothing of the studio is left once the program closes.
// Driven with the real pointer and keys (xdotool) on an Xvfb of its own; a
// preloaded probe (WindowProbe.cpp) tells where things are on screen. The demo
// runs in a network namespace of its own, so a demo or a copy of the program
// running on the machine keeps the root namespace's port 52381, and it names
// its namespaces after itself, so it leaves another demo's alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CamsimLog.h"
#include "NetnsHosts.h"
#include "PrivateNetwork.h"
#include "RunCommand.h"
#include "support/PrivateDisplay.h"

namespace {

using namespace std::chrono_literals;
using veldran::test::CamsimLogRecord;
using veldran::test::ReadCamsimLog;
using veldran::test::RunCommand;

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
};

Rect ParseRect(const std::string& text)
{
    Rect r;
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h);
    return r;
}

// The value after "key=" up to the next " key=" of the probe's line format.
std::string Field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return {};
    const size_t from = at + key.size() + 2;
    const size_t end = line.find(" ", from);
    // label, text, items and value run to the end of the line.
    if (key == "label" || key == "text" || key == "items" || key == "value")
        return line.substr(from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

struct Window
{
    std::string cls, name, label;
    bool shown = false;
    Rect rect;
};

struct Row
{
    long index = 0;
    bool checked = false;
    Rect rect;
    std::string text;
};

struct Screen
{
    std::vector<Window> windows;
    std::vector<Row> cameraRows;
    std::vector<std::string> portChoice;  // the serial dialog's port entries
    int portSelection = -1;
    std::string countText;  // the serial dialog's "Num. Camera" box
    std::string log;                      // the colour log

    // The first shown window of that name (and label), after the window named
    // "after" when given: a dialog's controls follow the dialog.
    const Window* Find(const std::string& name, const std::string& label = {}, const std::string& after = {}) const
    {
        bool past = after.empty();
        for (const Window& w : windows)
        {
            if (past && w.shown && w.name == name && (label.empty() || w.label == label))
                return &w;
            past = past || w.name == after;
        }
        return nullptr;
    }
    const Row* RowWith(const std::string& text) const
    {
        for (const Row& r : cameraRows)
            if (r.text.find(text) != std::string::npos)
                return &r;
        return nullptr;
    }
};

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size())
        {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (done())
            return true;
        std::this_thread::sleep_for(200ms);
    }
    return done();
}

bool HasBytes(const CamsimLogRecord& r, const std::vector<uint8_t>& part)
{
    return std::search(r.bytes.begin(), r.bytes.end(), part.begin(), part.end()) != r.bytes.end();
}

// The version inquiry came in and was answered; the answer is returned.
bool AnsweredVersionInquiry(const std::string& logPath, int camera, std::vector<uint8_t>* answer)
{
    bool asked = false;
    for (const CamsimLogRecord& r : ReadCamsimLog(logPath))
    {
        if (r.camera != camera)
            continue;
        if (r.dir == "rx" && r.kind == "inquiry" && HasBytes(r, {0x09, 0x00, 0x02, 0xFF}))
            asked = true;
        else if (asked && r.dir == "tx" && r.kind == "answer" && HasBytes(r, {0x50}))
        {
            *answer = r.bytes;
            return true;
        }
    }
    return false;
}

std::string Hex(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    std::string out;
    char b[4];
    for (size_t i = from; i < from + count && i < bytes.size(); ++i)
    {
        std::snprintf(b, sizeof b, "%02x ", bytes[i]);
        out += b;
    }
    return out;
}

class Demo : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string why = veldran::test::NetnsHosts::Unavailable(); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_TRUE(m_display.Start());
        char pattern[] = "/tmp/veldran-demotest-XXXXXX";
        m_work = mkdtemp(pattern);
    }

    void TearDown() override
    {
        if (m_demo > 0)
        {
            kill(m_demo, SIGTERM);
            if (!WaitFor([this] { return waitpid(m_demo, nullptr, WNOHANG) == m_demo; }, 30s))
            {
                kill(-m_demo, SIGKILL);
                waitpid(m_demo, nullptr, 0);
            }
        }
        if (!m_work.empty())
            RunCommand("rm -rf " + m_work);
    }

    void StartDemo()
    {
        m_demo = fork();
        ASSERT_GE(m_demo, 0);
        if (m_demo == 0)
        {
            setpgid(0, 0);
            const veldran::test::PrivateNetwork network;
            if (!network.Ok())
                _exit(126);
            setenv("BUILD_DIR", VELDRAN_BUILD_DIR, 1);
            setenv("BUILD_TYPE", VELDRAN_BUILD_TYPE, 1);
            setenv("VELDRAN_DEMO_PRELOAD", VELDRAN_WINDOW_PROBE_LIB, 1);
            setenv("VELDRAN_WINDOW_PROBE", m_work.c_str(), 1);
            const std::string out = m_work + "/demo.out";
            freopen(out.c_str(), "w", stdout);
            dup2(fileno(stdout), STDERR_FILENO);
            execl("/bin/bash", "bash", VELDRAN_SOURCE_DIR "/scripts/demo", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    bool DemoRunning() { return m_demo > 0 && waitpid(m_demo, &m_status, WNOHANG) == 0; }

    // What the windows show now. Rows are those of the camera list, the
    // frame's first list (the second is the property list).
    Screen Look()
    {
        Screen screen;
        const std::string windows = m_work + "/windows";
        unlink(windows.c_str());
        std::ofstream(m_work + "/request");
        if (!WaitFor([&] { return access(windows.c_str(), R_OK) == 0; }, 10s))
            return screen;
        std::istringstream in(ReadFile(windows));
        std::string line;
        int lists = 0;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string kind, first;
            words >> kind >> first;
            if (kind == "window")
            {
                Window w;
                w.cls = first;
                w.name = Unescape(Field(line, "name"));
                w.shown = Field(line, "shown") == "1";
                w.rect = ParseRect(Field(line, "rect"));
                w.label = Unescape(Field(line, "label"));
                screen.windows.push_back(w);
                if (w.name == "listCtrl")
                    ++lists;
            }
            else if (kind == "row" && lists == 1)
            {
                long index = -1;
                words >> index;
                screen.cameraRows.push_back(
                    Row{index, Field(line, "checked") == "1", ParseRect(Field(line, "rect")), Unescape(Field(line, "text"))});
            }
            else if (kind == "choice" && Field(line, "items").find("COM") != std::string::npos)
            {
                std::istringstream items(Field(line, "items"));
                std::string item;
                while (std::getline(items, item, '|'))
                    screen.portChoice.push_back(item);
                screen.portSelection = std::atoi(Field(line, "selection").c_str());
            }
            else if (kind == "text" && Field(line, "value").find("NDI detection") != std::string::npos)
                screen.log = Unescape(Field(line, "value"));
            else if (kind == "text")
                screen.countText = Unescape(Field(line, "value"));
        }
        return screen;
    }

    // The bar buttons carry no names of their own: the title bar's are the
    // first three of the frame (minimise, maximise, close), the tool bar's follow
    // in their order (rescan, serial, ...).
    static const Window* BarButton(const Screen& s, size_t n)
    {
        size_t seen = 0;
        for (const Window& w : s.windows)
            if (w.shown && w.cls == "wxBitmapButton" && seen++ == n)
                return &w;
        return nullptr;
    }
    static const Window* TitlebarClose(const Screen& s) { return BarButton(s, 2); }
    static const Window* ToolbarButton(const Screen& s, size_t n) { return BarButton(s, 3 + n); }

    bool LogHas(const std::string& text) { return Look().log.find(text) != std::string::npos; }

    void Click(int x, int y)
    {
        RunCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1");
    }
    void ClickCentre(const Rect& r) { Click(r.x + r.w / 2, r.y + r.h / 2); }
    // The check box stands at the left end of the row.
    void ClickCheckBox(const Row& row) { Click(row.rect.x + 15, row.rect.y + row.rect.h / 2); }
    void Keys(const std::string& keys) { RunCommand("xdotool " + keys); }

    bool Tick(const std::string& rowText)
    {
        const Screen s = Look();
        const Row* row = s.RowWith(rowText);
        if (!row)
            return false;
        const bool was = row->checked;
        ClickCheckBox(*row);
        return WaitFor(
            [&] {
                const Screen now = Look();
                const Row* r = now.RowWith(rowText);
                return r && r->checked != was;
            },
            10s);
    }

    // What the demo printed: the studio's folder.
    std::string StudioDir()
    {
        const std::string out = ReadFile(m_work + "/demo.out");
        const size_t at = out.find("studio in ");
        if (at == std::string::npos)
            return {};
        const size_t from = at + 10;
        return out.substr(from, out.find(':', from) - from);
    }

    // The prefix of the studio's namespaces, as the demo printed it.
    std::string StudioPrefix()
    {
        const std::string out = ReadFile(m_work + "/demo.out");
        const size_t at = out.find("(namespaces ");
        if (at == std::string::npos)
            return {};
        const size_t from = at + 12;
        return out.substr(from, out.find("-1 ", from) - from);
    }

    // No namespace, link, process or file of the studio.
    void ExpectNothingLeftOf(const std::string& studio, const std::string& prefix)
    {
        // "[/]": the pattern does not match the shell that runs pgrep.
        const std::string studioProcesses = "pgrep -af '[/]" + studio.substr(1) + "'";
        EXPECT_TRUE(WaitFor(
            [&] {
                return RunCommand(studioProcesses).output.empty() &&
                       RunCommand("ip netns list | grep '^" + prefix + "-'").output.empty() &&
                       RunCommand("ip -o link show | grep -E '" + prefix + "[0-9]+h'").output.empty() &&
                       access(studio.c_str(), F_OK) != 0;
            },
            20s))
            << RunCommand(studioProcesses).output << RunCommand("ip netns list").output;
    }

    PrivateDisplay m_display;
    std::string m_work;
    pid_t m_demo = -1;
    int m_status = 0;
};

const char* const kNetworkCameras[] = {"STUDIO-A", "STUDIO-B", "STUDIO-C", "STUDIO-D"};

TEST_F(Demo, TheStudioIsFoundIdentifiedAndRemovedAgain)
{
    StartDemo();
    // Set-up and an up-to-date build come first.
    ASSERT_TRUE(WaitFor(
        [&] {
            if (!DemoRunning())
                return true;
            const Screen s = Look();
            for (const char* name : kNetworkCameras)
                if (!s.RowWith(name))
                    return false;
            return true;
        },
        240s))
        << ReadFile(m_work + "/demo.out");
    ASSERT_TRUE(DemoRunning()) << ReadFile(m_work + "/demo.out");
    const std::string studio = StudioDir();
    ASSERT_FALSE(studio.empty()) << ReadFile(m_work + "/demo.out");
    const std::string prefix = StudioPrefix();
    ASSERT_FALSE(prefix.empty()) << ReadFile(m_work + "/demo.out");
    EXPECT_EQ(prefix, "vd" + std::to_string(m_demo) + "s");
    EXPECT_NE(RunCommand("ip netns list").output.find(prefix + "-4"), std::string::npos);

    // Two network cameras.
    std::vector<uint8_t> answer;
    const struct
    {
        const char* name;
        int log;
    } ticked[] = {{"STUDIO-A", 1}, {"STUDIO-C", 3}};
    for (const auto& t : ticked)
    {
        ASSERT_TRUE(Tick(t.name)) << t.name;
        const std::string log = studio + "/camera" + std::to_string(t.log) + ".jsonl";
        EXPECT_TRUE(WaitFor([&] { return AnsweredVersionInquiry(log, 1, &answer); }, 20s)) << t.name;
        // The program took the answer: its family, model and ROM bytes are in the colour log.
        const std::string identity = Hex(answer, answer.size() - 10, 9);
        EXPECT_TRUE(WaitFor([&] { return LogHas(identity); }, 10s))
            << t.name << ": no reply " << identity << " in the colour log";
    }

    // The serial line: the dialog offers the pseudo-terminal by its link in
    // the studio's folder (a terminal's number goes to the next terminal made).
    // The button lives in the screen it was found in.
    const Screen bar = Look();
    const Window* serialButton = ToolbarButton(bar, 1);
    ASSERT_NE(serialButton, nullptr);
    ClickCentre(serialButton->rect);
    Screen dialog;
    ASSERT_TRUE(WaitFor([&] { return (dialog = Look()).Find("MyCommDlg") != nullptr; }, 10s));
    const std::string config = ReadFile(studio + "/ndi.conf");
    const size_t at = config.find("serial = " + studio + "/");
    ASSERT_NE(at, std::string::npos) << config;
    const std::string line = config.substr(at + 9, config.find('\n', at) - at - 9);
    struct stat link;
    ASSERT_EQ(lstat(line.c_str(), &link), 0) << line;
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << line;
    const std::string device = line.substr(line.rfind('/') + 1);
    std::string entry;
    for (const std::string& e : dialog.portChoice)
        if (e.size() > device.size() && e.compare(e.size() - device.size() - 1, std::string::npos, ":" + device) == 0)
            entry = e;
    ASSERT_FALSE(entry.empty()) << "no port entry for " << device;

    // Chosen with the keyboard: the choice's own list opens on a click and
    // closes on Escape, then the arrow keys step through the entries.
    const Window* choice = dialog.Find("choice", {}, "MyCommDlg");
    ASSERT_NE(choice, nullptr);
    ClickCentre(choice->rect);
    std::this_thread::sleep_for(500ms);
    Keys("key Escape");
    ASSERT_TRUE(WaitFor(
        [&] {
            const Screen s = Look();
            if (s.portSelection >= 0 && s.portSelection < static_cast<int>(s.portChoice.size()) &&
                s.portChoice[s.portSelection] == entry)
                return true;
            Keys("key Down");
            return false;
        },
        15s))
        << "could not choose " << entry;
    const Window* count = dialog.Find("text", {}, "MyCommDlg");
    ASSERT_NE(count, nullptr);
    ClickCentre(count->rect);
    std::this_thread::sleep_for(300ms);
    Keys("type 2");
    ASSERT_TRUE(WaitFor([&] { return Look().countText == "2"; }, 5s)) << "\"" << Look().countText << "\"";
    const Window* ok = dialog.Find("button", "OK", "MyCommDlg");
    ASSERT_NE(ok, nullptr);
    ClickCentre(ok->rect);
    const std::string com = entry.substr(0, entry.find(':'));
    ASSERT_TRUE(WaitFor([&] { return Look().RowWith(com + ":82") != nullptr; }, 10s));

    ASSERT_TRUE(Tick(com + ":81"));
    EXPECT_TRUE(WaitFor([&] { return AnsweredVersionInquiry(studio + "/serial.jsonl", 1, &answer); }, 20s));
    const std::string serialIdentity = Hex(answer, answer.size() - 10, 9);
    EXPECT_TRUE(WaitFor([&] { return LogHas(serialIdentity); }, 10s))
        << "no reply " << serialIdentity << " in the colour log";

    // The picture of the studio: four live tiles beside the camera list.
    ASSERT_TRUE(Tick(com + ":81"));
    ASSERT_TRUE(Tick("STUDIO-B"));
    ASSERT_TRUE(Tick("STUDIO-D"));
    std::this_thread::sleep_for(4s);
    RunCommand("mkdir -p " VELDRAN_SCREENSHOT_DIR " && import -window root " VELDRAN_SCREENSHOT_DIR "/demo-studio.png");

    // Closed by its title bar: the demo ends and takes the studio with it.
    const Screen last = Look();
    const Window* close = TitlebarClose(last);
    ASSERT_NE(close, nullptr);
    ClickCentre(close->rect);
    ASSERT_TRUE(WaitFor([&] { return !DemoRunning(); }, 60s));
    m_demo = -1;
    EXPECT_TRUE(WIFEXITED(m_status)) << m_status;
    ExpectNothingLeftOf(studio, prefix);
}

TEST_F(Demo, KilledItStillLeavesNothingBehind)
{
    StartDemo();
    ASSERT_TRUE(WaitFor([&] { return !DemoRunning() || Look().RowWith("STUDIO-D"); }, 240s))
        << ReadFile(m_work + "/demo.out");
    const std::string studio = StudioDir();
    ASSERT_FALSE(studio.empty()) << ReadFile(m_work + "/demo.out");
    const std::string prefix = StudioPrefix();
    ASSERT_FALSE(prefix.empty()) << ReadFile(m_work + "/demo.out");
    // The script cannot clear up after SIGKILL itself: its guard does.
    kill(m_demo, SIGKILL);
    waitpid(m_demo, nullptr, 0);
    m_demo = -1;
    ExpectNothingLeftOf(studio, prefix);
}

TEST(DemoRights, WithoutRootOrSudoItSaysSoInOneLineAndMakesNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become a user without rights";
    // Other runs beside this one make and remove studios of their own: what
    // this demo would have made carries its process number or its user.
    // PATH without sudo: a user who has neither. The demo's first line of
    // output is its process number (exec keeps it).
    const auto r = RunCommand("cd /tmp && env -i PATH=/usr/local/bin:/bin:/usr/bin:/sbin:/usr/sbin setpriv --reuid=65534 "
                              "--regid=65534 --clear-groups bash -c 'echo $$; exec bash " VELDRAN_SOURCE_DIR
                              "/scripts/demo'");
    if (r.exitCode == 126 || r.exitCode == 127)
        GTEST_SKIP() << "the source tree is not readable for nobody: " << r.output;
    const std::string::size_type firstLine = r.output.find('\n');
    ASSERT_NE(firstLine, std::string::npos) << r.output;
    const std::string pid = r.output.substr(0, firstLine);
    const std::string said = r.output.substr(firstLine + 1);
    EXPECT_EQ(r.exitCode, 77) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("sudo scripts/demo"), std::string::npos) << said;
    // Other runs' folders in /tmp may go while find looks at them; that is no
    // file of this demo's.
    EXPECT_EQ(RunCommand("find /tmp -maxdepth 1 -name 'veldran-demo.*' -user 65534 2>/dev/null; "
                         "ip netns list | grep '^vd" + pid + "s-'")
                  .output,
              "");
}

} // namespace
