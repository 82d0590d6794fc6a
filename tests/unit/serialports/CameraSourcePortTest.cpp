// Opening and closing a camera source's COM port, against pseudo-terminals.
#include <gtest/gtest.h>

#include <termios.h>

#include "Discovery/MyCameraSource.h"
#include "Platform/Serial/SerialPort.h"
#include "support/serial/PtyPair.h"
#include "support/RecordingLog.h"

namespace {

// These tests open camera sources on a COM port and compare the return value with the unavailable
// flag and, in most cases, the handle. The flag is true when the port is held elsewhere or
// missing, and false when the source's own state, its settings or the rate of a shared line is the
// reason for refusal. Sources on one port share a single SerialPort, so a successful open is
// paired with CloseSerialPort, and the device is let go with the last one.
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
    // Starts opposite to the expected result, so an open that never writes the flag fails the
    // test.
    bool unavailable = true;
    ASSERT_TRUE(source.OpenSerialPort(&unavailable));
    EXPECT_FALSE(unavailable);
    ASSERT_NE(source.m_comHandle, nullptr);
    termios tio;
    ASSERT_EQ(tcgetattr(pty.SlaveFd(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
    // The mask equals CS8 alone only if PARENB and CSTOPB are both clear: eight data bits, no
    // parity, one stop bit.
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
    source.CloseSerialPort();
    EXPECT_EQ(source.m_comHandle, nullptr);
}

TEST(CameraSourcePort, SourceWithoutPortOrRateOpensNothing)
{
    PtyPair pty(4);
    // The last case has a valid port, so its zero rate alone must cause the refusal.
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

TEST(CameraSourcePort, CamerasOnOnePortShareTheLineUntilTheLastCloses)
{
    PtyPair pty(4);
    MyCameraSource first = SerialSource(4, 9600);
    MyCameraSource second = SerialSource(4, 9600);
    second.m_address = "COM4:82";
    ASSERT_TRUE(first.OpenSerialPort());
    bool unavailable = true;
    ASSERT_TRUE(second.OpenSerialPort(&unavailable));
    EXPECT_FALSE(unavailable);
    EXPECT_EQ(second.m_comHandle, first.m_comHandle);
    // SerialPort::Open does not go through the sharing, so null here shows that the device itself
    // is held.
    EXPECT_EQ(SerialPort::Open(4), nullptr) << "still held against everyone else";
    first.CloseSerialPort();
    EXPECT_EQ(first.m_comHandle, nullptr);
    EXPECT_EQ(SerialPort::Open(4), nullptr) << "the second camera still uses it";
    second.CloseSerialPort();
    // The returned pointer is a temporary: it closes the port again at the end of this statement.
    EXPECT_NE(SerialPort::Open(4), nullptr) << "closed after the last camera";
}

TEST(CameraSourcePort, PortHeldElsewhereOrOpenAtAnotherRateIsRefused)
{
    PtyPair pty(4);
    {
        // Owned by this block, so COM4 is free again before the slow source opens it.
        std::unique_ptr<SerialPort> elsewhere = SerialPort::Open(4);
        ASSERT_NE(elsewhere, nullptr);
        MyCameraSource source = SerialSource(4, 9600);
        bool unavailable = false;
        EXPECT_FALSE(source.OpenSerialPort(&unavailable));
        EXPECT_TRUE(unavailable);
    }
    RecordingLog log;
    MyCameraSource slow = SerialSource(4, 9600);
    MyCameraSource fast = SerialSource(4, 115200);
    ASSERT_TRUE(slow.OpenSerialPort());
    bool unavailable = true;
    EXPECT_FALSE(fast.OpenSerialPort(&unavailable));
    EXPECT_FALSE(unavailable);
    EXPECT_EQ(fast.m_comHandle, nullptr);
    EXPECT_TRUE(log.Contains("COM4 is in use at 9600 baud."));
    slow.CloseSerialPort();
    // With the 9600 user gone, nobody holds the line to its old rate and 115200 is accepted.
    EXPECT_TRUE(fast.OpenSerialPort());
    fast.CloseSerialPort();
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
    // Opening at 9600 succeeds only if the refused 4800 attempt left no hold on the device.
    MyCameraSource next = SerialSource(4, 9600);
    EXPECT_TRUE(next.OpenSerialPort());
    next.CloseSerialPort();
}

} // namespace
