#pragma once
// The COM lines open in this run, each shared by the cameras on it: up to 15
// cameras answer on one line, and the line is held exclusively against other
// programs, so the program opens it once and hands it to every camera on it.
// The first user opens it, the last one purges and closes it. One thread.
#include "Platform/Serial/SerialPort.h"

class SharedSerialLines
{
public:
    enum class Failure
    {
        kNone,
        kUnavailable, // missing, not a terminal, or held by another program
        kOtherRate,   // open here already at another baud rate
        kSetup,       // the device refused the line settings
    };

    // The line for one more user. The first user opens it and sets it to
    // baudRate (both queues purged); later users share it at the same rate.
    // A line that failed (SerialPort::Failed, or a hang-up seen now) is closed
    // and opened again first, in place. Null, with the reason in *why when
    // given, otherwise; a failed line that does not open again stays failed.
    static SerialPort* Acquire(int comNumber, int baudRate, Failure* why = nullptr);
    // One more user of a line handed out already (a camera's reader beside
    // its source); false, and nothing to release, for a line this table did
    // not hand out.
    static bool Hold(SerialPort* line);
    // One user fewer; the last purges the line and closes it. A line this
    // table did not hand out is left alone.
    static void Release(SerialPort* line);

    // Users of the line of comNumber (0: closed); the rate it runs at.
    static int Users(int comNumber);
    static int BaudRate(int comNumber);
};
