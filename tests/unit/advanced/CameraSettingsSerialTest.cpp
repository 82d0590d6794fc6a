// Reading and applying over a serial line, where replies carry no header and
// a command that got no reply returns 0.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Advanced/ApplyPacing.h"
#include "Advanced/CameraSettingsApply.h"
#include "Advanced/CameraSettingsRead.h"
#include "Advanced/OperationGuard.h"
#include "Camera/CameraControl.h"
#include "Camera/MyVISCASerialPort.h"
#include "CamsimProcess.h"
#include "Common/CameraTypes.h"
#include "CoreTestSupport.h"
#include "Platform/Serial/SerialPort.h"
#include "UdpTestPeer.h"
#include "support/RecordingLog.h"

using namespace veldran::test;

namespace
{
// The same number stands in the "COM9:81" addresses below.
constexpr int kCom = 9;

// Drops the pauses and the progress, so an apply here runs without waiting between commands.
class NoPause : public ApplyPacing
{
public:
    void Pause(int) override {}
    void SetProgress(int) override {}
};

// Puts the simulator behind a pseudo-terminal, opens that as a COM port and builds the camera's
// record by hand instead of adding the camera to the control. Members are destroyed in reverse
// order, so the transport goes before the port it points to, and the port before the simulator.
class SerialColumnCamera : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        CamsimConfig serial;
        serial.udp = false;
        serial.pty = true;
        m_camera = CamsimProcess::Start(serial, &error);
        ASSERT_TRUE(m_camera) << error;
        m_control = std::make_unique<CameraControl>(0, 9);
        // The simulator must be running by now, since its path is what the COM number is mapped
        // to, and the mapping has to exist before Open looks the number up.
        SerialPort::RegisterDevice(kCom, m_camera->SerialPath());
        m_port = SerialPort::Open(kCom);
        ASSERT_NE(m_port, nullptr);
        ASSERT_TRUE(m_port->SetLine(9600));
        m_transport = std::make_unique<MyVISCASerialPort>(m_port.get());
        m_transport->m_type = CAMERA_TYPE_SERIAL;
        m_transport->m_address = "COM9:81";
        m_live.m_type = CAMERA_TYPE_SERIAL;
        m_live.m_address = "COM9:81";
        // No identification is exchanged in this fixture, so the record is marked by hand; a read
        // refuses a record that is not identified.
        m_live.m_identified = true;
        m_live.m_transport = m_transport.get();
    }

    void TearDown() override
    {
        // The record does not own the transport; the test does.
        m_live.m_transport = nullptr;
    }

    RecordingLog m_log;
    OperationGuard m_guard;
    std::unique_ptr<CamsimProcess> m_camera;
    std::unique_ptr<CameraControl> m_control;
    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<MyVISCASerialPort> m_transport;
    CameraInfo m_live;
};

TEST_F(SerialColumnCamera, ReadTakesTheBareReplies)
{
    // 4660 is 0x1234, and a position is kept with one nibble in each byte, hence 0x01020304 below.
    ASSERT_EQ(m_camera->MustControl("set zoom 4660"), "");
    ASSERT_EQ(m_camera->MustControl("set presetSpeed 33"), "");
    ASSERT_EQ(m_camera->MustControl("set blc 2"), "");
    auto hold = m_guard.TryBegin();
    EXPECT_TRUE(ReadCameraSettings(*m_control, m_live, *hold));
    EXPECT_EQ(m_live.m_zoomPos, 0x01020304);
    EXPECT_EQ(m_live.m_presetSpeed, 33);
    EXPECT_TRUE(m_live.m_blc);
}

TEST_F(SerialColumnCamera, CommandWithoutAReplyIsNotStored)
{
    auto hold = m_guard.TryBegin();
    ASSERT_TRUE(ReadCameraSettings(*m_control, m_live, *hold));
    // The silence is set after the read and matches the BLC command once, so WDR, zoom and
    // pan-tilt are answered as usual.
    ASSERT_EQ(m_camera->MustControl("fault silence match=010433 count=1"), "");
    CameraInfo record = m_live;
    record.m_blc = true;
    record.m_wdr = true;
    NoPause pacing;
    const size_t mark = Received(*m_camera).size();
    const ApplyResult result = ApplyCameraSettings(*m_control, m_live, record, pacing, *hold);
    // BLC, WDR, zoom and pan-tilt: the unanswered command counts as sent, and the simulator did
    // receive it.
    EXPECT_EQ(result.commandsSent, 4);
    EXPECT_EQ(Received(*m_camera).size() - mark, 4u);
    EXPECT_FALSE(m_live.m_blc);
    EXPECT_TRUE(m_live.m_wdr);
}
// A model without BLC and WDR refuses both rows, one after the other: an
// error reply is the camera's answer, so the apply goes on to the rows
// after them.
TEST_F(SerialColumnCamera, TwoRefusedRowsInARowDoNotGiveTheCameraUp)
{
    auto hold = m_guard.TryBegin();
    ASSERT_TRUE(ReadCameraSettings(*m_control, m_live, *hold));
    ASSERT_EQ(m_camera->MustControl("fault not-executable match=010433 count=1"), "");
    ASSERT_EQ(m_camera->MustControl("fault not-executable match=01043D count=1"), "");
    CameraInfo record = m_live;
    record.m_blc = true;
    record.m_wdr = true;
    NoPause pacing;
    const ApplyResult result = ApplyCameraSettings(*m_control, m_live, record, pacing, *hold);
    EXPECT_FALSE(result.stoppedAnswering);
    EXPECT_EQ(result.commandsSent, 4);
    // The two refusals are counted as missed although the camera answered them; stoppedAnswering
    // stays false because it is about silence.
    EXPECT_EQ(result.commandsMissed, 2);
    EXPECT_FALSE(m_live.m_blc);
    EXPECT_FALSE(m_live.m_wdr);
    EXPECT_EQ(m_log.Matching("Error").size(), 2u);
}
} // namespace
