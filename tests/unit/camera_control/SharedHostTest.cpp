// Two list entries of one machine (two sources of one host, whose datagrams
// all go to the one VISCA port of the simulator at 127.0.0.3): the first is
// identified, the second's version inquiry waits for its reply outside the
// guard, and an exchange runs meanwhile. Each exchange gets its own reply,
// and the second entry is identified by its own version reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "Camera/BlockReads.h"
#include "Camera/ViscaCommandId.h"
#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "TableFixture.h"
#include "UdpTestPeer.h"
#include "support/ConsoleLoop.h"

using namespace veldran::test;
using namespace std::chrono_literals;

namespace
{
const std::string kFirst = "127.0.0.3:5961";
const std::string kSecond = "127.0.0.3:5962";
const wxString kVersionInquiryLine = "[0] TX: 01 10 00 05 ";

class SharedHost : public Table
{
protected:
    void StartOnSharedHost()
    {
        CamsimConfig config;
        config.address = "127.0.0.3";
        Start(config);
    }

    // Registers the camera as a tick does and returns at once.
    bool Queue(const std::string& address)
    {
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_IP;
        source.m_address = address;
        return m_control->AddCamera(source);
    }

    // The VISCA payloads the simulator received, in order.
    std::vector<std::string> Payloads() const
    {
        std::vector<std::string> payloads;
        for (CamsimLogRecord record : Received(*m_camera))
        {
            record.bytes.erase(record.bytes.begin(), record.bytes.begin() + 8);
            payloads.push_back(HexText(record.bytes));
        }
        return payloads;
    }
};

struct WhileAwaitedCase
{
    const char* name;
    int replyDelayMs;     // of every reply once the first entry is identified
    int unreadMs;         // the version reply lies in the socket that long, unread
    std::function<bool(CameraControl&, CameraInfo& first)> exchange;
    std::string payload;  // what the exchange sends
};

std::ostream& operator<<(std::ostream& os, const WhileAwaitedCase& c)
{
    return os << c.name;
}

const WhileAwaitedCase kWhileAwaitedCases[] = {
    // The version reply comes during the block read and before its reply.
    {"FirstEntrysBlockRead", 300, 0,
     [](CameraControl& control, CameraInfo& first) { return InquireBasicBlock(control, &first); },
     "81 19 7e 7e 00 ff"},
    // The version reply came, but nothing has read it yet.
    {"SecondEntrysDriveWhileItsVersionReplyLiesUnread", 0, 100,
     [](CameraControl& control, CameraInfo&) {
         return control.SendDrive(wxString(kSecond), VISCA_PT_LEFT, 0, 9, 9) > 0;
     },
     "81 01 06 01 09 09 01 03 ff"},
};

class SharedHostWhileAwaited : public SharedHost, public ::testing::WithParamInterface<WhileAwaitedCase>
{
};

TEST_P(SharedHostWhileAwaited, EachExchangeGetsItsOwnReply)
{
    const WhileAwaitedCase& c = GetParam();
    StartOnSharedHost();
    ASSERT_TRUE(Add(kFirst));
    CameraInfo& first = m_control->Slot(0);
    ASSERT_TRUE(first.m_identified);
    ASSERT_EQ(m_camera->MustControl("set reply-delay " + std::to_string(c.replyDelayMs)), "");
    ASSERT_TRUE(Queue(kSecond));
    ASSERT_TRUE(PumpUntil([&] { return m_log.Matching(kVersionInquiryLine).size() == 2; }, 10s));
    // The simulator logs what it received after the program logged sending
    // it: the mark counts from the second entry's inquiry on.
    ASSERT_TRUE(PumpUntil(
        [&] {
            const std::vector<std::string> payloads = Payloads();
            return std::count(payloads.begin(), payloads.end(), "81 09 00 02 ff") == 2;
        },
        10s));
    wxMilliSleep(c.unreadMs);
    const size_t mark = Payloads().size();

    EXPECT_TRUE(c.exchange(*m_control, first));
    const std::vector<std::string> payloads = Payloads();
    ASSERT_GT(payloads.size(), mark);
    EXPECT_EQ(payloads[mark], c.payload);

    ASSERT_TRUE(PumpUntil([&] { return !m_control->IsIdentifying(); }, 10s));
    const CameraInfo& second = m_control->Slot(1);
    EXPECT_TRUE(second.m_identified);
    EXPECT_EQ(second.m_model, "VP-601");
    EXPECT_EQ(second.m_romVersion, "0100");
    // One inquiry was enough.
    EXPECT_EQ(m_log.Matching(kVersionInquiryLine).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedHostWhileAwaited, ::testing::ValuesIn(kWhileAwaitedCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
