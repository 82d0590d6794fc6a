/*
 * Sends the update-mode command over a serial line or as a datagram, depending on the connection's
 * mode. Send resets the failure text and picks the route; SendSerial first asks m_holders whether
 * the port is taken. The log, clock, dialog and holders are kept as references, so they must
 * outlive this object.
 */
#include "Layout/Update/RebootRequest.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "Update/UpdateLog.h"
#include "Update/UpdateModeCommand.h"

namespace
{
wxString HolderList(const wxArrayString& holders)
{
    // Two names A and B give "A, B"; a single name gets no separator.
    wxString list;
    for (const wxString& name : holders)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}
} // namespace

RebootRequest::RebootRequest(wxWindow& dialog, UpdateLog& log, UpdateClock& clock, const PortHolders& holders)
    : m_dialog(dialog), m_log(log), m_clock(clock), m_holders(holders)
{
}

bool RebootRequest::Send(const Connection& connection)
{
    wxBusyCursor hourglass;
    // Cleared first, so a reason from an earlier datagram cannot be read as this call's.
    m_failure.clear();
    switch (connection.mode)
    {
    case UpdateModeCommand::MODE_RS232C:
    case UpdateModeCommand::MODE_RS422:
        return SendSerial(connection);
    case UpdateModeCommand::MODE_TFTP:
    case UpdateModeCommand::MODE_WEB:
    {
        UpdateModeCommand command(m_clock);
        if (command.SendDatagram(connection.ip, connection.commandPort))
            return true;
        m_failure = command.Failure();
        return false;
    }
    // An unknown mode sends nothing and leaves the failure text empty.
    default:
        return false;
    }
}

bool RebootRequest::SendSerial(const Connection& connection)
{
    // An unset holders function counts as nobody holding the port.
    const wxArrayString holders = m_holders ? m_holders(connection.comPort) : wxArrayString();
    if (!holders.empty())
    {
        m_log.AppendLog(wxString::Format(holders.size() == 1
                                             ? "ERR: COM%d is in use by the ticked camera %s. Untick it to update."
                                             : "ERR: COM%d is in use by the ticked cameras %s. Untick them to update.",
                                         connection.comPort, HolderList(holders)));
        return false;
    }
    UpdateModeCommand command(m_clock);
    return command.SendSerial(UpdateModeCommand::CommandOfMode(connection.mode), connection.comPort,
                              connection.baudRate, connection.portSpec, [this] {
                                  wxMessageBox("Port connection Error.", "Notice", wxOK | wxICON_EXCLAMATION,
                                               &m_dialog);
                              });
}
