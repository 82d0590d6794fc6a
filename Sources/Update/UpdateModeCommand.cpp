/*
 * Puts a device into its update loader with one command, over a serial line or as a UDP datagram.
 * CommandOfMode and PortNumberOfText turn a connection mode and a port-list text into arguments
 * for SendSerial, while SendDatagram always builds the IP command itself. Errors met on the way go
 * through Fail, which logs a line and keeps the operator's wording in m_failure for Failure().
 */
#include "Update/UpdateModeCommand.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <wx/log.h>
#include <wx/socket.h>

#include "Camera/MyVISCASerialPort.h"
#include "Camera/MyVISCAoverIP.h"
#include "Camera/TrafficLine.h"
#include "Common/Log.h"
#include "Platform/Serial/SerialPort.h"
#include "Platform/SerialPorts/PortEntry.h"
#include "Update/PrintableBytes.h"

namespace {
// The device takes this long to leave normal operation once the command is in.
constexpr int kRestartWaitMs = 1000;
// SendDatagram writes this over the packet's first byte, whatever address MakeCommand put there.
constexpr unsigned char kNetworkAddress = 0x81;

// What the toolkit's socket error means, for the operator; the system's own
// words where it left them.
wxString SendFailureInWords(wxSocketError error, int systemError)
{
    // A system error names the cause more closely than the toolkit's code, so it goes first.
    if (systemError != 0)
        return wxSysErrorMsgStr(static_cast<unsigned long>(systemError));
    switch (error)
    {
    case wxSOCKET_INVADDR:
    case wxSOCKET_NOHOST:
        return "the address is not valid";
    case wxSOCKET_INVPORT:
        return "the port is not valid";
    case wxSOCKET_WOULDBLOCK:
        return "the network would not take it now";
    case wxSOCKET_TIMEDOUT:
        return "the send timed out";
    case wxSOCKET_MEMERR:
        return "the program ran out of memory";
    default:
        return "the network did not take it";
    }
}
}

UpdateModeCommand::UpdateModeCommand(UpdateClock& clock) : m_clock(clock)
{
}

ViscaCommandId UpdateModeCommand::CommandOfMode(int mode)
{
    switch (mode)
    {
    case MODE_RS232C:
        return VISCA_FW_UPDATE_RS232;
    case MODE_RS422:
        return VISCA_FW_UPDATE_RS422;
    case MODE_TFTP:
    case MODE_WEB:
        return VISCA_FW_UPDATE_IP;
    default:
        return 0;
    }
}

int UpdateModeCommand::PortNumberOfText(const wxString& portText)
{
    if (!portText.Contains("COM"))
        return 0;
    const int number = PortNumberOfEntry(portText);
    // A negative number becomes 0, which SendSerial refuses as below 1.
    return number < 0 ? 0 : number;
}

bool UpdateModeCommand::SendSerial(ViscaCommandId id, int comPort, int baudRate, const wxString& address,
                                   const std::function<void()>& portUnavailable)
{
    if (comPort < 1 || baudRate < 1)
        return false;
    std::unique_ptr<SerialPort> port = SerialPort::Open(comPort);
    // Called only when opening fails; a port that opens but refuses the baud rate gives the same
    // log line without this call.
    if (!port && portUnavailable)
        portUnavailable();
    if (!port || !port->SetLine(baudRate))
        return Fail("ERR: The serial port is not opened.");
    port->Purge();

    bool sent;
    {
        // The block ends the transport before the wait and the purge, while the port it points to
        // still exists.
        MyVISCASerialPort transport(port.get());
        // Only a negative result is a failure; 0 counts as sent.
        sent = transport.Send(id, address, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) >= 0;
    }
    if (sent)
        m_clock.Sleep(kRestartWaitMs);
    port->Purge();
    return sent;
}

bool UpdateModeCommand::Fail(const wxString& message, const wxString& inWords)
{
    PostLogMessage(message);
    m_failure = inWords.empty() ? message : inWords;
    // The constant false lets a caller log and leave in one statement.
    return false;
}

bool UpdateModeCommand::SendDatagram(const wxString& host, unsigned short port)
{
    MyVISCAoverIP framing;
    int length = 0;
    const unsigned char* packet = framing.MakeCommand(VISCA_FW_UPDATE_IP, &length);
    // Checked before the copy below: 8 header bytes and the 6-byte packet make 14, which must fit
    // the buffer.
    if (!packet || length <= 0 || MyVISCA::HEADER_SIZE + length > MyVISCA::BUFFER_SIZE)
        return Fail("ERR: command not defined.");
    // The datagram is put together inside framing's own buffer, so framing must live until SendTo
    // has returned.
    unsigned char* datagram = framing.m_buffer;
    std::memcpy(datagram + MyVISCA::HEADER_SIZE, packet, static_cast<size_t>(length));
    // Has to follow the copy, which would otherwise overwrite it.
    datagram[MyVISCA::HEADER_SIZE] = kNetworkAddress;
    const int size = MyVISCA::HEADER_SIZE + length;

    wxIPV4address local;
    local.AnyAddress();
    // Port 0 lets the system choose a free local port.
    local.Service(0);
    wxDatagramSocket socket(local, wxSOCKET_NOWAIT);
    if (!socket.IsOk())
        return Fail("Failed to create UDP socket.");
    wxIPV4address remote;
    // An empty name is no address (the toolkit would assert on it).
    if (host.empty() || !remote.Hostname(host) || !remote.Service(port))
    {
        // Escaped as UTF-8 bytes, so a line break in the typed host cannot start a new log line.
        const std::string typed = host.utf8_string();
        return Fail("Invalid address: " + PrintableBytes(reinterpret_cast<const unsigned char*>(typed.data()),
                                                         typed.size()));
    }
    // A successful call need not reset errno, so an older value could pass for the cause of this
    // failure. It is copied right after SendTo, before another call can change it.
    errno = 0;
    socket.SendTo(remote, datagram, static_cast<wxUint32>(size));
    const int systemError = errno;
    // A short count without an error fails too: 13 of 14 bytes gives false.
    const bool whole = !socket.Error() && socket.LastCount() == static_cast<wxUint32>(size);
    if (whole)
        PostLogMessage(FormatTrafficLine("[0] TX: ", datagram, size));
    else
        Fail(wxString::Format("Send error: %d", static_cast<int>(socket.LastError())),
             wxString::Format("The update command could not be sent to %s: %s.", remote.IPAddress(),
                              SendFailureInWords(socket.LastError(), systemError)));
    socket.Close();
    return whole;
}
