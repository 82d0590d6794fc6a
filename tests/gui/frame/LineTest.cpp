// Serial lines that go away and come back, or carry only noise, under ticked cameras.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Camera/LineBudget.h"
#include "Camera/ViscaCommandId.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Platform/Serial/SerialPort.h"
#include "RunCommand.h"
#include "support/gui/WidgetTestSupport.h"
#include "TickFixture.h"

using namespace veldran::test;

namespace {

// An adapter pulled and plugged in again while another camera of its line
// stays ticked: the simulator's terminal killed and made again at its link.
TEST_F(TickTest, ALineThatCameBackIsOpenedAgainAtTheNextTick)
{
    char pattern[] = "/tmp/veldran-line-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string link = dir + "/ttyCAM";
    CamsimConfig config;
    config.cameras = {1, 2};
    config.extraArgs = {"--serial-link", link};
    CamsimProcess* line = &SerialCamera(2, config);
    SerialPort::RegisterDevice(2, link);
    Tick(0);
    Tick(1);
    ASSERT_TRUE(SlotOf("COM2:81") && SlotOf("COM2:81")->m_identified);
    ASSERT_TRUE(SlotOf("COM2:82") && SlotOf("COM2:82")->m_identified);
    CameraControl* control = m_frame->GetSimpleWindow()->Control();

    kill(line->Pid(), SIGKILL);
    line->Stop();
    m_log.Clear();
    // The camera still ticked fails its next exchange at once and says why, once.
    const wxString gone = "COM2: the line does not take data (the device is gone?)";
    for (int i = 0; i < 3; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_LT(control->SendCommand(SlotOf("COM2:82")->m_transport, VISCA_POWER_ON, "COM2:82", VISCA_UDP_PORT), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    }
    EXPECT_EQ(m_log.Matching(gone).size(), 1u);
    EXPECT_EQ(m_log.Matching(gone)[0], gone + " Camera: COM2:82");
    // The transport's own line stands right before why.
    const std::vector<wxString> lines = m_log.Lines();
    const auto why = std::find(lines.begin(), lines.end(), gone + " Camera: COM2:82");
    ASSERT_NE(why, lines.begin());
    EXPECT_EQ(*(why - 1), "Fail to write.");

    Untick(0);
    std::string error;
    config.udp = false;
    config.pty = true;
    std::unique_ptr<CamsimProcess> again = CamsimProcess::Start(config, &error);
    ASSERT_TRUE(again) << error;
    gui::ModalCatcher boxes;
    Tick(0);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_TRUE(IsTicked(0));
    ASSERT_TRUE(SlotOf("COM2:81"));
    EXPECT_TRUE(SlotOf("COM2:81")->m_identified) << "identified again, without a restart";
    EXPECT_EQ(Count(again->Log(), kVersionInquiry), 1);
    // The camera that stayed ticked talks through the opened line too.
    EXPECT_GT(control->SendCommand(SlotOf("COM2:82")->m_transport, VISCA_POWER_ON, "COM2:82", VISCA_UDP_PORT), 0);
    EXPECT_EQ(Count(again->Log(), {0x82, 0x01, 0x04, 0x00, 0x02, 0xFF}), 1);
    EXPECT_EQ(m_log.Matching("Fail to write.").size(), 1u) << "the opened line writes";
    EXPECT_TRUE(m_log.Matching("did not answer the version inquiry").empty());
    EXPECT_EQ(m_log.Matching(gone).size(), 1u);
    // No descriptor of the dead terminal is left.
    EXPECT_EQ(RunCommand("ls -l /proc/" + std::to_string(getpid()) + "/fd | grep pts | grep -c deleted").output, "0\n");

    Untick(0);
    Untick(1);
    EXPECT_TRUE(PortIsFree(2));
    again.reset();
    RunCommand("rm -rf " + dir);
}

// The simulator's terminal killed and made again at its link while its camera
// stays ticked: once the device is back, the camera's next key on its tile
// drives it, without a tick. Killed after the camera was identified, or while
// its identification waited for the version reply: it is identified once the
// line works again, opened by that key or by the tick of another camera on it.
TEST_F(TickTest, ALineMadeAgainAtItsLinkTakesTheStillTickedCamerasNextKey)
{
    const std::vector<uint8_t> panLeft = {0x81, 0x01, 0x06, 0x01, 0x09, 0x09, 0x01, 0x03, 0xFF};
    const std::vector<uint8_t> stop = {0x81, 0x01, 0x06, 0x01, 0x01, 0x01, 0x03, 0x03, 0xFF};
    const struct { const char* name; int com; bool identifiedFirst, tickAnother; } cases[] = {
        {"killed after the identification", 5, true, false},
        {"killed during the identification", 6, false, false},
        {"killed during the identification, another camera ticked", 7, false, true},
    };
    CameraControl* control = m_frame->GetSimpleWindow()->Control();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        char pattern[] = "/tmp/veldran-line-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        const std::string link = dir + "/ttyCAM";
        CamsimConfig config;
        config.extraArgs = {"--serial-link", link};
        config.cameras = {1, 2};
        if (!c.identifiedFirst)
            config.faults = {"silence match=090002"};
        const long row = m_frame->GetCameraList()->GetItemCount();
        CamsimProcess* line = &SerialCamera(c.com, config);
        SerialPort::RegisterDevice(c.com, link);
        const wxString address = wxString::Format("COM%d:81", c.com);
        m_log.Clear();
        if (c.identifiedFirst)
        {
            Tick(row);
            ASSERT_TRUE(SlotOf(address) && SlotOf(address)->m_identified);
        }
        else
        {
            TickAndGoOn(row);
            ASSERT_TRUE(gui::PumpUntil([&] { return Count(line->Log(), kVersionInquiry) >= 1; }));
        }
        kill(line->Pid(), SIGKILL);
        line->Stop();
        ASSERT_TRUE(gui::PumpUntil([&] { return !control->IsIdentifying(address); }, std::chrono::seconds(5)));

        MyImagePanel* tile = TileOf(address);
        ASSERT_TRUE(tile);
        widgettest::Click(tile, {10, 10});
        ASSERT_TRUE(gui::PumpUntil([&] { return tile->HasFocus(); }));
        // While the device is gone the keys are refused; the line says so once.
        for (int i = 0; i < 3; ++i)
        {
            widgettest::KeyDown(WXK_LEFT);
            widgettest::KeyUp(WXK_LEFT);
            gui::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
        }
        const wxString gone = "COM" + std::to_string(c.com) + ": the line does not take data (the device is gone?)";
        EXPECT_EQ(m_log.Matching(gone).size(), 1u);

        config.udp = false;
        config.pty = true;
        config.faults.clear();
        std::string error;
        std::unique_ptr<CamsimProcess> again = CamsimProcess::Start(config, &error);
        ASSERT_TRUE(again) << error;
        if (c.tickAnother)
        {
            Tick(row + 1);
            EXPECT_TRUE(SlotOf(address) && SlotOf(address)->m_identified);
        }
        // The line looks for its device at most once a second.
        gui::PumpUntil([] { return false; }, std::chrono::milliseconds(1100));
        widgettest::KeyDown(WXK_LEFT);
        widgettest::KeyUp(WXK_LEFT);
        EXPECT_TRUE(gui::PumpUntil([&] { return Count(again->Log(), stop) >= 1; }, std::chrono::seconds(5)));
        EXPECT_EQ(Count(again->Log(), panLeft), 1);
        EXPECT_TRUE(gui::PumpUntil([&] { return SlotOf(address) && SlotOf(address)->m_identified; },
                                   std::chrono::seconds(5)));
        EXPECT_EQ(Count(again->Log(), kVersionInquiry), c.identifiedFirst ? 0 : 1);
        EXPECT_TRUE(m_log.Matching("did not answer the version inquiry").empty());
        EXPECT_EQ(m_log.Matching(gone).size(), 1u);

        Untick(row);
        Untick(row + 1);
        EXPECT_TRUE(PortIsFree(c.com));
        again.reset();
        RunCommand("rm -rf " + dir);
    }
}

// A line that carries only noise, from a socat pair: about 1 kB/s of bytes
// that are no VISCA reply.
TEST_F(TickTest, NoiseOnALineIsNoCameraAndTheLogStaysShort)
{
    char pattern[] = "/tmp/veldran-noise-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string ours = dir + "/ttyA", theirs = dir + "/ttyB";
    const pid_t socat = fork();
    ASSERT_GE(socat, 0);
    if (socat == 0)
    {
        execlp("socat", "socat", ("pty,raw,echo=0,link=" + ours).c_str(), ("pty,raw,echo=0,link=" + theirs).c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_TRUE(gui::PumpUntil([&] { return access(ours.c_str(), F_OK) == 0 && access(theirs.c_str(), F_OK) == 0; }));
    const int peer = open(theirs.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(peer, 0);
    std::atomic<bool> stop{false};
    std::thread noise([&] {
        std::mt19937 random(33);
        while (!stop)
        {
            unsigned char chunk[50];
            for (unsigned char& b : chunk)
                b = static_cast<unsigned char>(random());
            if (write(peer, chunk, sizeof chunk) < 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    SerialPort::RegisterDevice(4, ours);
    AddSerialSource("COM4", 4, 1);
    m_log.Clear();
    const auto tickStart = std::chrono::steady_clock::now();
    Tick(0);
    const auto tickTook = std::chrono::steady_clock::now() - tickStart;
    EXPECT_TRUE(IsTicked(0));
    ASSERT_TRUE(SlotOf("COM4:81"));
    EXPECT_FALSE(SlotOf("COM4:81")->m_identified);
    EXPECT_TRUE(SlotOf("COM4:81")->m_model.empty());
    const size_t afterTick = m_log.Lines().size();
    // The noise takes its burst, then a few lines and one count line a
    // second, however long a loaded machine makes the tick.
    const size_t noiseLines = m_log.Matching("RX (noise)").size() + m_log.Matching("more replies left out").size();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(tickTook).count() + 1;
    EXPECT_LE(noiseLines, static_cast<size_t>(LineBudget::kBurstLines + (LineBudget::kLinesPerSecond + 1) * seconds))
        << seconds << " s";
    EXPECT_LT(afterTick - noiseLines, 20u) << "the tick's own lines";
    EXPECT_FALSE(m_log.Matching("did not answer the version inquiry").empty());
    // Nothing keeps reading the line once the tick has given up.
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(2000));
    EXPECT_EQ(m_log.Lines().size(), afterTick);

    Untick(0);
    stop = true;
    noise.join();
    close(peer);
    kill(socat, SIGTERM);
    waitpid(socat, nullptr, 0);
    RunCommand("rm -rf " + dir);
}

} // namespace
