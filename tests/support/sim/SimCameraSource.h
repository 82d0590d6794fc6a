#pragma once
// A camera source that reaches a running simulator: its UDP port at a
// loopback address, or its serial line opened as COM9 at 9600 baud; and the
// simulator's camera in a camera control's table.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <memory>
#include <string>

#include "CamsimProcess.h"
#include "Camera/CameraControl.h"
#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "Platform/Serial/SerialPort.h"

namespace veldran::test {

// port keeps the serial line open for the source's handle; address is the
// network source's. A fatal failure returns from here only: call it under
// ASSERT_NO_FATAL_FAILURE.
inline void PointSourceAtSim(const CamsimProcess& camera, bool serial, std::unique_ptr<SerialPort>& port,
                             MyCameraSource& source, const wxString& address = "127.0.0.1:1")
{
    source.m_type = CAMERA_TYPE_IP;
    source.m_address = address;
    if (!serial)
        return;
    constexpr int kCom = 9;
    SerialPort::RegisterDevice(kCom, camera.SerialPath());
    port = SerialPort::Open(kCom);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->SetLine(9600));
    source.m_type = CAMERA_TYPE_SERIAL;
    source.m_address = "COM9:81";
    source.m_comHandle = port.get();
}

// The simulator as a camera control reaches it: its replies go to the control's
// listening port (AddSimCamera tells it which), or it serves a serial line only.
inline CamsimConfig TableCamsimConfig(bool serial, CamsimConfig config = CamsimConfig())
{
    config.replyToSource = false;
    if (serial)
    {
        config.udp = false;
        config.pty = true;
    }
    return config;
}

// Sends the simulator's replies to the table's listening port; "" when it took it.
inline std::string ReplyToTable(CamsimProcess& camera, const CameraControl& control)
{
    return camera.MustControl("set reply-port " + std::to_string(control.ListeningPort()));
}

// Adds the camera to the table and runs the event loop until the table has
// identified it (or given up on it), as a tick and the time after it do.
inline bool AddAndIdentify(CameraControl& control, MyCameraSource& source,
                           std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    const bool added = control.AddCamera(source);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (control.IsIdentifying() && std::chrono::steady_clock::now() < deadline)
    {
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->ProcessPendingEvents();
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->DispatchTimeout(5);
    }
    EXPECT_FALSE(control.IsIdentifying()) << "the identification did not end in time";
    return added;
}

// Adds the simulator's camera to cameras, over UDP after telling the
// simulator the table's listening port; record is its slot. Under
// ASSERT_NO_FATAL_FAILURE, as PointSourceAtSim.
inline void AddSimCamera(CamsimProcess& camera, bool serial, std::unique_ptr<SerialPort>& port,
                         CameraControl& control, CameraInfo*& record, const wxString& address = "127.0.0.1:1")
{
    if (!serial)
    {
        ASSERT_EQ(ReplyToTable(camera, control), "");
    }
    MyCameraSource source;
    ASSERT_NO_FATAL_FAILURE(PointSourceAtSim(camera, serial, port, source, address));
    ASSERT_TRUE(AddAndIdentify(control, source));
    record = control.FindCamera(source.m_address);
    ASSERT_NE(record, nullptr);
}

}  // namespace veldran::test
