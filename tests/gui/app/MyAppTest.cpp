#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>
#include <map>
#include <thread>
#include <vector>

#include "App/MyApp.h"
#include "Camera/TrafficLine.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/Frame/MyColourLog.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Platform/SerialPorts/SerialPortList.h"
#include "Common/Events.h"
#include "Common/Log.h"
#include "Common/LogLine.h"
#include "support/GuiHarness.h"

namespace {

class MyAppTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxTheApp->CallOnInit());
        m_app = static_cast<MyApp*>(wxTheApp);
        m_frame = m_app->GetFrame();
        ASSERT_NE(m_frame, nullptr);
    }

    void TearDown() override
    {
        CloseFrame();
        m_app->OnExit();
    }

    void CloseFrame()
    {
        if (!m_app->GetFrame())
            return;
        m_frame->Close(true);
        gui::PumpUntil([] { return wxTopLevelWindows.empty(); });
    }

    wxString LogText() const { return wxString::FromUTF8(m_frame->GetLogControl()->Lines().Text()); }

    MyApp* m_app = nullptr;
    MyLayout2* m_frame = nullptr;
};

TEST_F(MyAppTest, StartsIntoTheMainWindowWithLogTarget)
{
    EXPECT_EQ(m_frame->GetTitle(), "VELDRAN Manager");
    EXPECT_EQ(m_frame->GetName(), "frame");
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_EQ(g_pMainFrame.load(), m_frame);
    EXPECT_EQ(GetLogTarget(), &m_frame->Log());
    gui::PumpUntil([&] { return LogText().Contains("### NDI detection thread has been started."); });
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "main-window-start").empty());
}

// The advanced-mode columns are not built with the window: they are built
// ahead once it stands with its panel, while the operator leaves it alone.
TEST_F(MyAppTest, AdvancedColumnsAreBuiltAheadWhileTheOperatorLeavesTheWindowAlone)
{
    MyAdvancedWindow* advanced = m_frame->GetAdvancedWindow();
    EXPECT_FALSE(advanced->ColumnsBuilt());
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetSimpleWindow()->Control() != nullptr; }));

    // The pointer moving over the window, 100 ms apart.
    wxUIActionSimulator pointer;
    const wxRect log = m_frame->GetLogControl()->GetScreenRect();
    for (int step = 0; step < 20; ++step)
    {
        pointer.MouseMove(log.x + 20 + 10 * (step % 2), log.y + 20);
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(advanced->ColumnsBuilt()) << "built while the operator moved the pointer";

    EXPECT_TRUE(gui::PumpUntil([&] { return advanced->ColumnsBuilt(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(advanced->IsShown());
}

struct StyledLine
{
    LogMessage message;
    LogRgb colour;
};

// The colour is the kind of line the program logged: its traffic lines keep
// theirs, and a plain line stays plain whatever its text says.
TEST_F(MyAppTest, ColourLogStampsAndColoursEachLine)
{
    const unsigned char command[] = {0x81, 0x01, 0x04, 0x00, 0x02, 0xff};
    const unsigned char reply[] = {0x90, 0x41, 0xff};
    const StyledLine lines[] = {
        {FormatTrafficLine("TX: ", command, 6), kLogTrafficCyan},
        {FormatTrafficLine("[1] RX: ", reply, 3), kLogAlertRed},
        {LogMessage("[0] TX: then [1] RX: both"), kLogPlainWhite},
        {LogMessage("Select a camera."), kLogPlainWhite},
    };
    const ColourLogLines& log = m_frame->GetLogControl()->Lines();
    gui::PumpUntil([&] { return LogText().Contains("### NDI detection thread has been started."); });
    const size_t before = log.Count();
    for (const StyledLine& line : lines)
        PostLogMessage(line.message);
    ASSERT_TRUE(gui::PumpUntil([&] { return LogText().Contains("both"); }));

    ASSERT_EQ(log.Count(), before + std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i)
    {
        const StyledLine& line = lines[i];
        const wxString text = wxString::FromUTF8(log.At(before + i).text);
        // "[yy-mm-dd hh:mm:ss] " stands right before the text.
        EXPECT_TRUE(wxRegEx("^\\[[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\] $").Matches(text.Left(20)))
            << text;
        EXPECT_EQ(text.Mid(20), line.message.Text());
        EXPECT_EQ(log.At(before + i).colour, line.colour) << line.message.Text();
    }
}

TEST_F(MyAppTest, LinesFromEightThreadsAllArriveInOrderPerThread)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 1000;
    gui::PumpUntil([&] { return LogText().Contains("### NDI detection thread has been started."); });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                PostLogMessage(wxString::Format("w%d #%d", t, i));
        });
    const wxString last = wxString::Format("#%d\n", kLines - 1);
    auto allArrived = [&] {
        const wxString text = LogText();
        for (int t = 0; t < kThreads; ++t)
            if (!text.Contains(wxString::Format("w%d ", t) + last))
                return false;
        return true;
    };
    EXPECT_TRUE(gui::PumpUntil(allArrived, std::chrono::seconds(60)));
    for (auto& w : writers)
        w.join();

    std::map<int, int> next;
    wxStringTokenizer lines(LogText(), "\n");
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        int t = -1, i = -1;
        if (sscanf(line.AfterFirst(']').utf8_str().data(), " w%d #%d", &t, &i) != 2)
            continue;
        // The log keeps its newest lines: each thread's run starts where it does.
        if (!next.count(t))
            next[t] = i;
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kLines) << "thread " << t;
}

TEST_F(MyAppTest, ClosingWhileThreadsPostLeavesNoTargetBehind)
{
    // Bounded writers: an endless flood could keep the event queue from ever draining.
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([] {
            for (int i = 0; i < 500; ++i)
                PostLogMessage("late line");
        });
    gui::PumpUntil([&] { return LogText().Contains("late line"); });
    CloseFrame();
    EXPECT_EQ(g_pMainFrame.load(), nullptr);
    EXPECT_EQ(GetLogTarget(), nullptr);
    EXPECT_EQ(m_app->GetFrame(), nullptr);
    // Announcements that arrive now find no frame and are ignored.
    QueueCommandEvent(m_app, MYEVT_SOURCE_FOUND, "late source");
    gui::PumpPending();
    for (auto& w : writers)
        w.join();
}

TEST_F(MyAppTest, TheColourLogKeepsItsNewestLinesAndDropsTheOldest)
{
    gui::PumpUntil([&] { return LogText().Contains("### NDI detection thread has been started."); });
    constexpr int kPosted = kColourLogMaxLines * 2;
    for (int i = 0; i < kPosted; ++i)
        m_frame->Log().QueueLogText(wxString::Format("line %d", i));
    const wxString last = wxString::Format("line %d\n", kPosted - 1);
    ASSERT_TRUE(gui::PumpUntil([&] { return LogText().EndsWith(last); }, std::chrono::seconds(60)));
    const ColourLogLines& log = m_frame->GetLogControl()->Lines();
    const int lines = static_cast<int>(log.Count());
    EXPECT_EQ(lines, kColourLogMaxLines);
    int first = -1;
    ASSERT_EQ(sscanf(wxString::FromUTF8(log.At(0).text).AfterFirst(']').utf8_str().data(), " line %d", &first), 1)
        << log.At(0).text;
    EXPECT_EQ(first, kPosted - lines) << "the oldest lines went, none in between";
}

// Exchanges with the log at its end, the oldest lines trimmed meanwhile:
// every line stands in the text once and in order, and the screen shows what
// a full redraw of that text shows (no line drawn twice, none missing),
// ending with the newest line.
TEST_F(MyAppTest, TheColourLogShowsEachLineOnceAfterBurstsPastItsLimit)
{
    gui::PumpUntil([&] { return LogText().Contains("### NDI detection thread has been started."); });
    MyColourLog* log = m_frame->GetLogControl();
    int posted = 0;
    const auto burst = [&](int exchanges) {
        for (int i = 0; i < exchanges; ++i, ++posted)
            m_frame->Log().QueueLogText(wxString::Format(posted % 2 ? "RX: 90 50 %02x ff" : "TX: 81 09 04 %02x ff",
                                                   posted % 256) +
                                  wxString::Format(" #%d", posted));
        const wxString last = wxString::Format(" #%d\n", posted - 1);
        ASSERT_TRUE(gui::PumpUntil([&] { return LogText().EndsWith(last); }, std::chrono::seconds(60)));
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    };
    burst(kColourLogMaxLines);
    for (int round = 0; round < 3; ++round)
    {
        // Up to the line before a trim, drawn; then single exchanges, each
        // drawn before the next, the trim falling on one of them.
        const int held = static_cast<int>(log->Lines().Count());
        burst(kColourLogMaxLines + kColourLogMaxLines / 10 - held - 1);
        for (int single = 0; single < 4; ++single)
        {
            burst(1);
            const wxImage shown = gui::ScreenPixels(log);
            gui::RedrawWindow(log);
            const wxImage redrawn = gui::ScreenPixels(log);
            if (!gui::SameLeavingScrollBar(shown, redrawn))
            {
                gui::SaveImage(shown, "colour-log-as-shown");
                gui::SaveImage(redrawn, "colour-log-redrawn");
            }
            EXPECT_TRUE(gui::SameLeavingScrollBar(shown, redrawn)) << "round " << round << ", line " << single
                                                    << ": the screen kept stale lines";
        }
    }
    wxStringTokenizer lines(LogText(), "\n");
    int expected = -1;
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        long n = -1;
        if (!line.AfterLast('#').ToLong(&n))
            continue;
        if (expected >= 0)
        {
            ASSERT_EQ(n, expected) << line;
        }
        expected = int(n) + 1;
    }
    EXPECT_EQ(expected, posted);
    // The newest line is in view.
    const size_t lastLine = log->Lines().Count() - 1;
    EXPECT_GE(lastLine, log->TopLine());
    EXPECT_LT(lastLine, log->TopLine() + log->VisibleRows());
}

// A double click on a tile toggles the enlarged view through the application:
// the log the operator is reading stays where it was.
TEST_F(MyAppTest, TheLogKeepsItsPlaceWhenTheEnlargedViewIsToggled)
{
    gui::PumpUntil([&] { return LogText().Contains("### NDI detection thread has been started."); });
    // The start-up's work ahead holds the loop up for a while, and with it GTK's scrolling.
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetAdvancedWindow()->ColumnsBuilt(); }, std::chrono::seconds(60)));
    MyColourLog* log = m_frame->GetLogControl();
    for (int i = 0; i < 400; ++i)
        m_frame->Log().QueueLogText(wxString::Format("line %d", i));
    ASSERT_TRUE(gui::PumpUntil([&] { return LogText().Contains("line 399\n"); }));
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    log->ScrollToLine(150);
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    const size_t place = log->TopLine();
    ASSERT_GT(place, 0u) << "the log is scrolled into its middle";
    // An address the frame does not list: the request changes nothing and
    // logs nothing, so only the handling itself could move the log.
    for (int toggle = 0; toggle < 2; ++toggle)
    {
        QueueCommandEvent(m_app, MYEVT_FULL_VIEW, "127.0.0.99:1");
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(log->TopLine(), place) << "toggle " << toggle;
    }
}

// The runtime's configuration file is read while the program starts, before
// the colour log exists: its complaints wait for the log, and come once.
class MyAppConfigTest : public MyAppTest
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/veldran-appconf-XXXXXX";
        m_dir = mkdtemp(pattern);
        m_path = m_dir + "/ndi.conf";
        std::ofstream(m_path, std::ios::binary) << "host = bogus\xff\xfe\n"
                                                << "serial = /dev/ptmx\n"
                                                << "host = " << std::string(100000, '9') << "\n";
        setenv("VELDRAN_NDI_CONFIG", m_path.c_str(), 1);
        MyAppTest::SetUp();
    }
    void TearDown() override
    {
        MyAppTest::TearDown();
        unsetenv("VELDRAN_NDI_CONFIG");
        std::remove(m_path.c_str());
        rmdir(m_dir.c_str());
    }
    int Count(const wxString& fragment) const
    {
        int n = 0;
        for (const wxString& line : wxStringTokenize(LogText(), "\n"))
            n += line.Contains(fragment);
        return n;
    }
    std::string m_dir, m_path;
};

TEST_F(MyAppConfigTest, ComplaintsAtStartUpReachTheColourLogOnceEscapedAndShort)
{
    const wxString where = "NDI configuration " + m_path + " line ";
    ASSERT_TRUE(gui::PumpUntil([&] { return LogText().Contains(where + "3:"); }));
    EXPECT_EQ(Count(where + "1: not an IPv4 address: bogus\\xff\\xfe"), 1);
    EXPECT_EQ(Count(where + "3: not an IPv4 address: 9999999999"), 1);
    for (const wxString& line : wxStringTokenize(LogText(), "\n"))
        EXPECT_LT(line.length(), 400u) << line.Left(80);

    // Each opening of the serial dialog lists the ports again.
    for (int i = 0; i < 3; ++i)
    {
        wxArrayString ports;
        EnumerateSerialPorts(ports);
        EXPECT_EQ(ports.Index("COM1:ptmx"), wxNOT_FOUND);
        for (const wxString& port : ports)
            EXPECT_FALSE(port.EndsWith(":ptmx")) << port;
    }
    gui::PumpUntil([&] { return Count("Serial port /dev/ptmx skipped") > 0; });
    gui::PumpPending();
    EXPECT_EQ(Count(where + "1:"), 1);
    EXPECT_EQ(Count("Serial port /dev/ptmx skipped: it is not a terminal device."), 1);
}

} // namespace
