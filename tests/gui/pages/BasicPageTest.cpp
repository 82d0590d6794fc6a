// The BASIC page in the properties panel with a selected simulated camera:
// real slider drags, button, combo and label clicks checked at the simulator
// and on screen, both jogs, and REVERT after the camera changed under it.
#include <gtest/gtest.h>

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>

#include <functional>
#include <memory>

#include "Camera/ViscaCommandId.h"
#include "CamsimProcess.h"
#include "SimCameraSource.h"
#include "Common/CameraTypes.h"
#include "CoreTestSupport.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/Pages/MyTabBasic.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Layout/Widgets/MySlider.h"
#include "SimulatedPanelTest.h"
#include "UdpTestPeer.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"
#include "support/RecordingLog.h"

using namespace widgettest;
using namespace veldran::test;
using PacketList = std::vector<std::string>;

namespace
{
const char* const kCameraA = "127.0.0.1:1";
const char* const kCameraB = "127.0.0.1:2";

class BasicPageWindow : public SimulatedPanelTest
{
protected:
    void Start(const std::vector<std::string>& cameraState = {})
    {
        PanelLayout layout;
        layout.frame = wxSize(320, 780);
        layout.panel = wxSize(300, -1);
        layout.at = wxPoint(20, 10);
        ASSERT_NO_FATAL_FAILURE(StartPanel(layout, cameraState, false));
        FocusFrame(m_frame);
        m_page = dynamic_cast<MyTabBasic*>(m_panel->Page(MyProperties::kPageBasic));
        ASSERT_NE(m_page, nullptr);
        ASSERT_TRUE(m_panel->Control().SelectCamera(kCameraA));
        Settle();
        // The BASIC tab: block 0 read, snapshot, every label white.
        ClickOn(m_panel->m_pBasicTab);
        ASSERT_TRUE(gui::PumpUntil([&] { return Colour(9104) == *wxWHITE; }));
        Mark();
    }

    void Add(const char* address)
    {
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_IP;
        source.m_address = address;
        ASSERT_TRUE(veldran::test::AddAndIdentify(m_panel->Control(), source));
    }

    CameraInfo& Record() { return *m_panel->Control().Current().Record(); }

    template <class T = wxWindow>
    T* Control(int id)
    {
        T* control = dynamic_cast<T*>(m_page->FindControl(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    // Scrolls the page so the control stands in view, then waits for the screen.
    void Reveal(wxWindow* control)
    {
        if (control->GetParent() != m_page)
            return;
        int x = 0, y = 0;
        m_page->CalcUnscrolledPosition(control->GetPosition().x, control->GetPosition().y, &x, &y);
        m_page->Scroll(-1, std::max(0, y / 10 - 8));
        // Scrolled by code, the labels (no windows of their own) are not
        // repainted on this toolkit until the page is.
        m_page->Refresh();
        Settle();
    }

    void ClickOn(wxWindow* control, wxPoint at = wxDefaultPosition)
    {
        Reveal(control);
        if (at == wxDefaultPosition)
            at = wxPoint(control->GetClientSize().x / 2, control->GetClientSize().y / 2);
        Click(control, at);
        Settle();
    }

    // The thumb's x for a value of a plain slider.
    static int ThumbX(MySlider* slider, int value)
    {
        return value * (slider->GetClientSize().x - 16) / slider->GetMax() + 8;
    }

    // Presses on the thumb, moves by the steps and lets go.
    void Drag(int id, std::vector<int> xs, bool release = true)
    {
        MySlider* slider = Control<MySlider>(id);
        Reveal(slider);
        const int y = slider->GetClientSize().y / 2;
        const int from = slider->IsCentreReturn() ? slider->GetClientSize().x / 2 : ThumbX(slider, slider->GetValue());
        PointerTo(slider, wxPoint(from, y));
        LeftDown();
        Settle();
        for (int x : xs)
        {
            PointerTo(slider, wxPoint(x, y));
            Settle();
        }
        if (release)
        {
            LeftUp();
            Settle();
        }
    }

    wxColour Colour(int labelId) { return Control(labelId)->GetForegroundColour(); }
    wxString ValueText(int id) { return Control<wxTextCtrl>(id)->GetValue(); }

    void Mark()
    {
        m_mark = 0;
        for (const CamsimLogRecord& r : m_camera->Log())
            m_mark += r.dir == "rx";
    }

    PacketList Packets() const
    {
        PacketList packets;
        size_t seen = 0;
        for (const CamsimLogRecord& r : m_camera->Log())
            if (r.dir == "rx" && seen++ >= m_mark && r.bytes.size() > 8)
                packets.push_back(HexText(ByteVector(r.bytes.begin() + 8, r.bytes.end())));
        return packets;
    }

    // A REVERT click with a snapshot of another camera than the one shown:
    // no box, nothing sent, one line naming the shown camera's address.
    void ExpectRevertRefused(const char* shownAddress)
    {
        gui::ModalCatcher boxes(wxID_OK);
        Mark();
        m_log.Clear();
        ClickOn(Control(9100));
        gui::PumpUntil([&] { return !m_log.Matching("REVERT").empty(); }, std::chrono::seconds(1));
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_TRUE(Packets().empty());
        EXPECT_EQ(m_log.Matching("REVERT"),
                  std::vector<wxString>{wxString::Format("REVERT: the saved values are not of %s; nothing sent.",
                                                         shownAddress)});
    }

    RecordingLog m_log;
    MyTabBasic* m_page = nullptr;
    size_t m_mark = 0;
};

TEST_F(BasicPageWindow, SliderDragSendsOnReleaseAndPaintsTheLabel)
{
    Start();
    ASSERT_EQ(Control<MySlider>(9166)->GetValue(), 2);
    Drag(9166, {30, 10, 4});
    ASSERT_TRUE(gui::PumpUntil([&] { return Packets().size() >= 1; }));
    EXPECT_EQ(Packets(), PacketList{"81 01 04 53 00 ff"});
    EXPECT_EQ(SimValue("nr"), 0);
    EXPECT_EQ(Record().m_nr, 0);
    EXPECT_TRUE(gui::PumpUntil([&] { return ValueText(9167) == "OFF"; }));
    EXPECT_EQ(Colour(9165), *wxRED);
    EXPECT_EQ(Colour(9168), *wxWHITE);
}

TEST_F(BasicPageWindow, ButtonAndLabelClicks)
{
    Start();
    ClickOn(Control(9106));
    ASSERT_TRUE(gui::PumpUntil([&] { return Packets().size() >= 1; }));
    EXPECT_EQ(Packets(), PacketList{"81 01 04 66 02 ff"});
    EXPECT_EQ(SimValue("flip"), 2);
    EXPECT_TRUE(Control<MyButton>(9106)->IsPressed());
    EXPECT_FALSE(Control<MyButton>(9107)->IsPressed());
    EXPECT_EQ(Colour(9104), *wxRED);

    ASSERT_EQ(m_camera->MustControl("set aperture 12"), "");
    Mark();
    ClickOn(Control(9168), wxPoint(10, 10));
    ASSERT_TRUE(gui::PumpUntil([&] { return ValueText(9170) == "12"; }));
    EXPECT_EQ(Packets(), PacketList{"81 09 04 42 ff"});
    EXPECT_EQ(Control<MySlider>(9169)->GetValue(), 12);
    // Read away from the saved aperture.
    EXPECT_EQ(Colour(9168), *wxRED);
}

TEST_F(BasicPageWindow, ComboChoiceSendsAndReReadsTheExposure)
{
    Start();
    MyCombo* box = Control<MyCombo>(9146);
    ASSERT_EQ(box->GetValue(), "FULL AUTO");
    EXPECT_FALSE(Control(9154)->IsEnabled());
    // Opened with the pointer, the next item ("BRIGHT") taken with the keys.
    ClickOn(box);
    KeyDown(WXK_DOWN);
    KeyUp(WXK_DOWN);
    KeyDown(WXK_RETURN);
    KeyUp(WXK_RETURN);
    ASSERT_TRUE(gui::PumpUntil([&] { return Packets().size() >= 2; }));
    EXPECT_EQ(Packets(), (PacketList{"81 01 04 39 0d ff", "81 19 7e 7e 00 ff"}));
    EXPECT_EQ(Record().m_aeMode, 13);
    EXPECT_EQ(box->GetValue(), "BRIGHT");
    EXPECT_TRUE(Control(9163)->IsEnabled());
    EXPECT_FALSE(Control(9154)->IsEnabled());
    EXPECT_EQ(Colour(9145), *wxRED);
}

TEST_F(BasicPageWindow, FocusJogDrivesStopsAtTheCentreAndOnRelease)
{
    Start({"set focusMode 3"});
    MySlider* jog = Control<MySlider>(9118);
    ASSERT_TRUE(jog->IsEnabled());
    const int centre = jog->GetClientSize().x / 2;
    Drag(9118, {centre - 30, centre}, false);
    ASSERT_TRUE(gui::PumpUntil([&] { return Packets().size() >= 2; }));
    LeftUp();
    Settle();
    ASSERT_TRUE(gui::PumpUntil([&] { return Packets().size() >= 3; }));
    const PacketList packets = Packets();
    ASSERT_GE(packets.size(), 3u);
    EXPECT_EQ(packets.front(), "81 01 04 08 34 ff"); // FOCUS NEAR at the record's speed 4
    EXPECT_EQ(packets[packets.size() - 2], "81 01 04 08 00 ff"); // back at the centre
    EXPECT_EQ(packets.back(), "81 01 04 08 00 ff");              // let go
    EXPECT_EQ(std::count(packets.begin(), packets.end(), "81 01 04 08 00 ff"), 2);
}

TEST_F(BasicPageWindow, ZoomJogStopIsRetriedWhileTheDriveIsInFlight)
{
    Start();
    // The drive's reply comes late; the release arrives meanwhile.
    ASSERT_EQ(m_camera->MustControl("fault delay=400 match=010407 count=1"), "");
    MySlider* jog = Control<MySlider>(9125);
    Reveal(jog);
    const int centre = jog->GetClientSize().x / 2;
    PointerTo(jog, wxPoint(centre, 10));
    LeftDown();
    Settle();
    OneShot release(100, [] { LeftUp(); });
    PointerTo(jog, wxPoint(centre + 30, 10));
    ASSERT_TRUE(gui::PumpUntil([&] { return Packets().size() >= 2; }, std::chrono::seconds(3)));
    const PacketList packets = Packets();
    EXPECT_EQ(packets, (PacketList{"81 01 04 07 34 ff", "81 01 04 07 00 ff"})); // WIDE at speed 4, STOP
    EXPECT_TRUE(gui::PumpUntil([&] { return jog->GetValue() == 1; }));
}

TEST_F(BasicPageWindow, RevertAfterAnotherCameraWasSelectedSendsNothing)
{
    Start();
    Add(kCameraB);
    ASSERT_TRUE(m_panel->Control().SelectCamera(kCameraA));
    ClickOn(m_panel->m_pBasicTab); // camera A's snapshot
    ClickOn(Control(9106));
    // The page shows camera B and keeps camera A's snapshot.
    ASSERT_TRUE(m_panel->Control().SelectCamera(kCameraB));
    Settle();
    ExpectRevertRefused("127.0.0.1:2");
}

// REVERT pressed for camera B during an exchange waits for its end; camera A
// is selected meanwhile: the refusal names B, the camera it was pressed for.
TEST_F(BasicPageWindow, RevertThatWaitedWhileAnotherCameraWasSelectedNamesItsOwnCamera)
{
    Start();
    Add(kCameraB);
    ASSERT_TRUE(m_panel->Control().SelectCamera(kCameraB));
    ClickOn(m_panel->m_pBasicTab); // camera B's snapshot
    ClickOn(Control(9106));
    wxWindow* revert = Control(9100);
    Reveal(revert);
    MyVISCA* transportOfB = Record().m_transport;
    gui::ModalCatcher boxes(wxID_OK);
    m_log.Clear();
    Sim("fault delay=700 match=090002 count=1");
    OneShot during(150, [&] {
        Click(revert, wxPoint(revert->GetClientSize().x / 2, revert->GetClientSize().y / 2));
        m_panel->Control().SelectCamera(kCameraA);
    });
    EXPECT_GT(m_panel->Control().SendCommand(transportOfB, VISCA_INQ_VERSION, kCameraB, VISCA_UDP_PORT), 0);
    ASSERT_TRUE(gui::PumpUntil([&] { return !m_log.Matching("REVERT").empty(); }, std::chrono::seconds(2)));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(m_log.Matching("REVERT"),
              std::vector<wxString>{"REVERT: the saved values are not of 127.0.0.1:2; nothing sent."});
}

TEST_F(BasicPageWindow, RevertAfterAnotherCameraWasAddedStillRevertsTheShownCamera)
{
    Start();
    ClickOn(Control(9106));
    // Identified while camera A is shown: the new camera leaves A's page and
    // its saved values alone.
    Add(kCameraB);
    Settle();
    gui::ModalCatcher boxes(wxID_OK);
    Mark();
    ClickOn(Control(9100));
    ASSERT_TRUE(gui::PumpUntil([&] { return Packets().size() >= 1; }));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(Packets(), PacketList{"81 01 04 66 03 ff"});
    EXPECT_EQ(SimValue("flip"), 3);
}

TEST_F(BasicPageWindow, RevertOfTheSameCameraAsksAndSendsTheDifference)
{
    Start();
    ClickOn(Control(9106));
    gui::ModalCatcher boxes(wxID_OK);
    Mark();
    ClickOn(Control(9100));
    ASSERT_TRUE(gui::PumpUntil([&] { return Packets().size() >= 1; }));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].title, "Revert values");
    EXPECT_EQ(boxes.Seen()[0].message, "Revert to saved values?");
    EXPECT_EQ(Packets(), PacketList{"81 01 04 66 03 ff"});
    EXPECT_EQ(SimValue("flip"), 3);
    EXPECT_TRUE(Control<MyButton>(9107)->IsPressed());
    EXPECT_EQ(Colour(9104), *wxWHITE);
}

TEST_F(BasicPageWindow, Screenshot)
{
    Start({"set aeMode 3", "set wbMode 5"});
    ClickOn(m_panel->m_pBasicTab);
    ClickOn(Control(9106));
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "basic-page").empty());
    Reveal(Control(9131));
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "basic-page-exposure").empty());
}
// The operator's change made while another exchange is in flight is turned
// away by the sender: nothing goes to the camera, the control shows the
// camera's value again and the log says so once, naming the camera.
struct TurnedAwayCase
{
    const char* name;
    // Readies the input before the other exchange starts; the returned step
    // completes it from inside that exchange's wait.
    std::function<std::function<void()>(BasicPageWindow&)> input;
    std::function<bool(BasicPageWindow&)> showsTheCamerasValue;
};

class TurnedAway : public BasicPageWindow, public testing::WithParamInterface<TurnedAwayCase>
{
public:
    using BasicPageWindow::Control;
    using BasicPageWindow::Drag;
    using BasicPageWindow::Reveal;
    using BasicPageWindow::ValueText;
};

TEST_P(TurnedAway, ChangeDuringAnotherExchangeIsNotSentAndTheControlShowsTheCamera)
{
    Start();
    const CameraInfo before = Record();
    const std::function<void()> complete = GetParam().input(*this);
    Mark();
    m_log.Clear();
    Sim("fault delay=700 match=090002 count=1");
    OneShot during(150, complete);
    EXPECT_GT(m_panel->Control().SendCommand(Record().m_transport, VISCA_INQ_VERSION, kCameraA, VISCA_UDP_PORT), 0);
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    Settle();

    EXPECT_EQ(Packets(), PacketList{"81 09 00 02 ff"}) << "only the exchange that was in flight";
    EXPECT_TRUE(gui::PumpUntil([&] { return GetParam().showsTheCamerasValue(*this); }, std::chrono::seconds(2)));
    EXPECT_EQ(Record().m_digitalZoom, before.m_digitalZoom);
    EXPECT_EQ(Record().m_nr, before.m_nr);
    EXPECT_EQ(m_log.Matching("was not sent"),
              std::vector<wxString>{"The command for 127.0.0.1:1 was not sent: another exchange was running."});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TurnedAway,
    testing::Values(
        TurnedAwayCase{"SwitchClick",
                       [](BasicPageWindow& page) -> std::function<void()> {
                           auto& self = static_cast<TurnedAway&>(page);
                           wxWindow* on = self.Control(9128);
                           self.Reveal(on);
                           return [on] { Click(on, wxPoint(on->GetClientSize().x / 2, on->GetClientSize().y / 2)); };
                       },
                       [](BasicPageWindow& page) {
                           auto& self = static_cast<TurnedAway&>(page);
                           return !self.Control<MyButton>(9128)->IsPressed() &&
                                  self.Control<MyButton>(9129)->IsPressed();
                       }},
        TurnedAwayCase{"SliderRelease",
                       [](BasicPageWindow& page) -> std::function<void()> {
                           static_cast<TurnedAway&>(page).Drag(9166, {30, 10, 4}, false);
                           return [] { LeftUp(); };
                       },
                       [](BasicPageWindow& page) {
                           auto& self = static_cast<TurnedAway&>(page);
                           return self.Control<MySlider>(9166)->GetValue() == 2 && self.ValueText(9167) == "2";
                       }}),
    [](const testing::TestParamInfo<TurnedAwayCase>& info) { return std::string(info.param.name); });
} // namespace
