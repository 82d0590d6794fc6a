// Identifications in the background against two simulators on one port: a
// silent camera (no answer to the version inquiry) at 127.0.0.3 beside an
// answering one at 127.0.0.1. The silent camera's inquiries hold back neither
// the other camera's commands nor its identification, and a release drops an
// identification that is queued or waiting for its reply.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Camera/ViscaCommandId.h"
#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "SimCameraSource.h"
#include "TableFixture.h"
#include "UdpTestPeer.h"
#include "support/ConsoleLoop.h"

using namespace veldran::test;
using namespace std::chrono_literals;

namespace
{
const std::string kAnswering = "127.0.0.1:1";
const std::string kSilent = "127.0.0.3:1";
const std::vector<uint8_t> kVersionInquiry = {0x81, 0x09, 0x00, 0x02, 0xFF};

class Identification : public Table
{
protected:
    void SetUp() override
    {
        Start();
        CamsimConfig config;
        config.replyToSource = false;
        config.address = "127.0.0.3";
        config.port = m_camera->UdpPort();
        config.faults = {"silence match=090002"};
        std::string error;
        m_silent = CamsimProcess::Start(config, &error);
        ASSERT_TRUE(m_silent) << error;
        ASSERT_EQ(ReplyToTable(*m_silent, *m_control), "");
    }

    // Registers the camera as a tick does and returns at once.
    bool Queue(const std::string& address)
    {
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_IP;
        source.m_address = address;
        return m_control->AddCamera(source);
    }

    // The VISCA payloads a simulator received, with their arrival times.
    static std::vector<CamsimLogRecord> Payloads(const CamsimProcess& camera)
    {
        std::vector<CamsimLogRecord> payloads = Received(camera);
        for (CamsimLogRecord& record : payloads)
            record.bytes.erase(record.bytes.begin(), record.bytes.begin() + 8);
        return payloads;
    }
    static size_t CountOf(const CamsimProcess& camera, const std::vector<uint8_t>& bytes)
    {
        size_t n = 0;
        for (const CamsimLogRecord& record : Payloads(camera))
            n += record.bytes == bytes;
        return n;
    }

    std::unique_ptr<CamsimProcess> m_silent;
};

TEST_F(Identification, HeldControlOfAnIdentifiedCameraGoesOutBetweenASilentCamerasInquiries)
{
    ASSERT_TRUE(Add(kAnswering));
    ASSERT_TRUE(Queue(kSilent));
    ASSERT_TRUE(PumpUntil([&] { return CountOf(*m_silent, kVersionInquiry) == 1; }, 10s));
    const size_t mark = Received(*m_camera).size();

    EXPECT_GT(m_control->SendDrive(kAnswering, VISCA_PT_LEFT, 0, 9, 9), 0);
    EXPECT_GT(m_control->SendStop(kAnswering, VISCA_PT_STOP, 0, 1, 1), 0);
    EXPECT_TRUE(m_control->IsIdentifying(kSilent));

    const std::vector<CamsimLogRecord> answering = Payloads(*m_camera);
    ASSERT_EQ(answering.size(), mark + 2);
    EXPECT_EQ(HexText(answering[mark].bytes), "81 01 06 01 09 09 01 03 ff");
    EXPECT_EQ(HexText(answering[mark + 1].bytes), "81 01 06 01 01 01 03 03 ff");
    // Both came before the silent camera's first inquiry had waited out its
    // reply time, and its inquiries go on afterwards.
    ASSERT_TRUE(PumpUntil([&] { return CountOf(*m_silent, kVersionInquiry) == 2; }, 10s));
    const std::vector<CamsimLogRecord> silent = Payloads(*m_silent);
    EXPECT_LT(answering[mark + 1].tUs, silent[1].tUs);
    EXPECT_FALSE(m_control->Slot(1).m_identified);
}

TEST_F(Identification, CameraTickedAfterASilentOneIsIdentifiedWithoutWaitingForIt)
{
    ASSERT_TRUE(Queue(kSilent));
    ASSERT_TRUE(Queue(kAnswering));
    EXPECT_TRUE(m_control->IsIdentifying(kAnswering));
    ASSERT_TRUE(PumpUntil([&] { return m_control->Slot(1).m_identified; }, 5s));
    EXPECT_EQ(m_control->Slot(1).m_model, "VP-601");
    EXPECT_TRUE(m_control->IsIdentifying(kSilent));
    EXPECT_FALSE(m_control->IsIdentifying(kAnswering));

    // In the order of the ticks, one inquiry at a time: the answering camera's
    // came after the silent camera's first had waited out its reply time.
    const std::vector<CamsimLogRecord> silent = Payloads(*m_silent);
    const std::vector<CamsimLogRecord> answering = Payloads(*m_camera);
    ASSERT_GE(silent.size(), 1u);
    ASSERT_GE(answering.size(), 1u);
    EXPECT_EQ(answering[0].bytes, kVersionInquiry);
    // Each simulator stamps what it received when it reads it: allow a lag.
    EXPECT_GE(answering[0].tUs - silent[0].tUs, 1500 * 1000 - 100 * 1000);
    EXPECT_TRUE(silent.size() == 1 || silent[1].tUs > answering.back().tUs);
}

TEST_F(Identification, ReleaseDropsAQueuedAndAWaitingIdentification)
{
    ASSERT_TRUE(Queue(kSilent));
    ASSERT_TRUE(Queue(kAnswering));
    ASSERT_TRUE(PumpUntil([&] { return CountOf(*m_silent, kVersionInquiry) == 1; }, 10s));
    m_control->ReleaseCamera(kAnswering); // still queued
    m_control->ReleaseCamera(kSilent);    // its inquiry waits for a reply
    EXPECT_FALSE(m_control->IsIdentifying());
    EXPECT_EQ(m_control->CameraCount(), 0);
    // Nothing is sent for either afterwards, and a camera ticked again is
    // identified from the start.
    PumpUntil([] { return false; }, 2s);
    EXPECT_EQ(Received(*m_silent).size(), 1u);
    EXPECT_TRUE(Received(*m_camera).empty());
    ASSERT_TRUE(Add(kAnswering));
    EXPECT_TRUE(m_control->Slot(0).m_identified);
    EXPECT_EQ(Received(*m_silent).size(), 1u);
}
} // namespace
