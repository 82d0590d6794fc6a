#pragma once
// A main frame of its own for each test, with the application's side played by
// the fixture: it records the detection requests the rescan queues.
#include <gtest/gtest.h>
#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "CamsimProcess.h"
#include "Layout/Frame/MyLayout2.h"
#include "support/GuiHarness.h"
#include "support/RecordingLog.h"

class CameraControl;
class wxAnyButton;
class wxLog;

class FrameFixture : public testing::Test, public MainFrameOwner
{
protected:
    void SetUp() override;
    void TearDown() override;

    void MainFrameClosing() override { m_ownerTold = true; }

    // Closes the frame the way the title bar's close button does and waits until it is gone.
    void CloseFrame();
    bool FrameIsGone() const { return wxTopLevelWindows.empty(); }

    // Presses an enabled tool-bar button; a disabled one fails the test.
    void Press(wxAnyButton* button);
    // Adds a serial camera as the serial-connection dialog does.
    int AddSerialSource(const wxString& port, int comPort, int id, int baud = 9600);
    int AddNetworkSource(const wxString& name, const wxString& address);
    // Ticks the row and waits until the camera control has identified every
    // camera (or given up on it).
    void Tick(long row);
    // Ticks the row and returns while the identification still runs.
    void TickAndGoOn(long row);
    void Untick(long row);

    std::vector<wxString> ListColumn(int column) const;
    // Waits until the video area has made the camera control.
    CameraControl* WaitForControl();
    // Starts a network camera simulator, then the frame with its camera
    // table sending to it; the simulator answers the table's listening port.
    void SetUpWithNetworkCamera(std::unique_ptr<veldran::test::CamsimProcess>& network);
    // A serial simulator on a pseudo-terminal registered as COM<com>, with a
    // camera list row for each of its cameras.
    veldran::test::CamsimProcess& SerialCamera(int com, veldran::test::CamsimConfig config = {});
    // How often the simulator received exactly these bytes.
    static int Count(const std::vector<veldran::test::CamsimLogRecord>& log, const std::vector<uint8_t>& bytes);

    // Set before SetUp: the port the camera control sends network datagrams to
    // (it listens on a free one), and whether SetUp lets the frame's timers run.
    unsigned short m_cameraUdpPort = 9;
    bool m_pumpAfterCreate = true;

    MyLayout2* m_frame = nullptr;
    RecordingLog m_log;
    std::vector<wxEventType> m_detectionRequests;
    bool m_ownerTold = false;
    wxLog* m_logTargetBefore = nullptr;
    std::vector<std::unique_ptr<veldran::test::CamsimProcess>> m_serial;

private:
    wxEvtHandler m_sink;
};
