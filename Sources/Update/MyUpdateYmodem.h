#pragma once
// Sends a firmware file to a device's update loader over a COM port by the
// loader's YMODEM: wake-up '1', a 'C' taken only after at most one other byte,
// 'a' answering CAN, block 0, data blocks each sent once, and EOT, 100 ms, EOT
// without a closing block 0. The loader works with exactly this exchange.
// Progress and the result go to the update log, steps and errors to the colour log.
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
    // file's current position. True when every block was acknowledged and
    // both EOTs were written.
    bool SendData(FirmwareFile& file, int size, SerialPort& port);

private:
    bool Handshake(SerialPort& port);
    bool WaitForHeaderAck(SerialPort& port);
    // ACK: true; CAN, a failed read or 17 reads without ACK: false.
    bool WaitForBlockAck(SerialPort& port);
    bool SendEot(SerialPort& port);
    bool WriteByte(SerialPort& port, unsigned char byte);

    UpdateLog* m_log;
    UpdateClock& m_clock;
};
