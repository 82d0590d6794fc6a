/*
 * Receives camera replies on one UDP socket and hands them out in two ways: an exchange calls
 * Receive or ReadQueued itself, while input outside an exchange raises a socket event that runs
 * the owner's handler. m_notifying holds whether events flow and outlasts a change of socket. The
 * constructor sets the socket pointer even when binding fails, and Listen replaces it only with a
 * bound socket, so the methods use it without a null test.
 */
#include "Camera/ViscaListener.h"

#include "Common/Log.h"

namespace
{
constexpr int kSocketTimeoutSeconds = 1;
constexpr wxSocketEventFlags kListenEvents =
    wxSOCKET_INPUT_FLAG | wxSOCKET_CONNECTION_FLAG | wxSOCKET_LOST_FLAG;
} // namespace

ViscaListener::Quiet::Quiet(ViscaListener& listener)
    : m_listener(listener)
{
    m_listener.Notify(false);
}

ViscaListener::Quiet::~Quiet()
{
    // Turns events on whatever they were before, so two Quiet objects must not overlap: the first
    // to end would wake the handler during the other's exchange.
    m_listener.Notify(true);
}

ViscaListener::ViscaListener(unsigned short port)
    : m_requestedPort(port)
{
    std::unique_ptr<wxDatagramSocket> socket = Bound();
    // The operator can act on this one: the replies of every network camera are lost.
    if (!socket->IsOk())
    {
        PostLogMessage("Could not listen at the specified port !");
        PostLogMessage(InUseNotice(port));
    }
    Take(std::move(socket));
    Bind(wxEVT_SOCKET, &ViscaListener::OnSocketEvent, this, ID_VISCA_SOCKET);
}

std::unique_ptr<wxDatagramSocket> ViscaListener::Bound()
{
    wxIPV4address local;
    local.AnyAddress();
    local.Service(m_requestedPort);
    return std::make_unique<wxDatagramSocket>(local, wxSOCKET_NONE);
}

void ViscaListener::Take(std::unique_ptr<wxDatagramSocket> socket)
{
    m_pSocket = std::move(socket);
    if (m_pSocket->IsOk())
    {
        wxIPV4address bound;
        if (m_pSocket->GetLocal(bound))
            m_port = bound.Service();
        else
            PostLogMessage("ERROR: couldn't get the address we bound to.");
    }
    m_pSocket->SetTimeout(kSocketTimeoutSeconds);
    m_pSocket->SetEventHandler(*this, ID_VISCA_SOCKET);
    m_pSocket->SetNotify(kListenEvents);
    // A new socket takes over the current state, so one bound while a Quiet lives stays silent.
    m_pSocket->Notify(m_notifying);
}

bool ViscaListener::Listen()
{
    if (IsOk())
        return true;
    // Bound into a local first: if the port is still taken, the old socket object stays in place.
    std::unique_ptr<wxDatagramSocket> socket = Bound();
    if (!socket->IsOk())
        return false;
    m_pSocket->Notify(false);
    Take(std::move(socket));
    PostLogMessage(wxString::Format("UDP port %u is free again: network cameras can answer now.",
                                    static_cast<unsigned>(m_requestedPort)));
    return true;
}

void ViscaListener::Notify(bool on)
{
    m_notifying = on;
    m_pSocket->Notify(on);
}

wxString ViscaListener::InUseNotice(unsigned short port)
{
    return wxString::Format("UDP port %u is in use by another program: network cameras cannot answer.",
                            static_cast<unsigned>(port));
}

wxString ViscaListener::CannotAnswerNotice(const wxString& camera, unsigned short port)
{
    return wxString::Format("The camera %s cannot answer: UDP port %u is in use by another program.", camera,
                            static_cast<unsigned>(port));
}

ViscaListener::~ViscaListener()
{
    // Silenced before closing, so that no event is raised for a listener being destroyed.
    m_pSocket->Notify(false);
    m_pSocket->Close();
}

int ViscaListener::Receive(wxIPV4address& from, unsigned char* buffer, int size, long timeoutMs)
{
    if (m_pSocket->WaitForRead(0, timeoutMs))
    {
        m_pSocket->RecvFrom(from, buffer, size);
        return static_cast<int>(m_pSocket->LastCount());
    }
    // A last look without waiting, for a datagram that came just as the time ran out. Here a count
    // of 0 means none came and becomes -1.
    const int count = ReadQueued(from, buffer, size);
    return count > 0 ? count : -1;
}

int ViscaListener::ReadQueued(wxIPV4address& from, unsigned char* buffer, int size)
{
    if (!m_pSocket->IsOk())
        return 0;
    const wxSocketFlags flags = m_pSocket->GetFlags();
    // Without this flag the read could block until the socket's timeout; the caller's flags are
    // put back afterwards.
    m_pSocket->SetFlags(wxSOCKET_NOWAIT);
    m_pSocket->RecvFrom(from, buffer, size);
    m_pSocket->SetFlags(flags);
    return static_cast<int>(m_pSocket->LastCount());
}

void ViscaListener::RestoreTimeout()
{
    m_pSocket->SetTimeout(kSocketTimeoutSeconds);
}

void ViscaListener::OnSocketEvent(wxSocketEvent& event)
{
    if (event.GetSocketEvent() != wxSOCKET_INPUT)
    {
        PostLogMessage("OnSocketEvent: Unexpected event!");
        return;
    }
    if (m_lateHandler)
        m_lateHandler();
}
