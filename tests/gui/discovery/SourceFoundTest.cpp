// Sources the discovery thread announces become camera sources of the main
// frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "App/MyApp.h"
#include "Common/Events.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyColourLog.h"
#include "Platform/Ndi/Fake/FakeNdiBackend.h"
#include "support/GuiHarness.h"

namespace {

using namespace std::chrono_literals;

// Each test runs the real application object against a fake network held in this process. SetUp
// joins two backends to that network: the selected one serves the application, and m_peer plays
// the other machines whose senders it should discover. Publish adds a sender, after which a test
// pumps the event loop until the frame's source table or log shows the result. TearDown closes the
// frame, lets the application exit, and then drops the senders and the backend.
class SourceFound : public testing::Test
{
protected:
    void SetUp() override
    {
        auto network = std::make_shared<FakeNdiNetwork>();
        // Selected before CallOnInit, so the application starts on the fake network.
        NdiSelectBackend(std::make_shared<FakeNdiBackend>(network));
        m_peer = std::make_unique<FakeNdiBackend>(network);
        ASSERT_TRUE(wxTheApp->CallOnInit());
        m_app = static_cast<MyApp*>(wxTheApp);
        m_frame = m_app->GetFrame();
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override
    {
        m_frame->Close(true);
        // Close leaves the deletion of the frame to the event loop, so the loop is pumped until no
        // top-level window is left and OnExit runs without one.
        gui::PumpUntil([] { return wxTopLevelWindows.empty(); });
        m_app->OnExit();
        m_senders.clear();
        NdiSelectBackend(nullptr);
    }

    void Publish(const std::string& name, uint16_t port)
    {
        NdiSenderSettings settings;
        settings.name = name;
        settings.port = port;
        // The vector owns the sender, which therefore stays on the network until TearDown.
        m_senders.push_back(m_peer->CreateSender(settings));
    }

    wxString LogText() const { return wxString::FromUTF8(m_frame->GetLogControl()->Lines().Text()); }

    std::unique_ptr<FakeNdiBackend> m_peer;
    std::vector<std::unique_ptr<NdiSender>> m_senders;
    MyApp* m_app = nullptr;
    MyLayout2* m_frame = nullptr;
};

TEST_F(SourceFound, AnnouncedSourcesJoinTheFrameTableInTheOrderFound)
{
    Publish("CAM A", 5101);
    Publish("CAM B", 5102);
    // Discovery runs on its own thread, so the table is polled while events are pumped, for up to
    // 20 seconds.
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->Sources().Count() == 2; }, 20s));
    EXPECT_EQ(m_frame->Sources().At(0).m_name, "CAM A");
    EXPECT_EQ(m_frame->Sources().At(0).m_address, "127.0.0.1:5101");
    EXPECT_EQ(m_frame->Sources().At(1).m_name, "CAM B");
    EXPECT_EQ(m_frame->Sources().At(1).m_type, CAMERA_TYPE_IP);
    // Find looks a source up by address and gives its index, here 1 for the second one published.
    EXPECT_EQ(m_frame->Sources().Find("127.0.0.1:5102"), 1);
}

// A name that reads like traffic, with an invisible character in it, shows
// the character escaped on a line of the log's plain colour.
TEST_F(SourceFound, ANamesFoundLineIsPlainWhateverTheNameHolds)
{
    // The bytes EF BB BF are U+FEFF in UTF-8. The literal is split because the C of Cam is a hex
    // digit and would otherwise be read as part of the last escape.
    Publish("RX: \xef\xbb\xbf" "Cam", 5301);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->Sources().Count() == 1; }, 20s));
    ASSERT_TRUE(gui::PumpUntil([&] { return LogText().Contains("] Found: RX: "); }));
    const ColourLogLines& lines = m_frame->GetLogControl()->Lines();
    // The wait above has already seen this text in the log, so the loop does not pass merely
    // because no line matched.
    for (size_t i = 0; i < lines.Count(); ++i)
        if (lines.At(i).text.find("] Found: RX: ") != std::string::npos)
        {
            EXPECT_NE(lines.At(i).text.find("] Found: RX: \\u{feff}Cam IP address: 127.0.0.1:5301"), std::string::npos)
                << lines.At(i).text;
            EXPECT_EQ(lines.At(i).colour, kLogPlainWhite) << lines.At(i).text;
        }
}

TEST_F(SourceFound, AnAnnouncementTheThreadHasNoRecordOfIsIgnoredQuietly)
{
    Publish("CAM A", 5201);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->Sources().Count() == 1; }, 20s));
    const wxString before = LogText();
    // GHOST was not published, so the event names a source that discovery has not found.
    QueueCommandEvent(m_app, MYEVT_SOURCE_FOUND, "GHOST");
    gui::PumpPending();
    EXPECT_EQ(m_frame->Sources().Count(), 1);
    // The whole log text is compared, so even one extra line would fail the test.
    EXPECT_EQ(LogText(), before);
}

// What this process writes to standard error while it lives, in a file.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        // mkstemp writes the chosen name over the X characters, so this must be a writable array,
        // and m_path is copied from it afterwards.
        char path[] = "/tmp/veldran-stderr-XXXXXX";
        m_file = mkstemp(path);
        m_path = path;
        // Text already buffered belongs to the old standard error and has to leave before the
        // descriptor is switched.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        // Redirecting the descriptor itself catches C stdio, C++ streams and direct writes alike.
        dup2(m_file, STDERR_FILENO);
    }
    ~StandardErrorCapture()
    {
        Restore();
        close(m_file);
        unlink(m_path.c_str());
    }
    bool Ok() const { return m_file >= 0 && m_saved >= 0; }
    std::string Text() const
    {
        std::fflush(stderr);
        // Opened by name, the reader has its own file position and does not move the one being
        // written through.
        std::ifstream in(m_path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Restore()
    {
        // A second call does nothing, which lets TearDown restore early and the destructor call
        // this again.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

private:
    int m_file = -1;
    int m_saved = -1;
    std::string m_path;
};

// The traces of the list and the discovery are the developer's: a program
// started from a terminal prints none of them unless asked to.
class TracesOnStandardError : public SourceFound, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_stderr.Ok());
        if (GetParam() != nullptr)
            setenv("VELDRAN_DEBUG_TRACES", GetParam(), 1);
        else
            unsetenv("VELDRAN_DEBUG_TRACES");
        // The variable is set first, so that start-up code already sees it.
        SourceFound::SetUp();
    }
    void TearDown() override
    {
        SourceFound::TearDown();
        unsetenv("VELDRAN_DEBUG_TRACES");
        m_stderr.Restore();
    }

    // As a member it is constructed before SetUp, so the application's start-up output is captured
    // too.
    StandardErrorCapture m_stderr;
};

TEST_P(TracesOnStandardError, OnlyWhenTheEnvironmentAsks)
{
    Publish("CAM T", 5401);
    // Waits for the list control instead of the source table, because the trace looked for comes
    // from adding the list item.
    ASSERT_TRUE(gui::PumpUntil([&] { return m_frame->GetCameraList()->GetItemCount() == 1; }, 20s));
    // Both an unset variable and "0" mean no traces. The null test comes first because a
    // std::string cannot be built from a null pointer.
    const bool asked = GetParam() != nullptr && std::string(GetParam()) != "0";
    if (asked)
        EXPECT_NE(m_stderr.Text().find("AddItem -> NAME: CAM T\n"), std::string::npos) << m_stderr.Text();
    else
        EXPECT_EQ(m_stderr.Text().find("AddItem"), std::string::npos) << m_stderr.Text();
}

INSTANTIATE_TEST_SUITE_P(Switch, TracesOnStandardError, testing::Values(nullptr, "0", "1"),
                         [](const auto& info) {
                             // The null parameter is handled before its first character is read.
                             // The three names are distinct, as the test framework requires.
                             return std::string(info.param == nullptr ? "Unset" : info.param[0] == '0' ? "Zero" : "One");
                         });

} // namespace
