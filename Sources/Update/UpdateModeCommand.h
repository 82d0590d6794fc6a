#pragma once
// Switches a camera or controller from normal operation into its update loader
// with one VISCA command: written to its serial line through the serial
// transport, or sent as one VISCA-over-IP datagram. No reply is needed: the
// device restarts. Steps and errors go to the colour log.
#include <functional>

#include <wx/string.h>

#include "Camera/ViscaCommandId.h"
#include "Update/UpdateClock.h"
#include "Update/UpdateDefaults.h"

class UpdateModeCommand
{
public:
    // The connection modes of the update dialog.
    enum Mode
    {
        MODE_RS232C = 0,
        MODE_RS422 = 1,
        MODE_TFTP = 2,
        MODE_WEB = 3,
    };

    explicit UpdateModeCommand(UpdateClock& clock = UpdateClock::System());

    // The command of the mode ("FW Update-RS232", "-RS422", "-IP"); 0 for another mode.
    static ViscaCommandId CommandOfMode(int mode);
    // The COM number of a port-list text: the digits after its leading "COM"
    // (COM12:Serial1 gives 12); 0 when the text holds no "COM", no ":" or no digit there.
    static int PortNumberOfText(const wxString& portText);

    // Opens COM comPort at baudRate, writes the command to the camera whose
    // address byte follows the ":" of address (COM3:82 gives 0x82), waits 1 s
    // for the device, then purges and closes the port. True when the command
    // was written; a reply is not needed. A port that is missing or held
    // elsewhere calls portUnavailable, then logs "ERR: The serial port is not
    // opened.". A port number or baud rate below 1 fails without a line.
    bool SendSerial(ViscaCommandId id, int comPort, int baudRate, const wxString& address,
                    const std::function<void()>& portUnavailable = {});

    // One 14-byte datagram (header with the current sequence number, packet
    // 81 01 14 08 02 FF) to host:port, logged as "[0] TX: ...". True when it
    // went out whole; nothing is read back.
    bool SendDatagram(const wxString& host, unsigned short port = DEFAULT_UPDATE_COMMAND_PORT);

    // What went wrong in the last failed send, in words for the operator
    // (the colour log keeps its own line, "Send error: %d" for a datagram
    // not sent whole); empty when no cause was logged.
    const wxString& Failure() const { return m_failure; }

private:
    // Logs message; inWords, when given, is what Failure() says instead.
    bool Fail(const wxString& message, const wxString& inWords = wxString());

    UpdateClock& m_clock;
    wxString m_failure;
};
