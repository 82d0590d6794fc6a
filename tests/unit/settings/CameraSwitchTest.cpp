// Every kind of page operation, with the camera's reply delayed and the table
// changed in the middle of the exchange (another camera selected, the camera
// released, another camera identified, the freed slot taken): which camera
// received each command and which record stored each value. Then the labels
// after selections, reads, changes and REVERTs on two cameras.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Camera/BlockReads.h"
#include "Camera/CameraControl.h"
#include "Camera/CameraPage.h"
#include "Common/CameraTypes.h"
#include "support/ConsoleLoop.h"
#include "Discovery/MyCameraSource.h"
#include "EngineFixture.h"
#include "Settings/BasicPage.h"
#include "Settings/EditorTable.h"
#include "Settings/PicturePage.h"
#include "SimCameraSource.h"
#include "TableFixture.h"
#include "UdpTestPeer.h"

using namespace std::chrono_literals;
using veldran::test::CamsimProcess;
using PacketList = std::vector<std::string>;

namespace
{
// The VISCA packets the simulator received, from the skip-th on.
PacketList PacketsOf(const CamsimProcess& camera, size_t skip = 0)
{
    PacketList packets;
    size_t seen = 0;
    for (const veldran::test::CamsimLogRecord& r : camera.Log())
    {
        if (r.dir != "rx" || seen++ < skip)
            continue;
        const size_t header = r.via == "udp" ? 8 : 0;
        if (r.bytes.size() > header)
            packets.push_back(veldran::test::HexText(veldran::test::ByteVector(r.bytes.begin() + header, r.bytes.end())));
    }
    return packets;
}

// Runs action once from the event loop, as soon as the camera has received
// more than after packets: its reply is then surely still being awaited.
class WhenReceived : public wxEvtHandler
{
public:
    WhenReceived(const CamsimProcess& camera, size_t after, std::function<void()> action)
        : m_camera(camera)
        , m_after(after)
        , m_action(std::move(action))
        , m_timer(this)
    {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (done || PacketsOf(m_camera).size() <= m_after)
                return;
            m_timer.Stop();
            done = true;
            m_action();
        });
        m_timer.Start(5);
    }
    bool done = false;

private:
    const CamsimProcess& m_camera;
    size_t m_after;
    std::function<void()> m_action;
    wxTimer m_timer;
};

enum class Meanwhile
{
    OtherSelected,        // during the reply wait, as a click in the camera list
    ReleasedDuringWait,   // the camera unticked during the reply wait
    AnotherIdentified,    // a third camera ticked during the reply wait
    SlotTakenWhileAsking, // released and its slot taken by a third camera while REVERT asks
};

class CameraSwitch : public EngineTest, public CameraPage
{
public:
    // What SelectCamera hands the current page.
    void SetCamera(CameraInfo* record, bool reset) override
    {
        m_engine->SetCamera(record, reset);
        Drain();
    }
    void SetSavedValues(const CameraInfo* record) override
    {
        if (record != nullptr)
            m_engine->TakeSavedValues(*record, SavedCopy::Read);
    }

    // Camera A (the page's, on 127.0.0.1) and B (127.0.0.2) in the table, A
    // selected and attached; C (127.0.0.3) running but not in the table.
    void StartCameras(PageTable table, const std::vector<std::string>& stateA, const std::vector<std::string>& stateB,
                      const std::vector<std::string>& stateC)
    {
        EngineSetup setup;
        setup.cameraState = stateA;
        ASSERT_NO_FATAL_FAILURE(Start(std::move(table), setup));
        m_a = m_record;
        m_addressA = m_a->m_address;
        ASSERT_NO_FATAL_FAILURE(StartSim("127.0.0.2", stateB, m_simB, &m_addressB));
        ASSERT_NO_FATAL_FAILURE(StartSim("127.0.0.3", stateC, m_simC, &m_addressC));
        ASSERT_TRUE(AddToTable(m_addressB));
        m_b = m_control->FindCamera(m_addressB);
        ASSERT_TRUE(m_b != nullptr && m_b->m_identified);
        // The panel shows this page.
        m_panel.current = this;
        m_control->SetPanel(&m_panel);
        ASSERT_TRUE(m_control->SelectCamera(m_addressA));
        ASSERT_EQ(m_record, m_a);
    }

    static MyCameraSource NetworkSource(const wxString& address)
    {
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_IP;
        source.m_address = address;
        return source;
    }
    bool AddToTable(const wxString& address)
    {
        MyCameraSource source = NetworkSource(address);
        return veldran::test::AddAndIdentify(*m_control, source);
    }

    void Act(Meanwhile meanwhile, const std::function<void(CameraSwitch&)>& act)
    {
        const size_t before = PacketsOf(*m_camera).size();
        std::function<void()> change;
        switch (meanwhile)
        {
        case Meanwhile::OtherSelected:
            change = [this] { m_control->SelectCamera(m_addressB); };
            break;
        case Meanwhile::ReleasedDuringWait:
            change = [this] { m_control->ReleaseCamera(m_addressA); };
            break;
        case Meanwhile::AnotherIdentified:
            // A tick: the identification itself runs once the exchange has ended.
            change = [this] {
                MyCameraSource source = NetworkSource(m_addressC);
                m_control->AddCamera(source);
            };
            break;
        case Meanwhile::SlotTakenWhileAsking:
            m_services.whileAsking = [this] {
                m_control->ReleaseCamera(m_addressA);
                ASSERT_TRUE(AddToTable(m_addressC));
                ASSERT_EQ(m_control->FindCamera(m_addressC), m_a);
                ASSERT_TRUE(m_a->m_identified);
            };
            break;
        }
        if (meanwhile == Meanwhile::SlotTakenWhileAsking)
        {
            act(*this);
            return;
        }
        WhenReceived during(*m_camera, before, change);
        act(*this);
        EXPECT_TRUE(during.done) << "nothing happened in the middle of the exchange";
    }

    using EngineTest::Drain;
    using EngineTest::Sim;
    using EngineTest::m_control;
    using EngineTest::m_engine;
    using EngineTest::m_view;

    RecordingView m_panel;
    std::unique_ptr<CamsimProcess> m_simB;
    std::unique_ptr<CamsimProcess> m_simC;
    CameraInfo* m_a = nullptr;
    CameraInfo* m_b = nullptr;
    wxString m_addressA, m_addressB, m_addressC;

private:
    void StartSim(const char* host, const std::vector<std::string>& state, std::unique_ptr<CamsimProcess>& sim,
                  wxString* address)
    {
        veldran::test::CamsimConfig config = veldran::test::TableCamsimConfig(false);
        config.address = host;
        config.port = m_camera->UdpPort();
        std::string error;
        sim = CamsimProcess::Start(config, &error);
        ASSERT_TRUE(sim) << error;
        ASSERT_EQ(veldran::test::ReplyToTable(*sim, *m_control), "");
        for (const std::string& s : state)
            ASSERT_EQ(sim->MustControl(s), "") << s;
        *address = wxString::Format("%s:%d", host, m_camera->UdpPort());
    }
};

struct SwitchCase
{
    const char* name;
    PageTable (*table)();
    std::vector<std::string> stateA, stateB, stateC; // before each is added
    std::function<void(CameraSwitch&)> prepare;   // A still answering at once
    Meanwhile meanwhile;
    std::function<void(CameraSwitch&)> act;
    PacketList toA; // what camera A received from the operation
    std::function<void(CameraSwitch&)> check;
};

std::ostream& operator<<(std::ostream& os, const SwitchCase& c)
{
    return os << c.name;
}

#define SWITCH_DO(body) [](CameraSwitch & t) { body; }

// The changes that give a three-row REVERT on BASIC: IMAGE FLIP, NR, TALLY.
void ChangeThreeBasicRows(CameraSwitch& t)
{
    t.m_engine->OnButton(9106);              // IMAGE FLIP on
    t.m_engine->OnSlider(9166, 0, "KeyUp");  // NR off
    t.m_engine->OnCombo(9172, "ALWAYS ON"); // TALLY
    t.Drain();
}

const PacketList kThreeRowRevert{"81 01 04 66 03 ff", "81 01 04 53 02 ff", "81 01 7e 01 0a 01 05 ff"};
// What a camera being identified is sent.
const PacketList kIdentification{"81 09 00 02 ff", "81 19 7e 7e 00 ff"};

const SwitchCase kCases[] = {
    {"SliderChangeThenOtherSelected", MakeBasicPage, {}, {"set nr 4"}, {}, nullptr, Meanwhile::OtherSelected,
     SWITCH_DO(t.m_engine->OnSlider(9166, 0, "MouseReleased")), {"81 01 04 53 00 ff"}, SWITCH_DO({
         EXPECT_EQ(t.m_a->m_nr, 0);
         EXPECT_EQ(t.m_b->m_nr, 4);
         // The page shows B, as the selection left it.
         EXPECT_EQ(t.m_view.positions[9166], 4);
         EXPECT_EQ(t.m_view.Colour(9165), "white");
     })},
    {"ComboChangeAndReReadThenOtherSelected", MakeBasicPage, {}, {"set aeMode 10"}, {}, nullptr,
     Meanwhile::OtherSelected, SWITCH_DO(t.m_engine->OnCombo(9146, "MANUAL")),
     {"81 01 04 39 03 ff", "81 19 7e 7e 00 ff"}, SWITCH_DO({
         EXPECT_EQ(t.m_a->m_aeMode, 3);
         EXPECT_EQ(t.m_b->m_aeMode, 10);
         EXPECT_EQ(t.m_view.comboText[9146], "SHUTTER PRI");
     })},
    {"LabelClickThenOtherSelected", MakeBasicPage, {}, {"set aperture 3"}, {}, SWITCH_DO(t.Sim("set aperture 7")),
     Meanwhile::OtherSelected, SWITCH_DO(t.m_engine->OnLabelClicked(9168)), {"81 09 04 42 ff"}, SWITCH_DO({
         EXPECT_EQ(t.m_a->m_aperture, 7);
         EXPECT_EQ(t.m_b->m_aperture, 3);
         EXPECT_EQ(t.m_view.positions[9169], 3);
     })},
    {"RevertThenOtherSelected", MakeBasicPage, {}, {"set nr 4", "set tally 15"}, {}, ChangeThreeBasicRows,
     Meanwhile::OtherSelected, SWITCH_DO(t.m_engine->Revert(t.m_addressA)), kThreeRowRevert, SWITCH_DO({
         EXPECT_FALSE(t.m_a->m_imageFlip);
         EXPECT_EQ(t.m_a->m_nr, 2);
         EXPECT_EQ(t.m_a->m_tally, 5);
         EXPECT_EQ(t.m_b->m_nr, 4);
         EXPECT_EQ(t.m_b->m_tally, 15);
         EXPECT_EQ(t.m_view.positions[9166], 4);
     })},
    {"RevertWhileItsSlotIsTakenByAnother", MakeBasicPage, {}, {}, {"set nr 3", "set tally 15"},
     ChangeThreeBasicRows, Meanwhile::SlotTakenWhileAsking, SWITCH_DO(t.m_engine->Revert(t.m_addressA)), {}, SWITCH_DO({
         // The slot is C's now, with C's own values.
         EXPECT_EQ(t.m_a->m_address, t.m_addressC);
         EXPECT_EQ(t.m_a->m_nr, 3);
         EXPECT_EQ(t.m_a->m_tally, 15);
         EXPECT_EQ(PacketsOf(*t.m_simC), kIdentification);
     })},
    {"LabelClickThenReleased", MakeBasicPage, {}, {}, {}, SWITCH_DO(t.Sim("set aperture 7")),
     Meanwhile::ReleasedDuringWait,
     SWITCH_DO(t.m_engine->OnLabelClicked(9168)), {"81 09 04 42 ff"}, SWITCH_DO({
         // The release waits for the exchange, which stored into A.
         EXPECT_EQ(t.m_a->m_aperture, 7);
         EXPECT_TRUE(PumpUntil([&] { return t.m_control->FindCamera(t.m_addressA) == nullptr; }, 10s));
     })},
    {"EditorChangeAndReadBackThenAnotherIdentified", MakeEditorTable, {"set aeMode 3"}, {}, {}, nullptr,
     Meanwhile::AnotherIdentified, SWITCH_DO(t.m_engine->OnSlider(10036, 5, "MouseReleased")),
     {"81 01 04 4a 00 00 00 05 ff", "81 09 04 4d ff", "81 09 04 4b ff", "81 09 04 4c ff"}, SWITCH_DO({
         EXPECT_EQ(t.m_a->m_shutter, 5);
         for (const std::string& packet : PacketsOf(*t.m_simC))
             EXPECT_TRUE(packet == kIdentification[0] || packet == kIdentification[1]) << packet;
     })},
};

class CameraSwitchCases : public CameraSwitch, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(CameraSwitchCases, SendsToAndStoresIntoTheCameraItStartedOn)
{
    const SwitchCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartCameras(c.table(), c.stateA, c.stateB, c.stateC));
    if (c.prepare)
        c.prepare(*this);
    Sim("set reply-delay 300");
    const size_t beforeA = PacketsOf(*m_camera).size();
    const size_t beforeB = PacketsOf(*m_simB).size();
    Act(c.meanwhile, c.act);
    EXPECT_EQ(PacketsOf(*m_camera, beforeA), c.toA);
    EXPECT_EQ(PacketsOf(*m_simB, beforeB), PacketList{});
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, CameraSwitchCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });
// The labels after selections, reads, changes and REVERTs on two cameras with
// their own saved values: red exactly where the camera shown differs from
// what REVERT would bring back on it.
struct LabelCase
{
    const char* name;
    std::function<void(CameraSwitch&)> steps;
    CameraInfo* CameraSwitch::*shown; // at the end
    std::vector<int> red;             // the labels red then; the others white
};

std::ostream& operator<<(std::ostream& os, const LabelCase& c)
{
    return os << c.name;
}

constexpr int kNearLimit = picture::ID_NEAR_LIMIT;
constexpr int kNearLimitLabel = kNearLimit - 1;
constexpr int kDZoomOn = picture::ID_D_ZOOM + 1;
constexpr int kDZoomLabel = picture::ID_D_ZOOM - 1;
constexpr int kWbMode = picture::ID_WB_MODE;
constexpr int kWbModeLabel = kWbMode - 1;

// The PICTURE tab on the camera: its block read, its saved values, a reset.
void ReadPicture(CameraSwitch& t, CameraInfo* camera)
{
    ASSERT_TRUE(t.m_control->SelectCamera(camera->m_address));
    ASSERT_TRUE(InquirePictureBlock(*t.m_control, camera));
    t.SetSavedValues(camera);
    t.SetCamera(camera, true);
}

void Select(CameraSwitch& t, CameraInfo* camera)
{
    ASSERT_TRUE(t.m_control->SelectCamera(camera->m_address));
    t.Drain();
}

// Two changes on A, then a slowed REVERT during which B is selected.
void RevertOnAWhileBIsSelected(CameraSwitch& t)
{
    ReadPicture(t, t.m_b);
    ReadPicture(t, t.m_a);
    t.m_engine->OnButton(kDZoomOn);
    t.m_engine->OnCombo(kWbMode, "OUTDOOR");
    t.Drain();
    t.Sim("set reply-delay 300");
    t.Act(Meanwhile::OtherSelected, SWITCH_DO(t.m_engine->Revert(t.m_addressA)));
}

const LabelCase kLabelCases[] = {
    {"ChangeOnBThenASelected",
     SWITCH_DO({
         ReadPicture(t, t.m_a);
         ReadPicture(t, t.m_b);
         t.m_engine->OnSlider(kNearLimit, 0, "MouseReleased");
         t.Drain();
         ASSERT_EQ(t.m_view.Colour(kNearLimitLabel), "red");
         Select(t, t.m_a);
     }),
     &CameraSwitch::m_a, {}},
    {"ChangeOnBSeenAgainAfterA",
     SWITCH_DO({
         ReadPicture(t, t.m_a);
         ReadPicture(t, t.m_b);
         t.m_engine->OnSlider(kNearLimit, 0, "MouseReleased");
         Select(t, t.m_a);
         Select(t, t.m_b);
     }),
     &CameraSwitch::m_b, {kNearLimitLabel}},
    {"ChangeBackToTheSavedValueIsWhite",
     SWITCH_DO({
         ReadPicture(t, t.m_a);
         t.m_engine->OnButton(kDZoomOn);
         ASSERT_EQ(t.m_view.Colour(kDZoomLabel), "red");
         t.m_engine->OnButton(kDZoomOn + 1);
     }),
     &CameraSwitch::m_a, {}},
    {"RevertDuringWhichBIsSelected",
     SWITCH_DO({
         RevertOnAWhileBIsSelected(t);
         t.Drain();
     }),
     &CameraSwitch::m_b, {}},
    {"RevertedCameraSelectedAgain",
     SWITCH_DO({
         RevertOnAWhileBIsSelected(t);
         t.Sim("set reply-delay 0");
         Select(t, t.m_a);
     }),
     &CameraSwitch::m_a, {}},
    {"ChangeEndingWhileBIsShown",
     SWITCH_DO({
         ReadPicture(t, t.m_b);
         ReadPicture(t, t.m_a);
         t.Sim("set reply-delay 300");
         t.Act(Meanwhile::OtherSelected, SWITCH_DO(t.m_engine->OnSlider(kNearLimit, 0, "MouseReleased")));
         t.Drain();
         ASSERT_EQ(t.m_a->m_nearLimit, 1);
         ASSERT_EQ(t.m_view.Colour(kNearLimitLabel), "white");
         t.Sim("set reply-delay 0");
         Select(t, t.m_a);
     }),
     &CameraSwitch::m_a, {kNearLimitLabel}},
    {"CameraWithoutSavedValuesShowsNoRed",
     SWITCH_DO({
         ReadPicture(t, t.m_a);
         t.m_engine->OnButton(kDZoomOn);
         Select(t, t.m_b);
         t.m_engine->OnSlider(kNearLimit, 0, "MouseReleased");
     }),
     &CameraSwitch::m_b, {}},
    {"ReadAfterAChangeTakesNewSavedValues",
     SWITCH_DO({
         ReadPicture(t, t.m_a);
         t.m_engine->OnButton(kDZoomOn);
         ReadPicture(t, t.m_b);
         ReadPicture(t, t.m_a);
     }),
     &CameraSwitch::m_a, {}},
};

class LabelCases : public CameraSwitch, public ::testing::WithParamInterface<LabelCase>
{
};

TEST_P(LabelCases, RedExactlyWhereTheShownCameraDiffersFromItsSavedValues)
{
    const LabelCase& c = GetParam();
    const std::vector<std::string> state{"set nearLimit 0x4000"};
    ASSERT_NO_FATAL_FAILURE(StartCameras(MakePicturePage(), state, state, {}));
    c.steps(*this);
    Drain();
    ASSERT_EQ(m_record, this->*c.shown);
    for (int label : m_engine->Table().resetLabelIds)
    {
        const bool red = std::find(c.red.begin(), c.red.end(), label) != c.red.end();
        EXPECT_EQ(m_view.Colour(label), red ? "red" : "white") << label;
    }
}

INSTANTIATE_TEST_SUITE_P(TwoCameras, LabelCases, ::testing::ValuesIn(kLabelCases),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return info.param.name; });
} // namespace
