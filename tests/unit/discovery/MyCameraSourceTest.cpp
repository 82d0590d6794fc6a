// Copies of a camera source share its serial port; nothing here closes it.
#include <gtest/gtest.h>

#include "Discovery/MyCameraSource.h"

namespace {

SerialPort* const kOpenPort = reinterpret_cast<SerialPort*>(0x1234);

TEST(MyCameraSource, ACopySharesThePortAndClearingEitherOnlyForgetsIt)
{
    MyCameraSource serial;
    serial.m_type = CAMERA_TYPE_SERIAL;
    serial.m_name = serial.m_address = serial.m_url = "COM3:81";
    serial.m_comHandle = kOpenPort;

    MyCameraSource copy(serial);
    MyCameraSource assigned;
    assigned = serial;
    EXPECT_EQ(copy.m_comHandle, kOpenPort);
    EXPECT_EQ(assigned.m_comHandle, kOpenPort);
    EXPECT_EQ(assigned.m_address, "COM3:81");

    copy.Clear();
    EXPECT_EQ(copy.m_comHandle, nullptr);
    EXPECT_TRUE(copy.IsFree());
    EXPECT_EQ(copy.m_type, CAMERA_TYPE_IP);
    EXPECT_EQ(serial.m_comHandle, kOpenPort);

    // Through a reference, so no compiler takes the self-assignment for a slip.
    const MyCameraSource& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.m_comHandle, kOpenPort);
    EXPECT_EQ(assigned.m_name, "COM3:81");
}

} // namespace
