#include "Camera/CameraControl.h"

#include <cstring>

#include <wx/time.h>
#include <wx/utils.h>

#include "Camera/CameraInfo.h"
#include "Camera/TrafficLine.h"
#include "Camera/ViscaCommandId.h"
#include "Common/CameraTypes.h"
#include "Common/Log.h"

namespace
{
constexpr long kReplyWaitMs = 1500;
constexpr long kSecondDatagramWaitMs = 1000; // the listening socket's read time-out
constexpr long kBusyPauseMs = 60;
constexpr int kSocketTimeoutSeconds = 1;
constexpr int kDrainLimit = 32; // a flood must not hold the exchange forever
constexpr int kMinimumReplyLength = 11; // header, address, type, FF
constexpr wxSocketEventFlags kListenEvents =
    wxSOCKET_INPUT_FLAG | wxSOCKET_CONNECTION_FLAG | wxSOCKET_LOST_FLAG;

// Recalls and the pan-tilt stop go out on a serial line even while another
// command waits for its reply.
bool IsExemptOnSerial(int id)
{
    return id == VISCA_PRESET_RCL || id == VISCA_SWING_RCL || id == VISCA_PATTN_RCL ||
           id == VISCA_GROUP_RCL || id == VISCA_PT_STOP;
}

// The reply type is payload byte 1, datagram byte 9, taken as a signed byte.
bool IsErrorReply(const unsigned char* datagram, int count)
{
    if (count < kMinimumReplyLength)
        return false;
    const signed char type = static_cast<signed char>(datagram[9]);
    return type >= 0x60; // a signed byte ends at 0x7F
}

bool IsCompletion(const unsigned char* datagram, int count)
{
    if (count < kMinimumReplyLength)
        return false;
    const signed char type = static_cast<signed char>(datagram[9]);
    return type >= 0x51 && type <= 0x5F;
}

// The id stays in the guard for exactly the life of one exchange.
class GuardEntry
{
public:
    GuardEntry(std::deque<int>& queue, int id)
        : m_queue(queue)
    {
        m_queue.push_back(id);
    }
    ~GuardEntry() { m_queue.pop_back(); }

private:
    std::deque<int>& m_queue;
};

// Keeps late-datagram events away from the reply of an exchange.
class QuietSocket
{
public:
    explicit QuietSocket(wxSocketBase& socket)
        : m_socket(socket)
    {
        m_socket.Notify(false);
    }
    ~QuietSocket() { m_socket.Notify(true); }

private:
    wxSocketBase& m_socket;
};
} // namespace

struct CameraControl::Parameters
{
    signed char p1;
    unsigned char p[17]; // P2 to P18
};

class CameraControl::ActiveSend
{
public:
    explicit ActiveSend(CameraControl& control)
        : m_control(control)
    {
        ++m_control.m_activeSends;
    }
    ~ActiveSend() { --m_control.m_activeSends; }

private:
    CameraControl& m_control;
};

CameraControl::CameraControl(unsigned short listenPort, unsigned short cameraPort)
    : m_cameraPort(cameraPort)
{
    wxIPV4address local;
    local.AnyAddress();
    local.Service(listenPort);
    m_pSocket = std::make_unique<wxDatagramSocket>(local, wxSOCKET_NONE);
    if (!m_pSocket->IsOk())
    {
        PostLogMessage("Could not listen at the specified port !");
        PostLogMessage("ERROR: couldn't get the address we bound to.");
    }
    else
    {
        wxIPV4address bound;
        if (m_pSocket->GetLocal(bound))
            m_listeningPort = bound.Service();
        else
            PostLogMessage("ERROR: couldn't get the address we bound to.");
    }
    m_pSocket->SetTimeout(kSocketTimeoutSeconds);
    m_pSocket->SetEventHandler(*this, ID_VISCA_SOCKET);
    m_pSocket->SetNotify(kListenEvents);
    m_pSocket->Notify(true);
    Bind(wxEVT_SOCKET, &CameraControl::OnSocketEvent, this, ID_VISCA_SOCKET);
}

CameraControl::~CameraControl()
{
    m_pSocket->Notify(false);
    m_pSocket->Close();
}

void CameraControl::NotifyLateDatagrams(bool on)
{
    m_pSocket->Notify(on);
}

int CameraControl::SendCommand(MyVISCA* transport, int id, wxString address, int,
                               signed char p1, unsigned char p2, unsigned char p3,
                               unsigned char p4, unsigned char p5, unsigned char p6,
                               unsigned char, unsigned char, unsigned char p9,
                               unsigned char p10, unsigned char p11, unsigned char p12,
                               unsigned char p13, unsigned char p14, unsigned char p15,
                               unsigned char p16, unsigned char p17, unsigned char p18)
{
    if (transport == nullptr)
        return -2;
    ActiveSend active(*this);
    // P7 and P8 never reach a packet.
    const Parameters p{p1, {p2, p3, p4, p5, p6, 0, 0, p9, p10, p11, p12, p13, p14, p15, p16, p17, p18}};
    if (transport->m_type == CAMERA_TYPE_IP)
        return ExchangeOverIp(*transport, id, address, p);
    return SendOverSerial(*transport, id, address, p);
}

int CameraControl::ExchangeOverIp(MyVISCA& transport, int id, const wxString& address,
                                  const Parameters& p)
{
    if (!m_commandQueue.empty())
    {
        wxMilliSleep(kBusyPauseMs);
        return -1;
    }
    GuardEntry inFlight(m_commandQueue, id);

    int length = 0;
    unsigned char* packet =
        transport.MakeCommand(id, &length, p.p1, p.p[0], p.p[1], p.p[2], p.p[3], p.p[4], p.p[5],
                              p.p[6], p.p[7], p.p[8], p.p[9], p.p[10], p.p[11], p.p[12], p.p[13],
                              p.p[14], p.p[15], p.p[16]);
    if (packet == nullptr)
        return -1;
    const wxString host = address.BeforeFirst(':');
    packet[0] = 0x81;
    std::memcpy(transport.m_buffer + MyVISCA::HEADER_SIZE, packet, length);
    const int datagramLength = length + MyVISCA::HEADER_SIZE;

    wxIPV4address local;
    local.AnyAddress();
    local.Service(0);
    wxDatagramSocket sender(local, wxSOCKET_NOWAIT);
    if (!sender.IsOk())
    {
        PostLogMessage("Failed to create UDP socket.");
        return -1;
    }
    wxIPV4address camera;
    if (host.empty() || !camera.Hostname(host))
    {
        PostLogMessage(wxString::Format("Invalid address: %s", host));
        return -2;
    }
    camera.Service(m_cameraPort);

    QuietSocket quiet(*m_pSocket);
    DrainLateDatagrams();
    sender.SendTo(camera, transport.m_buffer, datagramLength);
    if (static_cast<int>(sender.LastCount()) != datagramLength)
    {
        PostLogMessage(wxString::Format("Send error: %d", static_cast<int>(sender.LastError())));
        return -1;
    }
    PostLogMessage(FormatTrafficLine("[0] TX: ", transport.m_buffer, datagramLength));
    if (!m_pSocket->IsOk())
    {
        PostLogMessage("Socket is not okay to receive.");
        return -1;
    }

    unsigned char* reply = transport.m_buffer;
    int count = ReceiveFromCamera(reply, camera, kReplyWaitMs);
    if (count < 0)
        return -1;
    for (int datagram = 1;; ++datagram)
    {
        if (count == 0)
        {
            PostLogMessage("ERROR: failed to receive data.");
            return -1;
        }
        PostLogMessage(FormatTrafficLine("[1] RX: ", reply, count));
        if (IsErrorReply(reply, count))
        {
            PostLogMessage("Error");
            return -1;
        }
        // A completion first means the camera skipped the acknowledge: the
        // next datagram decides.
        if (datagram > 1 || !IsCompletion(reply, count))
            break;
        count = ReceiveFromCamera(reply, camera, kSecondDatagramWaitMs);
        if (count < 0)
            count = 0;
    }

    // A datagram shorter than its header says would leave stale bytes in the
    // buffer for the caller to decode.
    const int payloadLength = reply[2] * 256 + reply[3];
    if (count < MyVISCA::HEADER_SIZE || reply[0] != 0x01 || reply[1] != 0x11 ||
        payloadLength + MyVISCA::HEADER_SIZE > count)
        return 0;
    const long sequence = (long(reply[4]) << 24) | (long(reply[5]) << 16) |
                          (long(reply[6]) << 8) | long(reply[7]);
    if (sequence == g_viscaSequence)
        g_viscaSequence = (g_viscaSequence + 1) % 256;
    else
        PostLogMessage(wxString::Format("sequence no. mismatch. %ld, %d", sequence, g_viscaSequence));
    return payloadLength + MyVISCA::HEADER_SIZE;
}

int CameraControl::SendOverSerial(MyVISCA& transport, int id, const wxString& address,
                                  const Parameters& p)
{
    const bool exempt = IsExemptOnSerial(id);
    if (!exempt && !m_commandQueue.empty())
        return -1;
    std::unique_ptr<GuardEntry> inFlight;
    if (!exempt)
        inFlight = std::make_unique<GuardEntry>(m_commandQueue, id);
    return transport.Send(id, address, VISCA_UDP_PORT, p.p1, p.p[0], p.p[1], p.p[2], p.p[3],
                          p.p[4], p.p[5], p.p[6], p.p[7], p.p[8], p.p[9], p.p[10], p.p[11],
                          p.p[12], p.p[13], p.p[14], p.p[15], p.p[16]);
}

int CameraControl::ReceiveFromCamera(unsigned char* buffer, const wxIPV4address& camera,
                                     long timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    for (;;)
    {
        const long left = (deadline - wxGetLocalTimeMillis()).ToLong();
        if (left <= 0 || !m_pSocket->WaitForRead(0, left))
            return -1;
        wxIPV4address from;
        m_pSocket->RecvFrom(from, m_scratch, sizeof m_scratch);
        const int count = static_cast<int>(m_pSocket->LastCount());
        if (count == 0)
            return 0;
        if (from.IPAddress() == camera.IPAddress())
        {
            std::memcpy(buffer, m_scratch, count);
            return count;
        }
        PostLogMessage(FormatTrafficLine(wxString::Format("Dropped a datagram from %s: ", from.IPAddress()),
                                   m_scratch, count));
    }
}

int CameraControl::ReadWithoutWaiting(wxIPV4address& from)
{
    const wxSocketFlags flags = m_pSocket->GetFlags();
    m_pSocket->SetFlags(wxSOCKET_NOWAIT);
    m_pSocket->RecvFrom(from, m_scratch, sizeof m_scratch);
    m_pSocket->SetFlags(flags);
    return static_cast<int>(m_pSocket->LastCount());
}

void CameraControl::DrainLateDatagrams()
{
    if (!m_pSocket->IsOk())
        return;
    for (int i = 0; i < kDrainLimit; ++i)
    {
        wxIPV4address from;
        const int count = ReadWithoutWaiting(from);
        if (count == 0)
            return;
        PostLogMessage(FormatTrafficLine("[2] RX: ", m_scratch, count));
    }
}

void CameraControl::OnSocketEvent(wxSocketEvent& event)
{
    if (event.GetSocketEvent() != wxSOCKET_INPUT)
    {
        PostLogMessage("OnSocketEvent: Unexpected event!");
        return;
    }
    // An exchange in flight reads the socket itself; what it leaves is
    // drained by the next one.
    if (IsBusy())
        return;
    m_pSocket->Notify(false);
    if (!m_pSocket->IsOk())
        return;
    m_pSocket->SetTimeout(kSocketTimeoutSeconds);
    wxIPV4address from;
    const int count = ReadWithoutWaiting(from);
    if (count > 0)
    {
        PostLogMessage(FormatTrafficLine("[2] RX: ", m_scratch, count));
        return;
    }
    PostLogMessage("ERROR: failed to receive data.");
    if (m_pCurrent != nullptr)
        m_pSocket->Notify(true);
}
