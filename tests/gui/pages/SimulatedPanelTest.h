#pragma once
// A properties panel in a test frame, its camera control holding one simulated
// camera (over UDP, replies to the panel's listening port, or on a serial
// line). Tests add their own windows beside the panel.
#include <gtest/gtest.h>
#include <wx/sizer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CamsimProcess.h"
#include "Layout/Properties/MyProperties.h"
#include "Platform/Serial/SerialPort.h"
#include "SimCameraSource.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

class SimulatedPanelTest : public testing::Test
{
protected:
    struct PanelLayout
    {
        wxSize frame;
        wxSize panel;
        int orient = wxVERTICAL;
        int proportion = 1; // the panel's in the frame's sizer
        // Further windows of the test, added after the panel.
        std::function<void(wxWindow* frame, wxSizer* sizer)> more;
        wxPoint at = wxPoint(0, 0); // the frame's
    };

    // The simulator set to state, the frame shown, the camera in the table.
    // camera: the simulated model (family, model) and its options.
    void StartPanel(const PanelLayout& layout, const std::vector<std::string>& state, bool serial,
                    const veldran::test::CamsimConfig& camera = {})
    {
        std::string error;
        m_camera = veldran::test::CamsimProcess::Start(veldran::test::TableCamsimConfig(serial, camera), &error);
        ASSERT_TRUE(m_camera) << error;
        for (const std::string& s : state)
            Sim(s);
        m_frame = new widgettest::TestFrame(layout.at, layout.frame);
        auto* sizer = new wxBoxSizer(layout.orient);
        m_frame->SetSizer(sizer);
        m_panel = new MyProperties(m_frame, layout.panel, 0,
                                   static_cast<unsigned short>(serial ? 52381 : m_camera->UdpPort()));
        sizer->Add(m_panel, layout.proportion, wxEXPAND);
        if (layout.more)
            layout.more(m_frame, sizer);
        m_frame->Layout();
        widgettest::ShowOnScreen(m_frame);
        ASSERT_NO_FATAL_FAILURE(veldran::test::AddSimCamera(*m_camera, serial, m_port, m_panel->Control(), m_record));
    }

    void TearDown() override
    {
        if (m_frame != nullptr)
            m_frame->Destroy();
        gui::PumpPending();
        m_camera.reset();
    }

    // A real click in the middle of the window, and what it queued handled.
    void ClickCentre(wxWindow* window)
    {
        const wxSize size = window->GetClientSize();
        widgettest::Click(window, wxPoint(size.x / 2, size.y / 2));
        widgettest::Settle();
        gui::PumpPending();
    }

    void Sim(const std::string& command) { ASSERT_EQ(m_camera->MustControl(command), "") << command; }
    // The simulator's value of name; -999 when it has none.
    int SimValue(const std::string& name)
    {
        const std::string answer = m_camera->Control("get " + name);
        return answer.size() > 3 ? std::stoi(answer.substr(3), nullptr, 0) : -999;
    }

    std::unique_ptr<veldran::test::CamsimProcess> m_camera;
    std::unique_ptr<SerialPort> m_port;
    widgettest::TestFrame* m_frame = nullptr;
    MyProperties* m_panel = nullptr;
    CameraInfo* m_record = nullptr;
};
