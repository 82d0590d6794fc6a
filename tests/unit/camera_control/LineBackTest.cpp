// A serial line killed and made again at its link while its camera stays in
// the table: what waited for the line (a kept stop, the identification) goes
// out once the device is back, with no key or tick to bring it.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

#include "Camera/ViscaCommandId.h"
#include "Common/CameraTypes.h"
#include "CoreTestSupport.h"
#include "Discovery/MyCameraSource.h"
#include "Platform/Serial/SerialPort.h"
#include "RunCommand.h"
#include "SimCameraSource.h"
#include "TableFixture.h"
#include "support/ConsoleLoop.h"

using namespace veldran::test;
using namespace std::chrono_literals;

namespace
{
constexpr int kCom = 23;
const wxString kAddress = "COM23:81";
const std::string kPanTiltStop = "81 01 06 01 01 01 03 03 ff";
const std::string kVersionInquiry = "81 09 00 02 ff";

class LineBack : public Table
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/veldran-lineback-XXXXXX";
        m_dir = mkdtemp(pattern);
        m_config.udp = false;
        m_config.pty = true;
        m_config.extraArgs = {"--serial-link", m_dir + "/ttyCAM"};
        m_control = std::make_unique<CameraControl>(0, 9);
        m_control->SetPanel(&m_view);
    }
    void TearDown() override
    {
        m_control.reset();
        m_port.reset();
        m_line.reset();
        RunCommand("rm -rf " + m_dir);
    }

    void StartLine()
    {
        std::string error;
        m_line = CamsimProcess::Start(m_config, &error);
        ASSERT_TRUE(m_line) << error;
    }
    void KillLine()
    {
        kill(m_line->Pid(), SIGKILL);
        m_line->Stop();
    }
    // The camera's source with its line open, as a tick leaves it.
    void OpenLine()
    {
        SerialPort::RegisterDevice(kCom, m_dir + "/ttyCAM");
        m_port = SerialPort::Open(kCom);
        ASSERT_NE(m_port, nullptr);
        ASSERT_TRUE(m_port->SetLine(9600));
        m_source.m_type = CAMERA_TYPE_SERIAL;
        m_source.m_address = kAddress;
        m_source.m_comHandle = m_port.get();
    }

    std::string m_dir;
    CamsimConfig m_config;
    std::unique_ptr<CamsimProcess> m_line;
    std::unique_ptr<SerialPort> m_port;
    MyCameraSource m_source;
};

TEST_F(LineBack, AStopOnALineThatFailedAMomentAgoGoesOutWhenTheLineIsBack)
{
    ASSERT_NO_FATAL_FAILURE(StartLine());
    ASSERT_NO_FATAL_FAILURE(OpenLine());
    ASSERT_TRUE(AddAndIdentify(*m_control, m_source));
    ASSERT_TRUE(m_control->FindCamera(kAddress)->m_identified);
    KillLine();
    // The drive finds the line gone, and so, within the second in which the
    // line is not looked at again, does the stop.
    EXPECT_EQ(m_control->SendDrive(kAddress, VISCA_PT_LEFT, 0, 9, 9), -2);
    EXPECT_EQ(m_control->SendStop(kAddress, VISCA_PT_STOP, 0, 1, 1), -2);
    EXPECT_TRUE(m_control->HasPendingStop(kAddress));
    ASSERT_NO_FATAL_FAILURE(StartLine());
    ASSERT_TRUE(PumpUntil([&] { return !m_control->HasPendingStop(kAddress); }, 5s));
    EXPECT_EQ(Sent(*m_line), std::vector<std::string>{kPanTiltStop});
    EXPECT_TRUE(m_log.Matching("was not sent").empty());
}

TEST_F(LineBack, AnIdentificationCutByTheLinesLossGoesOnWhenTheLineIsBackAndThePanelShowsIt)
{
    m_config.faults = {"silence match=090002"};
    ASSERT_NO_FATAL_FAILURE(StartLine());
    ASSERT_NO_FATAL_FAILURE(OpenLine());
    ASSERT_TRUE(m_control->AddCamera(m_source));
    ASSERT_TRUE(PumpUntil([&] { return !Sent(*m_line).empty(); }, 5s));
    // Selected before it answered: the controls stay off for now.
    EXPECT_FALSE(m_control->SelectCamera(kAddress));
    m_view.current = &m_view.basicPage;
    KillLine();
    ASSERT_TRUE(PumpUntil([&] { return !m_control->IsIdentifying(kAddress); }, 5s));
    EXPECT_FALSE(m_view.enabled);
    m_config.faults.clear();
    ASSERT_NO_FATAL_FAILURE(StartLine());
    ASSERT_TRUE(PumpUntil([&] { return m_control->FindCamera(kAddress)->m_identified; }, 5s));
    EXPECT_EQ(Sent(*m_line).front(), kVersionInquiry);
    EXPECT_TRUE(m_view.enabled);
    EXPECT_EQ(m_view.basicPage.camera, m_control->FindCamera(kAddress));
    EXPECT_TRUE(m_log.Matching("did not answer the version inquiry").empty());
}
// A camera that answers none of its eleven version inquiries: one line says
// so, not one an inquiry.
TEST_F(LineBack, ASilentCamerasTickSaysOnceThatItDidNotAnswer)
{
    m_config.faults = {"silence match=090002"};
    ASSERT_NO_FATAL_FAILURE(StartLine());
    ASSERT_NO_FATAL_FAILURE(OpenLine());
    ASSERT_TRUE(AddAndIdentify(*m_control, m_source));
    EXPECT_EQ(Sent(*m_line).size(), 11u);
    EXPECT_EQ(m_log.Matching("did not answer"),
              std::vector<wxString>{"The camera COM23:81 did not answer the version inquiry."});
}

// The version came and block 0 did not (the line went between them): the
// camera counts as identified, and its block is read when it is shown, so
// its page shows what the camera holds.
TEST_F(LineBack, ACameraWhoseFirstBlockFailedIsReadWhenShown)
{
    m_config.faults = {"silence match=197E7E00 count=1"};
    ASSERT_NO_FATAL_FAILURE(StartLine());
    ASSERT_EQ(m_line->MustControl("set flip 2"), ""); // ON
    ASSERT_NO_FATAL_FAILURE(OpenLine());
    ASSERT_TRUE(m_control->AddCamera(m_source));
    ASSERT_TRUE(PumpUntil([&] { return m_control->FindCamera(kAddress)->m_identified; }, 10s));
    CameraInfo* camera = m_control->FindCamera(kAddress);
    ASSERT_FALSE(camera->m_imageFlip) << "block 0 was not read at the tick";
    m_view.current = &m_view.basicPage;
    EXPECT_TRUE(m_control->SelectCamera(kAddress));
    EXPECT_TRUE(camera->m_imageFlip);
    EXPECT_EQ(m_view.basicPage.camera, camera);
    EXPECT_EQ(m_view.basicPage.saved.m_imageFlip, true);
    // Read once: the next showing sends nothing.
    const size_t sent = Sent(*m_line).size();
    EXPECT_TRUE(m_control->SelectCamera(kAddress));
    EXPECT_EQ(Sent(*m_line).size(), sent);
}
} // namespace
