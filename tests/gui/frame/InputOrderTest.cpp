// The operator's input is handled in the order it was given, also when it
// comes while a slow serial exchange holds the loop: a tile pressed in the
// meantime is selected before the input after it. Real pointer input from
// another program, so it queues at the X server while the exchange waits.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Camera/CameraControl.h"
#include "CamsimProcess.h"
#include "Common/Events.h"
#include "FrameFixture.h"
#include "Layout/Keypad/KeypadControls.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/MyButton.h"
#include "Platform/Serial/SerialPort.h"
#include "support/gui/WidgetTestSupport.h"

using namespace veldran::test;

namespace {

constexpr int kCom = 4;
const char* const kNetwork = "127.0.0.1:5961";
const char* const kSerial = "COM4:82";

class InputOrder;

struct OrderCase
{
    const char* name;
    // Readies the panel with the serial camera selected.
    std::function<void(InputOrder&)> prepare;
    // What is clicked with the serial camera selected, and after the network camera's tile.
    std::function<wxWindow*(InputOrder&)> first;
    std::function<wxWindow*(InputOrder&)> second;
    std::string firstOnTheLine;
    std::string secondOverTheNetwork;
};

class InputOrder : public FrameFixture, public testing::WithParamInterface<OrderCase>
{
public:
    KeypadControls& Keypad() const { return m_frame->GetSimpleWindow()->GetProperties()->Keypad(); }

protected:
    void SetUp() override
    {
        std::string error;
        CamsimConfig serial;
        serial.udp = false;
        serial.pty = true;
        serial.cameras = {2};
        m_line = CamsimProcess::Start(serial, &error);
        ASSERT_TRUE(m_line) << error;
        SerialPort::RegisterDevice(kCom, m_line->SerialPath());

        SetUpWithNetworkCamera(m_network);
        if (HasFatalFailure())
            return;
        CameraControl* control = WaitForControl();
        // The application's part: a tile's press selects its camera.
        wxTheApp->Bind(MYEVT_SELECT_CAMERA, &InputOrder::OnSelect, this);
        AddNetworkSource("SIM A", kNetwork);
        AddSerialSource(wxString::Format("COM%d", kCom), kCom, 2);
        Tick(0);
        Tick(1);
        ASSERT_TRUE(control->FindCamera(kNetwork) && control->FindCamera(kNetwork)->m_identified);
        ASSERT_TRUE(control->FindCamera(kSerial) && control->FindCamera(kSerial)->m_identified);
    }

    void TearDown() override
    {
        wxTheApp->Unbind(MYEVT_SELECT_CAMERA, &InputOrder::OnSelect, this);
        FrameFixture::TearDown();
    }

    void OnSelect(wxCommandEvent& event)
    {
        const int index = m_frame->Sources().Find(event.GetString());
        if (index >= 0)
            m_frame->CameraSelected(&m_frame->Sources().At(index));
    }

    MyImagePanel* TileOf(const wxString& address) const
    {
        return m_frame->GetSimpleWindow()->m_pGrid->FindPanel(address);
    }
    static wxPoint CentreOnScreen(wxWindow* window)
    {
        return widgettest::ScreenOrigin(window) + window->GetClientSize() / 2;
    }

    // The VISCA packets each camera got since the mark.
    std::vector<std::string> NetworkPackets() const { return m_network->PacketsSince(m_networkMark); }
    std::vector<std::string> LinePackets() const { return m_line->PacketsSince(m_lineMark); }
    void Mark()
    {
        m_networkMark = m_network->ReceivedCount();
        m_lineMark = m_line->ReceivedCount();
    }

    std::unique_ptr<CamsimProcess> m_network;
    std::unique_ptr<CamsimProcess> m_line;
    size_t m_networkMark = 0;
    size_t m_lineMark = 0;
};

TEST_P(InputOrder, ATilePressedDuringASlowSerialExchangeTakesTheInputAfterIt)
{
    const OrderCase& c = GetParam();
    MyImagePanel* networkTile = TileOf(kNetwork);
    MyImagePanel* serialTile = TileOf(kSerial);
    ASSERT_TRUE(networkTile && serialTile);
    widgettest::Click(serialTile, wxPoint(serialTile->GetClientSize().x / 2, serialTile->GetClientSize().y / 2));
    widgettest::Settle();
    gui::PumpPending();
    CameraControl* control = m_frame->GetSimpleWindow()->Control();
    ASSERT_EQ(control->Current().Address(), kSerial);
    c.prepare(*this);
    widgettest::Settle();
    wxWindow* firstControl = c.first(*this);
    wxWindow* secondControl = c.second(*this);
    ASSERT_TRUE(firstControl && secondControl);
    ASSERT_TRUE(firstControl->IsShownOnScreen() && secondControl->IsShownOnScreen());
    ASSERT_EQ(m_line->MustControl("set reply-delay 800"), "");
    Mark();

    // The first input's exchange holds the loop for some 900 ms, past its one
    // pass of the loop; another program clicks the tile and the second input
    // meanwhile, started as the first input's handler starts.
    const wxPoint tile = CentreOnScreen(networkTile);
    const wxPoint second = CentreOnScreen(secondControl);
    const wxString later = wxString::Format("xdotool sleep 0.1 mousemove %d %d click 1 sleep 0.15 mousemove %d %d click 1",
                                            tile.x, tile.y, second.x, second.y);
    auto launched = std::make_shared<bool>(false);
    firstControl->Bind(wxEVT_BUTTON, [later, launched](wxCommandEvent& event) {
        if (!*launched)
        {
            *launched = true;
            EXPECT_GT(wxExecute(later, wxEXEC_ASYNC), 0) << later;
        }
        event.Skip();
    });
    widgettest::Click(firstControl, wxPoint(firstControl->GetClientSize().x / 2, firstControl->GetClientSize().y / 2));
    EXPECT_TRUE(gui::PumpUntil([&] { return NetworkPackets().size() + LinePackets().size() >= 2; },
                               std::chrono::seconds(10)));
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(500));

    EXPECT_EQ(LinePackets(), std::vector<std::string>{c.firstOnTheLine});
    EXPECT_EQ(NetworkPackets(), std::vector<std::string>{c.secondOverTheNetwork});
    EXPECT_EQ(control->Current().Address(), kNetwork);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputOrder,
    testing::Values(OrderCase{"PresetRecalls", [](InputOrder& t) { t.Keypad().Logic().OnPresetMode(); },
                              [](InputOrder& t) -> wxWindow* { return t.Keypad().Key(1); },
                              [](InputOrder& t) -> wxWindow* { return t.Keypad().Key(2); }, "82 01 04 3f 02 00 ff",
                              "81 01 04 3f 02 01 ff"}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

} // namespace
