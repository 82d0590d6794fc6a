// One exchange as the program makes it: listening on port 52381 of any
// address, sending to port 52381 of a camera with an address of its own. The
// test's sender has a namespace of its own: a copy of the program running on
// the machine keeps the root namespace's port.
#include <gtest/gtest.h>

#include "CamsimProcess.h"
#include "Camera/CameraControl.h"
#include "Common/CameraTypes.h"
#include "NetnsHosts.h"
#include "PrivateNetwork.h"
#include "UdpTestPeer.h"
#include "support/RecordingLog.h"

using namespace veldran::test;

TEST(SenderNetns, PowerOnReachesPort52381OfTheCameraAndItsReplyComesBack)
{
    if (const std::string why = NetnsHosts::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    PrivateNetwork network;
    ASSERT_TRUE(network.Ok()) << network.Error();
    NetnsHosts hosts;
    std::string error;
    ASSERT_TRUE(hosts.Up(1, OwnPrefix("vsend"), &error, 141)) << error;
    const NetnsHost& host = hosts.Hosts()[0];
    CamsimConfig config;
    config.netns = host.netns;
    config.address = host.address;
    config.port = 52381;
    config.replyToSource = false; // to port 52381 of the sender, as cameras do
    auto cam = CamsimProcess::Start(config, &error);
    ASSERT_TRUE(cam) << error;

    RecordingLog log;
    CameraControl control; // the program's ports
    ASSERT_EQ(control.ListeningPort(), VISCA_UDP_PORT) << "port 52381 is taken in the test's own namespace";
    MyVISCAoverIP transport;
    transport.m_type = CAMERA_TYPE_IP;
    g_viscaSequence = 5;
    // The port the address names plays no part.
    EXPECT_EQ(control.SendCommand(&transport, VISCA_POWER_ON, wxString(host.address) + ":80", VISCA_UDP_PORT), 11);
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "[0] TX: 01 00 00 06 00 00 00 05 81 01 04 00 02 ff ");
    EXPECT_EQ(log.Lines()[1], "[1] RX: 01 11 00 03 00 00 00 05 90 41 ff ");
    const std::vector<CamsimLogRecord> seen = cam->Log();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].local, host.address + ":52381");
    EXPECT_EQ(seen[0].peer.substr(0, seen[0].peer.find(':')), host.gateway);
    EXPECT_EQ(HexText(seen[0].bytes), "01 00 00 06 00 00 00 05 81 01 04 00 02 ff");
    cam.reset();
    EXPECT_TRUE(hosts.Down(&error)) << error;
}
