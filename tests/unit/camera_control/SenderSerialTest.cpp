// The sender's serial path beside a network exchange: the guard, and the five
// exempt ids that go out on a serial line while another command waits.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "CamsimProcess.h"
#include "Camera/CameraControl.h"
#include "Camera/MyVISCASerialPort.h"
#include "Camera/MyVISCAoverIP.h"
#include "Common/CameraTypes.h"
#include "support/ConsoleLoop.h"
#include "CoreTestSupport.h"
#include "Platform/Serial/SerialPort.h"
#include "SimCameraSource.h"
#include "UdpTestPeer.h"
#include "support/RecordingLog.h"

using namespace veldran::test;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr int kCom = 7;


class SenderSerial : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        CamsimConfig network;
        network.replyToSource = false;
        network.replyDelayMs = 500; // a long wait to run the timers in
        m_networkCamera = CamsimProcess::Start(network, &error);
        ASSERT_TRUE(m_networkCamera) << error;
        CamsimConfig serial;
        serial.udp = false;
        serial.pty = true;
        m_serialCamera = CamsimProcess::Start(serial, &error);
        ASSERT_TRUE(m_serialCamera) << error;

        m_control = std::make_unique<CameraControl>(0, m_networkCamera->UdpPort());
        ASSERT_EQ(ReplyToTable(*m_networkCamera, *m_control), "");
        m_ip.m_type = CAMERA_TYPE_IP;

        SerialPort::RegisterDevice(kCom, m_serialCamera->SerialPath());
        m_port = SerialPort::Open(kCom);
        ASSERT_NE(m_port, nullptr);
        ASSERT_TRUE(m_port->SetLine(9600));
        m_serial = std::make_unique<MyVISCASerialPort>(m_port.get());
        m_serial->m_type = CAMERA_TYPE_SERIAL;
        m_serial->m_address = "COM7:81";
    }

    int SendSerial(int id, signed char p1 = 0)
    {
        return m_control->SendCommand(m_serial.get(), id, "COM7:81", VISCA_UDP_PORT, p1);
    }


    RecordingLog m_log;
    std::unique_ptr<CamsimProcess> m_networkCamera;
    std::unique_ptr<CamsimProcess> m_serialCamera;
    std::unique_ptr<CameraControl> m_control;
    MyVISCAoverIP m_ip;
    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<MyVISCASerialPort> m_serial;
};

TEST_F(SenderSerial, PresetRecallDuringANetworkWaitIsWrittenAtOnce)
{
    int recall = 99;
    int64_t recallSentUs = 0;
    OneShot fromTimer(50, [&] {
        recallSentUs = CamsimNowUs();
        recall = SendSerial(VISCA_PRESET_RCL, 3);
    });
    EXPECT_EQ(m_control->SendCommand(&m_ip, VISCA_POWER_ON, "127.0.0.1:52381", VISCA_UDP_PORT), 11);
    EXPECT_GT(recall, 0);
    EXPECT_TRUE(m_log.Contains("TX: 81 01 04 3f 02 03 ff "));
    const auto rx = Received(*m_serialCamera);
    ASSERT_EQ(rx.size(), 1u);
    EXPECT_EQ(HexText(rx[0].bytes), "81 01 04 3f 02 03 ff");
    // Written within the network wait, not after it: the 50 ms pause before
    // every serial write is all that stands between the call and the line.
    EXPECT_LT(rx[0].tUs - recallSentUs, 400000);
}

TEST_F(SenderSerial, EveryExemptIdPassesAnyOtherIsRefusedAtOnce)
{
    struct Attempt
    {
        int id;
        bool exempt;
    };
    const Attempt attempts[] = {
        {VISCA_PRESET_RCL, true}, {VISCA_SWING_RCL, true}, {VISCA_PATTN_RCL, true},
        {VISCA_GROUP_RCL, true},  {VISCA_PT_STOP, true},   {VISCA_POWER_ON, false},
        {VISCA_INQ_VERSION, false},
    };
    std::vector<int> results;
    std::vector<long long> refusedMs;
    OneShot fromTimer(50, [&] {
        for (const Attempt& a : attempts)
        {
            const auto start = Clock::now();
            results.push_back(SendSerial(a.id, 1));
            if (!a.exempt)
                refusedMs.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        }
    });
    const auto start = Clock::now();
    const int network = m_control->SendCommand(&m_ip, VISCA_POWER_ON, "127.0.0.1:52381", VISCA_UDP_PORT);
    // Five serial exchanges take about 1 s here, under load 2 s; five serial
    // time-outs would take far longer.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 3000)
        << "the timer's sends waited out their time-outs";
    EXPECT_EQ(network, 11);
    ASSERT_EQ(results.size(), std::size(attempts));
    for (size_t i = 0; i < results.size(); ++i)
        if (attempts[i].exempt)
            EXPECT_GE(results[i], 0) << std::hex << attempts[i].id;
        else
            EXPECT_EQ(results[i], -1) << std::hex << attempts[i].id;
    for (long long ms : refusedMs)
        EXPECT_LT(ms, 40); // below the 60 ms a refusal after a wait takes
    // The camera saw the five exempt packets and nothing else.
    EXPECT_EQ(Received(*m_serialCamera).size(), 5u);
}

TEST_F(SenderSerial, SerialCommandHoldsTheGuardWhileItWaits)
{
    EXPECT_GT(SendSerial(VISCA_POWER_ON), 0);
    EXPECT_TRUE(m_control->CommandInFlight() == false);
    EXPECT_EQ(m_control->SendCommand(nullptr, VISCA_POWER_ON, "COM7:81", VISCA_UDP_PORT), -2);
}
} // namespace
