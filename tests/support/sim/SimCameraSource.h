#pragma once
// A camera source that reaches a running simulator: its UDP port at the
// loopback address, or its serial line opened as COM9 at 9600 baud.
#include <gtest/gtest.h>

#include <memory>

#include "CamsimProcess.h"
#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "Platform/Serial/SerialPort.h"

namespace veldran::test {

// port keeps the serial line open for the source's handle. A fatal failure
// returns from here only: call it under ASSERT_NO_FATAL_FAILURE.
inline void PointSourceAtSim(const CamsimProcess& camera, bool serial, std::unique_ptr<SerialPort>& port,
                             MyCameraSource& source)
{
    source.m_type = CAMERA_TYPE_IP;
    source.m_address = "127.0.0.1:1";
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

}  // namespace veldran::test
