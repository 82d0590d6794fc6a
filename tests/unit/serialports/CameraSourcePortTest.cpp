// Opening and closing a camera source's COM port, against pseudo-terminals.
#include <gtest/gtest.h>

#include <termios.h>

#include "Discovery/MyCameraSource.h"
#include "Platform/Serial/SerialPort.h"
#include "PtyPair.h"

namespace {

MyCameraSource SerialSource(int comPort, int baudRate)
{
    MyCameraSource source;
    source.m_type = CAMERA_TYPE_SERIAL;
    source.m_comPort = comPort;
    source.m_baudRate = baudRate;
    source.m_address = source.m_name = source.m_url = "COM4:81";
    return source;
}

TEST(CameraSourcePort, OpensTheLineAt8N1AndTheSourceRate)
{
    PtyPair pty(4);
    MyCameraSource source = SerialSource(4, 115200);
    bool unavailable = true;
    ASSERT_TRUE(source.OpenSerialPort(&unavailable));
    EXPECT_FALSE(unavailable);
    ASSERT_NE(source.m_comHandle, nullptr);
    termios tio;
    ASSERT_EQ(tcgetattr(pty.SlaveFd(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
    source.CloseSerialPort();
    EXPECT_EQ(source.m_comHandle, nullptr);
}

TEST(CameraSourcePort, SourceWithoutPortOrRateOpensNothing)
{
    PtyPair pty(4);
    for (const auto& [port, baud] : {std::pair{0, 9600}, std::pair{-1, 9600}, std::pair{4, 0}})
    {
        MyCameraSource source = SerialSource(port, baud);
        bool unavailable = true;
        EXPECT_FALSE(source.OpenSerialPort(&unavailable)) << port << " " << baud;
        EXPECT_FALSE(unavailable);
        EXPECT_EQ(source.m_comHandle, nullptr);
    }
}

TEST(CameraSourcePort, SecondOpenOfTheSameSourceLeavesTheHandle)
{
    PtyPair pty(4);
    MyCameraSource source = SerialSource(4, 9600);
    ASSERT_TRUE(source.OpenSerialPort());
    SerialPort* held = source.m_comHandle;
    bool unavailable = true;
    EXPECT_FALSE(source.OpenSerialPort(&unavailable));
    EXPECT_FALSE(unavailable);
    EXPECT_EQ(source.m_comHandle, held);
    source.CloseSerialPort();
}

TEST(CameraSourcePort, PortHeldByAnotherSourceIsUnavailableUntilClosed)
{
    PtyPair pty(4);
    MyCameraSource first = SerialSource(4, 9600);
    MyCameraSource second = SerialSource(4, 9600);
    ASSERT_TRUE(first.OpenSerialPort());
    bool unavailable = false;
    EXPECT_FALSE(second.OpenSerialPort(&unavailable));
    EXPECT_TRUE(unavailable);
    EXPECT_EQ(second.m_comHandle, nullptr);
    first.CloseSerialPort();
    EXPECT_TRUE(second.OpenSerialPort());
    second.CloseSerialPort();
}

TEST(CameraSourcePort, MissingPortIsUnavailable)
{
    MyCameraSource source = SerialSource(42, 9600);
    bool unavailable = false;
    EXPECT_FALSE(source.OpenSerialPort(&unavailable));
    EXPECT_TRUE(unavailable);
}

TEST(CameraSourcePort, RateTheLineCannotTakeClosesThePortAgain)
{
    PtyPair pty(4);
    MyCameraSource odd = SerialSource(4, 4800);
    bool unavailable = true;
    EXPECT_FALSE(odd.OpenSerialPort(&unavailable));
    EXPECT_FALSE(unavailable);
    EXPECT_EQ(odd.m_comHandle, nullptr);
    MyCameraSource next = SerialSource(4, 9600);
    EXPECT_TRUE(next.OpenSerialPort());
    next.CloseSerialPort();
}

} // namespace
