// The enlarged view of a network camera: opened and closed from the tool bar
// and by double clicks, also while its key drives wait for the camera.
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Common/Events.h"
#include "DuringAnExchange.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Video/MyFullImagePanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Platform/Serial/SerialPort.h"
#include "support/gui/WidgetTestSupport.h"
#include "TickFixture.h"

namespace {

TEST_F(TickTest, NetworkCameraFullViewAndWebPage)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(SlotOf("127.0.0.1:5961"));
    EXPECT_TRUE(SlotOf("127.0.0.1:5961")->m_identified);
    MyToolbar* bar = m_frame->GetToolbar();
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    EXPECT_TRUE(bar->m_pFullViewButton->IsEnabled());

    Press(bar->m_pWebButton);
    EXPECT_EQ(m_urls, (std::vector<wxString>{"http://127.0.0.1"}));

    Press(bar->m_pFullViewButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_FULL);
    EXPECT_TRUE(m_frame->GetSimpleWindow()->IsFullViewOpen());
    EXPECT_FALSE(bar->m_pEnterAdvancedButton->IsEnabled());
    Press(bar->m_pFullViewButton);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    EXPECT_FALSE(m_frame->GetSimpleWindow()->IsFullViewOpen());
    EXPECT_TRUE(bar->m_pEnterAdvancedButton->IsEnabled());

    // Unticking in the full view returns to the grid; the last one disables
    // the buttons that need a camera.
    Press(bar->m_pFullViewButton);
    Untick(0);
    EXPECT_EQ(m_frame->GetLayoutMode(), MyLayout2::LAYOUT_MODE_GRID);
    EXPECT_FALSE(m_frame->GetSimpleWindow()->IsFullViewOpen());
    for (wxWindow* off : std::initializer_list<wxWindow*>{bar->m_pWebButton, bar->m_pOsdButton,
                                                          bar->m_pEnterAdvancedButton, bar->m_pExitAdvancedButton,
                                                          bar->m_pFullViewButton})
        EXPECT_FALSE(off->IsEnabled());
}

const std::string kPanLeft = "81 01 06 01 09 09 01 03 ff";
const std::string kPanRight = "81 01 06 01 09 09 02 03 ff";
const std::string kPanTiltStop = "81 01 06 01 01 01 03 03 ff";

// Where the packet stood last among the packets; -1 when it did not.
long LastAt(const std::vector<std::string>& packets, const std::string& packet)
{
    const auto last = std::find(packets.rbegin(), packets.rend(), packet);
    return last == packets.rend() ? -1 : static_cast<long>(packets.rend() - last) - 1;
}

// Plays the application's part in a double click on a tile or the enlarged
// view: the frame is asked to open or close the view of that camera.
class ApplicationFullView
{
public:
    explicit ApplicationFullView(MyLayout2* frame) : m_frame(frame)
    {
        wxTheApp->Bind(MYEVT_FULL_VIEW, &ApplicationFullView::OnAsked, this);
    }
    ~ApplicationFullView() { wxTheApp->Unbind(MYEVT_FULL_VIEW, &ApplicationFullView::OnAsked, this); }

private:
    void OnAsked(wxCommandEvent& event)
    {
        const int index = m_frame->Sources().Find(event.GetString());
        if (index >= 0)
            m_frame->ToggleFullView(&m_frame->Sources().At(index));
    }

    MyLayout2* m_frame;
};

// The enlarged view asked to close while its own key drive waits for a slow
// camera (the tool bar's button, a double click on the view) closes once the
// drive's exchange has returned into it; a failed tick of another camera
// meanwhile leaves it open.
TEST_F(TickTest, TheFullViewOutlivesItsKeyDrivesWait)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(SlotOf("127.0.0.1:5961") && SlotOf("127.0.0.1:5961")->m_identified);
    // Row 1: a serial camera whose line another program holds, so its tick fails.
    SerialCamera(3);
    std::unique_ptr<SerialPort> holder = SerialPort::Open(3);
    ASSERT_TRUE(holder);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    ApplicationFullView application(m_frame);
    gui::ModalCatcher boxes;
    MyToolbar* bar = m_frame->GetToolbar();
    MySimpleWindow* area = m_frame->GetSimpleWindow();
    CameraControl* control = area->Control();

    struct Case
    {
        const char* name;
        std::function<void()> duringTheDrive;
        bool closes;
    };
    const Case cases[] = {
        {"tool bar button", [&] { Press(bar->m_pFullViewButton); }, true},
        {"double click on the view", [] { wxUIActionSimulator().MouseDblClick(); }, true},
        {"another camera's failed tick", [&] { m_frame->GetCameraList()->CheckItem(1, true); }, false},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(m_network->MustControl("set reply-delay 0"), "");
        MyFullImagePanel* view = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenFocusedFullView("127.0.0.1:5961", &view)) << c.name;
        ASSERT_EQ(m_network->MustControl("set reply-delay 400"), "");
        const size_t mark = m_network->ReceivedCount();
        bool closedDuring = false;
        DuringAnExchange hand(*control, c.duringTheDrive, [&] { closedDuring |= !area->IsFullViewOpen(); });
        widgettest::KeyDown(WXK_LEFT);
        widgettest::KeyUp(WXK_LEFT);
        EXPECT_TRUE(gui::PumpUntil(
            [&] { return !m_frame->IsBusy() && area->IsFullViewOpen() != c.closes; }, std::chrono::seconds(5)))
            << c.name;
        EXPECT_TRUE(hand.Fired()) << c.name;
        EXPECT_FALSE(closedDuring) << c.name << ": the view went while its drive waited";
        EXPECT_EQ(area->IsFullViewOpen(), !c.closes) << c.name;
        const std::vector<std::string> packets = m_network->PacketsSince(mark);
        EXPECT_EQ(std::count(packets.begin(), packets.end(), kPanLeft), 1) << c.name;
        if (area->IsFullViewOpen())
            Press(bar->m_pFullViewButton);
        ASSERT_FALSE(area->IsFullViewOpen()) << c.name;
    }
    EXPECT_FALSE(IsTicked(1));
    EXPECT_FALSE(TileOf("COM3:81"));
}

// The enlarged view closed by a double click while an arrow key is still
// held in it, after the drive went out or while it waits for a slow camera:
// the camera gets the pan-tilt stop after its last drive.
TEST_F(TickTest, TheFullViewClosedWithAHeldKeyStopsItsCamera)
{
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    ASSERT_TRUE(SlotOf("127.0.0.1:5961") && SlotOf("127.0.0.1:5961")->m_identified);
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    ApplicationFullView application(m_frame);
    MyToolbar* bar = m_frame->GetToolbar();
    MySimpleWindow* area = m_frame->GetSimpleWindow();
    CameraControl* control = area->Control();

    struct Case
    {
        const char* name;
        bool duringTheDrive;
    };
    for (const Case& c : {Case{"after the drive", false}, Case{"during the drive's wait", true}})
    {
        MyFullImagePanel* view = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenFocusedFullView("127.0.0.1:5961", &view)) << c.name;
        ASSERT_EQ(m_network->MustControl(c.duringTheDrive ? "set reply-delay 400" : "set reply-delay 0"), "");
        const size_t mark = m_network->ReceivedCount();
        DuringAnExchange hand(*control, [&] {
            if (c.duringTheDrive)
                wxUIActionSimulator().MouseDblClick();
        });
        widgettest::KeyDown(WXK_RIGHT);
        ASSERT_TRUE(gui::PumpUntil([&] { return LastAt(m_network->PacketsSince(mark), kPanRight) >= 0; }))
            << c.name;
        if (!c.duringTheDrive)
        {
            ASSERT_TRUE(gui::PumpUntil([&] { return !control->IsBusy(); })) << c.name;
            widgettest::DoubleClick(view, {10, 10});
        }
        EXPECT_TRUE(gui::PumpUntil(
            [&] {
                const std::vector<std::string> packets = m_network->PacketsSince(mark);
                return !area->IsFullViewOpen() && !m_frame->IsBusy() &&
                       LastAt(packets, kPanTiltStop) > LastAt(packets, kPanRight);
            },
            std::chrono::seconds(5)))
            << c.name << ": no stop after the last drive";
        EXPECT_FALSE(area->IsFullViewOpen()) << c.name;
        widgettest::KeyUp(WXK_RIGHT);
        ASSERT_TRUE(gui::PumpUntil([&] { return !m_frame->IsBusy(); })) << c.name;
        if (area->IsFullViewOpen())
            Press(bar->m_pFullViewButton);
        ASSERT_FALSE(area->IsFullViewOpen()) << c.name;
    }
}

} // namespace
