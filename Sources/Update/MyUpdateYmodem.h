#pragma once
// Sends a firmware file to a device's update loader over a COM port by the
// loader's YMODEM: wake-up '1', a 'C' taken only after at most one other byte,
// 'a' answering CAN, block 0, data blocks each sent once, and EOT without a
// closing block 0. An ACK that comes after the EOT ends the file; otherwise a
// second EOT follows at least 100 ms later, once the first is answered, and a
// NAK or CAN to it fails the transfer.
// Progress, failures and the result go to the update log, steps and failures
// to the colour log.
#include <wx/string.h>

#include "Update/UpdateClock.h"

class FirmwareFile;
class SerialPort;
class UpdateLog;

class MyUpdateYmodem
{
public:
    // The line rate of the loader, whatever the device ran at before.
    static constexpr int kBaudRate = 115200;
    // Block 0 and the block loop carry the size as a signed 32-bit count.
    static constexpr long long kMaxFileSize = 0x7FFFFFFF;
    // Bytes kept from the device while waiting for its 'C'.
    static constexpr int kHandshakeBuffer = 2048;

    explicit MyUpdateYmodem(UpdateLog* log, UpdateClock& clock = UpdateClock::System());
    virtual ~MyUpdateYmodem() = default;

    // Opens the COM port at 115200 8N1, sends the file and closes both on
    // every path. portText names the port for the operator only.
    void Send(const wxString& path, int comPort, wxString portText);
    // The data blocks and the end of transmission on an open port, from the
    // file's current position. True when every block was acknowledged, the
    // end was written and the receiver neither refused nor cancelled it.
    bool SendData(FirmwareFile& file, int size, SerialPort& port);

private:
    enum class EndAnswer
    {
        None,      // nothing came in time
        Taken,     // ACK, or 'C' for a next file
        Refused,   // NAK
        Cancelled, // CAN
    };

    bool Handshake(SerialPort& port);
    bool WaitForHeaderAck(SerialPort& port);
    // ACK: true; CAN, a failed read or 17 reads without ACK: false.
    bool WaitForBlockAck(SerialPort& port);
    // EOT and the wait for its answer; unless it was taken, the pause, EOT
    // and the wait again. Only what comes after the first EOT answers it.
    bool SendEot(SerialPort& port);
    // Reads and drops what the receiver wrote before now.
    void DropWaitingInput(SerialPort& port);
    // Bytes other than an answer are skipped until the deadline.
    EndAnswer ReadEndAnswer(SerialPort& port, UpdateClock::Clock::time_point deadline);
    bool WriteByte(SerialPort& port, unsigned char byte);

    UpdateLog* m_log;
    UpdateClock& m_clock;
};
