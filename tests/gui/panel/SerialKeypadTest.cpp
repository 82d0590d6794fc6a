// The panel's keypad beside other sends on a serial line with two cameras:
// a key handled inside another send's wait (the one pass of the event loop
// after its write) still goes to the selected camera, and a camera-menu move
// written there gets its stop. Which camera got each command is read from the
// simulator's traffic log.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Camera/CameraControl.h"
#include "Camera/ViscaCommandId.h"
#include "CamsimProcess.h"
#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "Keypad/KeypadLogic.h"
#include "Layout/Keypad/KeypadControls.h"
#include "Layout/Properties/MyProperties.h"
#include "PanelFixture.h"
#include "Platform/Serial/SerialPort.h"
#include "SimCameraSource.h"
#include "support/GuiHarness.h"

using namespace veldran::test;

namespace {

constexpr int kCom = 6;

// Runs fn once from a timer: inside whatever lets the event loop run by then.
class TimerShot : public wxEvtHandler
{
public:
    TimerShot(int afterMs, std::function<void()> fn) : m_timer(this), m_fn(std::move(fn))
    {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_fn(); });
        m_timer.StartOnce(afterMs);
    }

private:
    wxTimer m_timer;
    std::function<void()> m_fn;
};

struct LineCommand
{
    int camera;
    std::string bytes;
};

class SerialKeypad : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        CamsimConfig config;
        config.udp = false;
        config.pty = true;
        config.cameras = {1, 2};
        std::string error;
        m_line = CamsimProcess::Start(config, &error);
        ASSERT_TRUE(m_line) << error;
        SerialPort::RegisterDevice(kCom, m_line->SerialPath());
        m_port = SerialPort::Open(kCom);
        ASSERT_NE(m_port, nullptr);
        ASSERT_TRUE(m_port->SetLine(9600));
    }

    void TearDown() override
    {
        // The transports go before the port they write to.
        PanelFixture::TearDown();
        m_port.reset();
    }

    MyCameraSource Source(int camera) const
    {
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_SERIAL;
        source.m_address = wxString::Format("COM%d:8%d", kCom, camera);
        source.m_comHandle = m_port.get();
        return source;
    }

    CameraControl& Control() { return m_panel->Control(); }
    KeypadLogic& Keypad() { return m_panel->Keypad().Logic(); }

    // Commands the line's cameras got since the mark, with the camera each went to.
    std::vector<LineCommand> Commands() const
    {
        std::vector<LineCommand> commands;
        const std::vector<CamsimLogRecord> log = m_line->Log();
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].dir == "rx" && i >= m_mark)
                commands.push_back({log[i].camera, Hex(log[i].bytes)});
        return commands;
    }
    void Mark() { m_mark = m_line->Log().size(); }

    std::unique_ptr<CamsimProcess> m_line;
    std::unique_ptr<SerialPort> m_port;
    size_t m_mark = 0;
};

// While camera 2 of the line is being identified, a preset recall (exempt
// from the one-in-flight guard on a serial line) goes to camera 1, the
// selected one.
TEST_F(SerialKeypad, RecallDuringAnotherCamerasIdentificationGoesToTheSelectedCamera)
{
    MyCameraSource first = Source(1);
    ASSERT_TRUE(AddAndIdentify(Control(), first));
    ASSERT_TRUE(Control().SelectCamera(first.m_address));
    ASSERT_EQ(m_line->MustControl("fault silence match=090002 camera=2"), "");
    Keypad().OnPresetMode();
    Mark();
    bool pressed = false;
    TimerShot press(30, [&] {
        EXPECT_TRUE(Control().IsIdentifying(Source(2).m_address));
        Keypad().OnKey(1);
        pressed = true;
    });
    MyCameraSource second = Source(2);
    ASSERT_TRUE(Control().AddCamera(second));
    ASSERT_TRUE(gui::PumpUntil([&] { return pressed; }));
    ASSERT_TRUE(gui::PumpUntil([&] { return Commands().size() >= 2; }));
    const std::vector<LineCommand> commands = Commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0].camera, 2);
    EXPECT_EQ(commands[0].bytes, "82 09 00 02 FF");
    EXPECT_EQ(commands[1].camera, 1);
    EXPECT_EQ(commands[1].bytes, "81 01 04 3F 02 00 FF");
    Control().ReleaseCamera(second.m_address);
}

// A camera-menu LEFT handled while a recall to camera 2 waits on the same
// line is written at once (the send returns 0): its stop follows, to camera 1.
TEST_F(SerialKeypad, MenuMoveWrittenDuringAnotherSendOnTheLineGetsItsStop)
{
    MyCameraSource first = Source(1);
    MyCameraSource second = Source(2);
    ASSERT_TRUE(AddAndIdentify(Control(), first));
    ASSERT_TRUE(AddAndIdentify(Control(), second));
    ASSERT_TRUE(Control().SelectCamera(first.m_address));
    Keypad().SetMode(KEYPAD_MENU);
    Keypad().UpdateKeypad();
    ASSERT_TRUE(Keypad().ShowsMenuKeys());
    Mark();
    bool pressed = false;
    TimerShot press(1, [&] {
        Keypad().OnKey(4);
        pressed = true;
    });
    // A recall takes no part in the guard on a serial line, so the move is
    // written inside its wait.
    CameraInfo* other = Control().FindCamera(second.m_address);
    Control().SendCommand(other->m_transport, VISCA_PRESET_RCL, second.m_address, VISCA_UDP_PORT, 2);
    ASSERT_TRUE(pressed) << "the key did not come inside the recall's wait";
    ASSERT_TRUE(gui::PumpUntil([&] { return Commands().size() >= 3; }));
    std::vector<std::string> toFirst;
    for (const LineCommand& command : Commands())
        if (command.camera == 1)
            toFirst.push_back(command.bytes);
    EXPECT_EQ(toFirst, (std::vector<std::string>{"81 01 06 01 01 01 01 03 FF", "81 01 06 01 01 01 03 03 FF"}));
}

// A keypad Notice asked for inside a serial inquiry's wait (the one pass of
// the event loop after its write) opens once the inquiry has read its reply
// and the line is free, not inside the wait where it would hold the line.
TEST_F(SerialKeypad, NoticeAskedInsideASerialWaitOpensAfterTheExchange)
{
    MyCameraSource first = Source(1);
    ASSERT_TRUE(AddAndIdentify(Control(), first));
    ASSERT_TRUE(Control().SelectCamera(first.m_address));
    ASSERT_EQ(Keypad().Mode(), KEYPAD_NONE);
    gui::ModalCatcher boxes;
    bool returned = false;
    bool returnedAtTheBox = false;
    bool busyAtTheBox = true;
    boxes.onDialog = [&](wxDialog*) {
        returnedAtTheBox = returned;
        busyAtTheBox = Control().IsBusy();
        return wxID_OK;
    };
    bool pressed = false;
    TimerShot press(1, [&] {
        Keypad().OnKey(1);
        pressed = true;
    });
    CameraInfo* record = Control().FindCamera(first.m_address);
    const int result = Control().SendCommand(record->m_transport, VISCA_INQ_MENU_STATE, first.m_address,
                                             VISCA_UDP_PORT);
    returned = true;
    ASSERT_TRUE(pressed) << "the key did not come inside the inquiry's wait";
    EXPECT_GT(result, 0) << "the inquiry read its reply";
    ASSERT_TRUE(gui::PumpUntil([&] { return !boxes.Seen().empty(); }));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].title, "Notice");
    EXPECT_EQ(boxes.Seen()[0].message, "Select a function out of PRESET, SWING, PATTERN, and GROUP.");
    EXPECT_TRUE(returnedAtTheBox) << "the box opened inside the wait";
    EXPECT_FALSE(busyAtTheBox);
}

} // namespace
