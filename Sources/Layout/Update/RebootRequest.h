#pragma once
// The update-mode command of one Update run, sent over the connection the
// update dialog shows. A COM port that a ticked camera holds open is refused
// with a line in the dialog's log: another open of it would fail without
// saying why. A port that does not open is told in a message box over the
// dialog.
#include <functional>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "Update/UpdateClock.h"

class UpdateLog;
class wxWindow;

class RebootRequest
{
public:
    // The cameras whose serial line is open on a COM port (their NAMEs).
    using PortHolders = std::function<wxArrayString(int comPort)>;

    // The connection of the run: the serial fields for RS232C and RS422,
    // the IP field and the command port for TFTP and Web.
    struct Connection
    {
        int mode;
        int comPort;
        int baudRate;
        wxString portSpec; // serial address of the command (COM3:82)
        wxString ip;
        unsigned short commandPort;
    };

    RebootRequest(wxWindow& dialog, UpdateLog& log, UpdateClock& clock, const PortHolders& holders);

    // True when the command went out.
    bool Send(const Connection& connection);
    // Why the datagram failed, as its sender logged it; empty after any other outcome.
    const wxString& Failure() const { return m_failure; }

private:
    bool SendSerial(const Connection& connection);

    wxWindow& m_dialog;
    UpdateLog& m_log;
    UpdateClock& m_clock;
    const PortHolders& m_holders;
    wxString m_failure;
};
