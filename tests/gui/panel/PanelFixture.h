#pragma once
// A properties panel in a frame of its own on the private display, its core
// talking to a camera simulator on loopback (replies to the panel's own free
// listening port).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CamsimProcess.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/RecordingLog.h"

class CameraInfo;
class MyProperties;

class PanelFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new panel in the frame (the old one goes), talking to the simulator.
    void MakePanel();
    // Adds and selects the simulator's camera; its record.
    CameraInfo* SelectSimulatedCamera();
    wxString CameraAddress() const;

    // Commands and inquiries the simulator received, in order.
    std::vector<std::vector<uint8_t>> Received() const;
    // Those that came after the first skip of them.
    std::vector<std::vector<uint8_t>> ReceivedSince(size_t skip) const;
    // Waits until at least count arrived (false at the deadline), then a
    // little longer for any that should not have come.
    bool WaitForReceived(size_t count, int timeoutMs = 3000) const;

    void ClickCentre(wxWindow* window);
    // When the trigger button is clicked next, before its own handler runs,
    // another program clicks the target's centre delayMs later: it arrives
    // while the handler waits.
    void ClickFromOutsideDuring(wxWindow* trigger, wxWindow* target, int delayMs);

    veldran::test::CamsimConfig m_config;
    std::unique_ptr<veldran::test::CamsimProcess> m_camera;
    widgettest::TestFrame* m_frame = nullptr;
    MyProperties* m_panel = nullptr;
    RecordingLog m_log;
};

std::vector<uint8_t> Bytes(const std::string& hex);
std::string Hex(const std::vector<uint8_t>& bytes);
