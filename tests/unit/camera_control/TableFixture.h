#pragma once
// A camera control with a recording panel and BASIC page, against one simulator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Camera/CameraControl.h"
#include "Camera/CameraPage.h"
#include "Camera/CameraPanelView.h"
#include "CamsimProcess.h"
#include "CoreTestSupport.h"
#include "support/RecordingLog.h"

class RecordingPage : public CameraPage
{
public:
    void SetCamera(CameraInfo* record, bool reset) override;
    void SetSavedValues(const CameraInfo* record) override;

    CameraInfo* camera = nullptr;
    bool lastReset = false;
    int setCameraCalls = 0;
    CameraInfo saved;
};

class RecordingView : public CameraPanelView
{
public:
    void ShowCameraInfo(const wxString& text) override;
    void EnableControls(bool on) override;
    CameraPage* ShowBasicPage() override;
    CameraPage* CurrentPage() const override { return current; }
    void BeginBusy() override;
    void EndBusy() override;
    void FreezePanel() override;
    void ThawPanel() override;

    wxString info; // the info line as it stands
    std::vector<wxString> infoWritten;
    bool enabled = false;
    int basicShown = 0;
    int busy = 0;
    int busyCalls = 0;
    int frozen = 0;
    int freezeCalls = 0;
    RecordingPage basicPage;
    CameraPage* current = nullptr; // as ShowBasicPage or a test leaves it
};

class Table : public ::testing::Test
{
protected:
    // A simulated camera answering at the camera control's listening port; the camera control
    // sends every address's datagrams to the simulator's port.
    void Start(veldran::test::CamsimConfig config = {});
    bool Add(const std::string& address);
    // When each of the eleven version inquiries to 127.0.0.1:1 went out (as
    // timed logged them) and when AddCamera returned, on a camera started
    // with config that never identifies. Under ASSERT_NO_FATAL_FAILURE.
    struct Inquiries
    {
        std::vector<TimedLog::Clock::time_point> sent;
        TimedLog::Clock::time_point returned;
    };
    void AddWithElevenInquiries(const veldran::test::CamsimConfig& config, const TimedLog& timed, Inquiries& out);
    // The panel as the transports name it; the tests never dereference it.

    RecordingLog m_log;
    RecordingView m_view;
    std::unique_ptr<veldran::test::CamsimProcess> m_camera;
    std::unique_ptr<CameraControl> m_control;
};
