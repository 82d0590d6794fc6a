// A camera is identified only by a version reply in its whole form (y0 50,
// vendor, family, model, ROM, sockets, FF): reply-shaped bytes of another
// length, over the network or a serial line, identify nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "Platform/Serial/SerialPort.h"
#include "SimCameraSource.h"
#include "TableFixture.h"

using namespace veldran::test;

namespace
{
struct ShapeCase
{
    const char* name;
    bool serial;
    int lengthChange; // of the simulator's 10-byte version reply
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c)
{
    return os << c.name;
}

const ShapeCase kShapeCases[] = {
    {"NetworkBare9050FF", false, -7},
    {"NetworkOneByteShort", false, -1},
    {"NetworkOneByteLong", false, 1},
    {"SerialBare9050FF", true, -7},
    {"SerialOneByteShort", true, -1},
    {"SerialOneByteLong", true, 1},
};

class VersionForm : public Table, public ::testing::WithParamInterface<ShapeCase>
{
};

TEST_P(VersionForm, ReplyOfAnotherLengthIdentifiesNothing)
{
    const ShapeCase& c = GetParam();
    CamsimConfig config;
    config.faults = {"wrong-length=" + std::to_string(c.lengthChange) + " match=090002"};
    std::unique_ptr<CamsimProcess> serialCamera;
    std::unique_ptr<SerialPort> port;
    MyCameraSource source;
    source.m_type = CAMERA_TYPE_IP;
    source.m_address = "127.0.0.1:1";
    if (c.serial)
    {
        Start();
        config.udp = false;
        config.pty = true;
        std::string error;
        serialCamera = CamsimProcess::Start(config, &error);
        ASSERT_TRUE(serialCamera) << error;
        SerialPort::RegisterDevice(8, serialCamera->SerialPath());
        port = SerialPort::Open(8);
        ASSERT_NE(port, nullptr);
        ASSERT_TRUE(port->SetLine(9600));
        source.m_type = CAMERA_TYPE_SERIAL;
        source.m_address = "COM8:81";
        source.m_comHandle = port.get();
    }
    else
        Start(config);
    const CamsimProcess& camera = c.serial ? *serialCamera : *m_camera;

    EXPECT_TRUE(AddAndIdentify(*m_control, source));
    const CameraInfo& slot = m_control->Slot(0);
    EXPECT_FALSE(slot.m_identified);
    EXPECT_TRUE(slot.m_model.empty());
    EXPECT_TRUE(slot.m_romVersion.empty());
    EXPECT_TRUE(m_log.Contains("The camera " + source.m_address + " did not answer the version inquiry."));
    // Every inquiry was the version's: no block read followed.
    const std::vector<std::string> sent = Sent(camera);
    EXPECT_EQ(sent.size(), 11u);
    for (const std::string& datagram : sent)
        EXPECT_NE(datagram.find("81 09 00 02 ff"), std::string::npos) << datagram;
    // The transports go before the port they write to.
    m_control.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionForm, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
