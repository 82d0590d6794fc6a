#include "Camera/CameraControl.h"

#include <algorithm>
#include <cstring>

#include <wx/time.h>
#include <wx/utils.h>

#include "Camera/CameraPage.h"
#include "Camera/CameraPanelView.h"
#include "Camera/MyVISCASerialPort.h"
#include "Camera/TrafficLine.h"
#include "Camera/ViscaCommandId.h"
#include "Camera/ViscaReplyForm.h"
#include "Common/CameraTypes.h"
#include "Common/Log.h"
#include "Discovery/MyCameraSource.h"
#include "Platform/Serial/SerialPort.h"

namespace
{
constexpr long kReplyWaitMs = 1500;
constexpr long kSecondDatagramWaitMs = 1000; // the listening socket's read time-out
constexpr long kBusyPauseMs = 60;
constexpr int kSocketTimeoutSeconds = 1;
constexpr int kDrainLimit = 32; // a flood must not hold the exchange forever
constexpr int kReplyTypeByte = 9; // after the header and the address byte
constexpr long kVersionPauseMs = 50;
// How often an awaited version reply is looked for, and a busy sender asked again.
constexpr long kAwaitPollMs = 10;
constexpr wxSocketEventFlags kListenEvents =
    wxSOCKET_INPUT_FLAG | wxSOCKET_CONNECTION_FLAG | wxSOCKET_LOST_FLAG;

// Header bytes 4 to 7, big-endian; the datagram holds at least a header.
unsigned long SequenceOf(const unsigned char* datagram)
{
    return (static_cast<unsigned long>(datagram[4]) << 24) | (static_cast<unsigned long>(datagram[5]) << 16) |
           (static_cast<unsigned long>(datagram[6]) << 8) | static_cast<unsigned long>(datagram[7]);
}

// Recalls and the pan-tilt stop go out on a serial line even while another
// command waits for its reply.
bool IsExemptOnSerial(int id)
{
    return id == VISCA_PRESET_RCL || id == VISCA_SWING_RCL || id == VISCA_PATTN_RCL ||
           id == VISCA_GROUP_RCL || id == VISCA_PT_STOP;
}

// The reply type is payload byte 1, datagram byte 9, taken as a signed byte;
// it counts whatever the datagram's length, so a short error is no success.
bool IsErrorReply(const unsigned char* datagram, int count)
{
    if (count <= kReplyTypeByte)
        return false;
    const signed char type = static_cast<signed char>(datagram[kReplyTypeByte]);
    return type >= 0x60; // a signed byte ends at 0x7F
}

// Only a whole message (its FF too) announces that a second datagram follows.
bool IsCompletion(const unsigned char* datagram, int count)
{
    if (count <= kReplyTypeByte + 1)
        return false;
    const signed char type = static_cast<signed char>(datagram[kReplyTypeByte]);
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

class CameraControl::ActiveSend
{
public:
    explicit ActiveSend(CameraControl& control)
        : m_control(control)
    {
        ++m_control.m_activeSends;
    }
    ~ActiveSend()
    {
        if (--m_control.m_activeSends == 0)
            m_control.SendEnded();
    }

private:
    CameraControl& m_control;
};

CameraControl::CameraControl(unsigned short listenPort, unsigned short cameraPort)
    : m_cameraPort(cameraPort)
    , m_identificationTimer(this)
{
    for (CameraInfo& slot : m_cameras)
        slot.Reset();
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
    Bind(wxEVT_TIMER, &CameraControl::OnIdentificationTimer, this, m_identificationTimer.GetId());
}

CameraControl::~CameraControl()
{
    for (CameraInfo& slot : m_cameras)
        slot.Reset();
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
    // A stop kept during the last exchange goes out before the next one
    // starts, also when one handler chains exchanges: the stop's own turn
    // would come only inside the next exchange's wait.
    if (!IsBusy())
        SendPendingStops();
    if (WouldTurnAway(*transport, id))
    {
        if (transport->m_type == CAMERA_TYPE_IP)
            wxMilliSleep(kBusyPauseMs);
        m_lastSendTurnedAway = true;
        return -1;
    }
    // P7 and P8 never reach a packet.
    const ViscaParams p{static_cast<std::uint8_t>(p1), p2, p3, p4, p5, p6, 0, 0, p9, p10, p11, p12, p13, p14,
                        p15, p16, p17, p18};
    int result = 0;
    {
        ActiveSend active(*this);
        result = transport->m_type == CAMERA_TYPE_IP ? ExchangeOverIp(*transport, id, address, p)
                                                     : SendOverSerial(*transport, id, address, p);
    }
    // After the sends that ran inside this one's wait.
    m_lastSendTurnedAway = false;
    return result;
}

wxString CameraControl::TurnedAwayNotice(const wxString& address)
{
    return wxString::Format("The command for %s was not sent: another exchange was running.", address);
}

int CameraControl::ExchangeOverIp(MyVISCA& transport, int id, const wxString& address,
                                  const ViscaParams& p)
{
    GuardEntry inFlight(m_commandQueue, id);
    QuietSocket quiet(*m_pSocket);
    Peer peer;
    const int sent = SendDatagram(transport, id, address, p, &peer);
    if (sent < 0)
        return sent;

    unsigned char* reply = transport.m_buffer;
    int count = ReceiveFromCamera(reply, peer, kReplyWaitMs);
    if (count < 0)
        return -1;
    for (bool first = true;; first = false)
    {
        if (count == 0)
        {
            PostLogMessage("ERROR: failed to receive data.");
            return -1;
        }
        const ReplyDatagram datagram = TakeReplyDatagram(reply, count, first);
        if (datagram == ReplyDatagram::Error)
            return -1;
        if (datagram == ReplyDatagram::Reply)
            break;
        count = ReceiveFromCamera(reply, peer, kSecondDatagramWaitMs);
        if (count < 0)
            count = 0;
    }
    return ReplyResult(reply, count);
}

int CameraControl::SendDatagram(MyVISCA& transport, int id, const wxString& address, const ViscaParams& p,
                                Peer* peer)
{
    int length = 0;
    unsigned char* packet = transport.MakeCommand(id, &length, p);
    if (packet == nullptr)
        return -1;
    const wxString host = address.BeforeFirst(':');
    // Built apart from the transport's buffer, which the awaited version
    // reply or the drain may be written into before the datagram goes out.
    unsigned char datagram[MyVISCA::BUFFER_SIZE];
    std::memcpy(datagram, transport.m_buffer, MyVISCA::HEADER_SIZE);
    std::memcpy(datagram + MyVISCA::HEADER_SIZE, packet, length);
    datagram[MyVISCA::HEADER_SIZE] = 0x81;
    const int datagramLength = length + MyVISCA::HEADER_SIZE;
    peer->sequence = SequenceOf(datagram);
    g_viscaSequence = (g_viscaSequence + 1) % 256;

    wxIPV4address local;
    local.AnyAddress();
    local.Service(0);
    wxDatagramSocket sender(local, wxSOCKET_NOWAIT);
    if (!sender.IsOk())
    {
        PostLogMessage("Failed to create UDP socket.");
        return -1;
    }
    if (host.empty() || !peer->camera.Hostname(host))
    {
        PostLogMessage(wxString::Format("Invalid address: %s", host));
        return -2;
    }
    peer->camera.Service(m_cameraPort);
    // A camera address of this machine loops the command back to the
    // listening socket: that datagram comes from the sending port.
    wxIPV4address sendingPort;
    sender.GetLocal(sendingPort);
    peer->sendingPort = sendingPort.Service();

    DrainLateDatagrams();
    sender.SendTo(peer->camera, datagram, datagramLength);
    if (static_cast<int>(sender.LastCount()) != datagramLength)
    {
        PostLogMessage(wxString::Format("Send error: %d", static_cast<int>(sender.LastError())));
        return -1;
    }
    PostLogMessage(FormatTrafficLine("[0] TX: ", datagram, datagramLength));
    if (!m_pSocket->IsOk())
    {
        PostLogMessage("Socket is not okay to receive.");
        return -1;
    }
    return 0;
}

CameraControl::ReplyDatagram CameraControl::TakeReplyDatagram(const unsigned char* datagram, int count,
                                                               bool first)
{
    PostLogMessage(FormatTrafficLine("[1] RX: ", datagram, count));
    if (IsErrorReply(datagram, count))
    {
        PostLogMessage("Error");
        return ReplyDatagram::Error;
    }
    // A completion first means the camera skipped the acknowledge.
    return first && IsCompletion(datagram, count) ? ReplyDatagram::Completion : ReplyDatagram::Reply;
}

int CameraControl::ReplyResult(const unsigned char* reply, int count)
{
    // A datagram shorter than its header says would leave stale bytes in the
    // buffer for the caller to decode.
    const int payloadLength = reply[2] * 256 + reply[3];
    if (count < MyVISCA::HEADER_SIZE || reply[0] != 0x01 || reply[1] != 0x11 ||
        payloadLength + MyVISCA::HEADER_SIZE > count)
        return 0;
    return payloadLength + MyVISCA::HEADER_SIZE;
}

bool CameraControl::Answers(const Peer& peer, const wxIPV4address& from, const unsigned char* datagram, int count)
{
    return count >= MyVISCA::HEADER_SIZE && from.IPAddress() == peer.camera.IPAddress() &&
           from.Service() != peer.sendingPort && SequenceOf(datagram) == peer.sequence;
}

bool CameraControl::TakeAwaitedReply(const wxIPV4address& from, const unsigned char* datagram, int count)
{
    if (!m_awaited || m_awaited->result || !Answers(m_awaited->peer, from, datagram, count))
        return false;
    AwaitedReply& awaited = *m_awaited;
    unsigned char* reply = awaited.reply;
    std::memcpy(reply, datagram, count);
    const ReplyDatagram kind = TakeReplyDatagram(reply, count, !awaited.completionCame);
    if (kind == ReplyDatagram::Error)
        awaited.result = -1;
    else if (kind == ReplyDatagram::Reply)
        awaited.result = ReplyResult(reply, count);
    else
    {
        awaited.completionCame = true;
        awaited.deadline = wxGetLocalTimeMillis() + kSecondDatagramWaitMs;
    }
    return true;
}

int CameraControl::SendOverSerial(MyVISCA& transport, int id, const wxString& address,
                                  const ViscaParams& p)
{
    std::unique_ptr<GuardEntry> inFlight;
    if (!IsExemptOnSerial(id))
        inFlight = std::make_unique<GuardEntry>(m_commandQueue, id);
    const int result = transport.Send(id, address, VISCA_UDP_PORT, static_cast<signed char>(p[0]), p[1], p[2], p[3],
                                      p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15],
                                      p[16], p[17]);
    if (const auto* serial = dynamic_cast<const MyVISCASerialPort*>(&transport))
        ResumeIdentificationsOn(serial->m_hPort);
    return result;
}

void CameraControl::ResumeIdentificationsOn(const SerialPort* line)
{
    if (line == nullptr || line->Failed())
        return;
    const bool resumed = m_identifications.Resume([&](const wxString& address) {
        const CameraInfo* slot = FindCamera(address);
        const auto* serial = slot != nullptr ? dynamic_cast<const MyVISCASerialPort*>(slot->m_transport) : nullptr;
        return serial != nullptr && serial->m_hPort == line;
    });
    if (resumed && !m_identificationTimer.IsRunning() && !m_awaited)
        ScheduleIdentification(0);
}

int CameraControl::ReceiveFromCamera(unsigned char* buffer, const Peer& peer, long timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    int readLate = 0;
    for (;;)
    {
        // A handler that ran long inside the wait may have used it up: a
        // reply queued meanwhile still counts.
        const long left = std::max(0L, (deadline - wxGetLocalTimeMillis()).ToLong());
        wxIPV4address from;
        int count = 0;
        if (m_pSocket->WaitForRead(0, left))
        {
            m_pSocket->RecvFrom(from, m_scratch, sizeof m_scratch);
            count = static_cast<int>(m_pSocket->LastCount());
            if (count == 0)
                return 0;
        }
        else if ((count = ReadWithoutWaiting(from)) <= 0)
            return -1;
        if (Answers(peer, from, m_scratch, count))
        {
            std::memcpy(buffer, m_scratch, count);
            return count;
        }
        // Our own command is already in the log as its "[0] TX: " line.
        const bool ownCommand = from.IPAddress() == peer.camera.IPAddress() && from.Service() == peer.sendingPort;
        if (!ownCommand && !TakeAwaitedReply(from, m_scratch, count))
            PostLogMessage(FormatTrafficLine(wxString::Format("Dropped a datagram from %s: ", from.IPAddress()),
                                   m_scratch, count));
        // Past the deadline only what is queued is read, and no flood holds
        // the exchange.
        if (left == 0 && ++readLate >= kDrainLimit)
            return -1;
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
        if (!TakeAwaitedReply(from, m_scratch, count))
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
        if (!TakeAwaitedReply(from, m_scratch, count))
            PostLogMessage(FormatTrafficLine("[2] RX: ", m_scratch, count));
        return;
    }
    // Nothing queued: an exchange has read the datagram of this event.
    if (!m_pSocket->Error())
    {
        m_pSocket->Notify(true);
        return;
    }
    PostLogMessage("ERROR: failed to receive data.");
    if (m_pCurrent != nullptr)
        m_pSocket->Notify(true);
}

void CameraControl::SetPanel(MyProperties* owner, CameraPanelView* view)
{
    m_pOwner = owner;
    m_pView = view;
}

bool CameraControl::AddCamera(MyCameraSource& source)
{
    const wxString address = source.m_address;
    if (m_cameraCount >= MAX_CAMERAS)
    {
        PostLogMessage("No more camera");
        return false;
    }
    // An empty address would match every free slot.
    if (address.empty())
    {
        PostLogMessage("Camera address is empty.");
        return false;
    }
    CameraInfo* slot = nullptr;
    for (CameraInfo& camera : m_cameras)
    {
        if (camera.m_address == address)
        {
            PostLogMessage("Properties info exits.");
            return true;
        }
        if (slot == nullptr && camera.m_address.empty())
            slot = &camera;
    }
    if (slot == nullptr)
    {
        PostLogMessage("No more camera");
        return false;
    }

    slot->m_type = source.m_type;
    slot->m_address = address;
    MyVISCA* transport = nullptr;
    if (source.m_type == CAMERA_TYPE_IP)
    {
        transport = new MyVISCAoverIP;
    }
    else
    {
        transport = new MyVISCASerialPort(source.m_comHandle);
        transport->m_address = address;
    }
    transport->m_type = slot->m_type;
    transport->m_pOwner = nullptr;
    slot->m_transport = transport;
    ++m_cameraCount;
    m_identifications.Add(address);
    if (!m_identificationTimer.IsRunning() && !m_awaited)
        ScheduleIdentification(0);
    return true;
}

bool CameraControl::IsIdentifying(const wxString& address) const
{
    return m_identifications.Has(address);
}

void CameraControl::ScheduleIdentification(long delayMs)
{
    m_identificationTimer.StartOnce(std::max(1L, delayMs));
}

void CameraControl::OnIdentificationTimer(wxTimerEvent&)
{
    // An exchange under way reads the socket itself (and keeps the awaited
    // reply); nothing starts inside its wait.
    if (IsBusy())
    {
        ScheduleIdentification(kAwaitPollMs);
        return;
    }
    if (!m_awaited)
    {
        StartVersionInquiry();
        return;
    }
    if (!m_awaited->result)
        DrainLateDatagrams();
    if (!m_awaited->result && wxGetLocalTimeMillis() < m_awaited->deadline)
    {
        ScheduleIdentification(kAwaitPollMs);
        return;
    }
    if (!m_awaited->result && m_awaited->completionCame)
        PostLogMessage("ERROR: failed to receive data.");
    const int result = m_awaited->result.value_or(-1);
    // No exchange runs now: the reply goes where a serial one is left.
    if (m_awaited->result)
        std::memcpy(m_awaited->transport->m_buffer, m_awaited->reply, sizeof m_awaited->reply);
    m_awaited.reset();
    VersionInquiryEnded(result);
}

void CameraControl::StartVersionInquiry()
{
    while (!m_identifications.Empty())
    {
        const wxString address = m_identifications.Front();
        CameraInfo* slot = FindCamera(address);
        if (slot == nullptr || slot->m_transport == nullptr || ReleasePending(address))
        {
            m_identifications.PopFront();
            continue;
        }
        m_identifications.CountAttempt();
        MyVISCA* transport = slot->m_transport;
        if (transport->m_type != CAMERA_TYPE_IP)
        {
            // A serial reply is read with plain sleeps: the window waits.
            if (m_pView != nullptr)
                m_pView->BeginBusy();
            const int result = SendCommand(transport, VISCA_INQ_VERSION, address, VISCA_UDP_PORT);
            if (m_pView != nullptr)
                m_pView->EndBusy();
            VersionInquiryEnded(result);
            return;
        }
        QuietSocket quiet(*m_pSocket);
        Peer peer;
        const int sent = SendDatagram(*transport, VISCA_INQ_VERSION, address, ViscaParams{}, &peer);
        if (sent < 0)
        {
            VersionInquiryEnded(sent);
            return;
        }
        m_awaited = AwaitedReply{};
        m_awaited->address = address;
        m_awaited->transport = transport;
        m_awaited->peer = peer;
        m_awaited->deadline = wxGetLocalTimeMillis() + kReplyWaitMs;
        ScheduleIdentification(kAwaitPollMs);
        return;
    }
}

void CameraControl::VersionInquiryEnded(int result)
{
    if (m_identifications.Empty())
        return;
    const wxString address = m_identifications.Front();
    CameraInfo* slot = FindCamera(address);
    // A serial -2 is a line gone: the camera is asked once the line works again.
    if (slot != nullptr && slot->m_type != CAMERA_TYPE_IP && !ReleasePending(address) && result == -2)
    {
        m_identifications.WaitForLine();
        ScheduleIdentification(0);
        return;
    }
    if (slot == nullptr || ReleasePending(address) || result == -2)
    {
        m_identifications.PopFront();
        ScheduleIdentification(0);
        return;
    }
    if (result > 0 && IdentifyCamera(*slot, result))
    {
        m_identifications.PopFront();
        CompleteIdentification(*slot);
        ScheduleIdentification(0);
        return;
    }
    if (m_identifications.Unanswered())
    {
        ScheduleIdentification(kVersionPauseMs);
        return;
    }
    // The inquiries themselves are all the log would show otherwise.
    PostLogMessage(wxString::Format("The camera %s did not answer the version inquiry.", address));
    ScheduleIdentification(0);
}

bool CameraControl::IdentifyCamera(CameraInfo& slot, int result)
{
    MyVISCA* transport = slot.m_transport;
    int length = 0;
    const unsigned char* payload = transport->GetPayload(transport->m_buffer, result, &length);
    return slot.DecodeVersionReply(payload, length);
}

void CameraControl::CompleteIdentification(CameraInfo& slot)
{
    // A camera identified in the background must not change the page the
    // operator works on with the selected camera.
    if (InquireBasicBlock(&slot) && m_pView != nullptr && m_pCurrent == nullptr &&
        !ReleasePending(slot.m_address))
    {
        if (CameraPage* basic = m_pView->ShowBasicPage())
            basic->SetSavedValues(&slot);
    }
    slot.m_identified = true;
    slot.m_transport->m_pOwner = m_pOwner;
}

bool CameraControl::ReleasePending(const wxString& address) const
{
    return std::any_of(m_pendingReleases.begin(), m_pendingReleases.end(),
                       [&](const PendingRelease& release) { return release.all || release.address == address; });
}

bool CameraControl::SelectCamera(const wxString& address)
{
    CameraInfo* slot = nullptr;
    for (CameraInfo& camera : m_cameras)
        if (camera.m_address == address)
        {
            slot = &camera;
            break;
        }
    if (slot == nullptr)
        return false;

    if (m_pView != nullptr)
        m_pView->ShowCameraInfo(address + "\nModel: " + slot->m_model + ", ROM: " + slot->m_romVersion);
    // Record, transport and address change together, so nothing drives
    // another camera than the one selected.
    m_address = address;
    m_pVisca = slot->m_transport;
    m_pCurrent = slot;
    if (!slot->m_identified)
    {
        EnableControls(false);
        return false;
    }
    if (m_pView != nullptr)
        m_pView->FreezePanel();
    EnableControls(true);
    slot->m_transport->m_pOwner = m_pOwner;
    if (m_pView != nullptr)
    {
        if (CameraPage* page = m_pView->CurrentPage())
            page->SetCamera(slot, false);
        m_pView->ThawPanel();
    }
    return true;
}

void CameraControl::EnableControls(bool on)
{
    if (m_pView != nullptr)
        m_pView->EnableControls(on);
}

void CameraControl::ReleaseCamera(const wxString& address)
{
    if (DeferRelease(false, address))
        return;
    // A stop kept for the end of the last exchange has not gone out yet.
    SendPendingStops();
    m_identifications.Drop(address);
    if (m_awaited && m_awaited->address == address)
        m_awaited.reset();
    CameraInfo* slot = FindCamera(address);
    if (slot != nullptr && slot == m_pCurrent)
        ForgetCurrent();
    else if (slot != nullptr && slot->m_transport == m_pVisca)
    {
        m_pVisca = nullptr;
        m_address.clear();
    }
    EnableControls(false);
    if (slot != nullptr)
    {
        slot->Reset();
        --m_cameraCount;
    }
}

void CameraControl::ReleaseAllCameras()
{
    if (DeferRelease(true, wxString()))
        return;
    SendPendingStops();
    m_identifications.Clear();
    m_awaited.reset();
    for (CameraInfo& slot : m_cameras)
        slot.Reset();
    m_cameraCount = 0;
    ForgetCurrent();
    EnableControls(false);
}

void CameraControl::ForgetCurrent()
{
    // A freed slot is taken by the next camera added, which must not become
    // current without being selected.
    m_pCurrent = nullptr;
    m_pVisca = nullptr;
    m_address.clear();
}

CameraInfo* CameraControl::FindCamera(const wxString& address)
{
    if (address.empty())
        return nullptr;
    for (CameraInfo& camera : m_cameras)
        if (camera.m_address == address)
            return &camera;
    return nullptr;
}

bool CameraControl::DeferRelease(bool all, const wxString& address)
{
    if (!IsBusy())
        return false;
    m_pendingReleases.push_back({all, address});
    return true;
}

void CameraControl::SendEnded()
{
    if ((m_pendingReleases.empty() && m_pendingStops.Empty()) || m_afterSendScheduled)
        return;
    // After the handler that made the send has finished with its transport.
    m_afterSendScheduled = true;
    CallAfter([this] {
        m_afterSendScheduled = false;
        SendPendingStops();
        RunPendingReleases();
    });
}

bool CameraControl::WouldTurnAway(const MyVISCA& transport, int id) const
{
    if (m_commandQueue.empty())
        return false;
    return transport.m_type == CAMERA_TYPE_IP || !IsExemptOnSerial(id);
}

int CameraControl::SendHeldControl(const CameraInfo& camera, const PendingStops::Stop& command)
{
    return SendCommand(camera.m_transport, command.id, camera.m_address, VISCA_UDP_PORT,
                       static_cast<signed char>(command.p1), 0, 0, 0, 0, 0, 0, 0,
                       static_cast<unsigned char>(command.p9), static_cast<unsigned char>(command.p10));
}

int CameraControl::SendDrive(const wxString& address, int id, int p1, int p9, int p10)
{
    const CameraInfo* camera = FindCamera(address);
    if (camera == nullptr || camera->m_transport == nullptr)
        return -2;
    if (m_pendingStops.Has(address))
        return -1;
    return SendHeldControl(*camera, {address, id, p1, p9, p10});
}

int CameraControl::SendStop(const wxString& address, int id, int p1, int p9, int p10)
{
    const CameraInfo* camera = FindCamera(address);
    if (camera == nullptr || camera->m_transport == nullptr)
        return -2;
    const PendingStops::Stop stop{address, id, p1, p9, p10};
    if (WouldTurnAway(*camera->m_transport, id))
    {
        m_pendingStops.Keep(stop);
        return 0;
    }
    m_pendingStops.Drop(address);
    return SendHeldControl(*camera, stop);
}

void CameraControl::SendPendingStops()
{
    for (const PendingStops::Stop& stop : m_pendingStops.TakeAll())
    {
        const CameraInfo* camera = FindCamera(stop.address);
        if (camera == nullptr || camera->m_transport == nullptr)
            PostLogMessage(wxString::Format("The stop for %s was not sent.", stop.address));
        // A send that started meanwhile ends with another attempt.
        else if (IsBusy() || WouldTurnAway(*camera->m_transport, stop.id))
            m_pendingStops.Keep(stop);
        else
            SendHeldControl(*camera, stop);
    }
}

void CameraControl::RunPendingReleases()
{
    // A send that started meanwhile schedules them again when it ends.
    if (IsBusy())
        return;
    std::vector<PendingRelease> pending;
    pending.swap(m_pendingReleases);
    for (const PendingRelease& release : pending)
    {
        if (release.all)
            ReleaseAllCameras();
        else
            ReleaseCamera(release.address);
    }
}

bool CameraControl::InquireBlock(CameraInfo* record, int id, BlockDecoder decode)
{
    if (record == nullptr)
        return false;
    MyVISCA* transport = record->m_transport;
    const int result = SendCommand(transport, id, record->m_address, VISCA_UDP_PORT);
    if (result <= 0)
        return false;
    int length = 0;
    const unsigned char* payload = transport->GetPayload(transport->m_buffer, result, &length);
    return (record->*decode)(payload, length);
}

bool CameraControl::InquireBasicBlock(CameraInfo* record)
{
    return InquireBlock(record, VISCA_INQ_BLOCK_0, &CameraInfo::DecodeBasicBlock);
}

bool CameraControl::InquirePictureBlock(CameraInfo* record)
{
    if (!InquireBlock(record, VISCA_INQ_BLOCK_1, &CameraInfo::DecodePictureBlock))
        return false;
    // The record is still this camera's: releases wait for the sends' end.
    InquireBlock(record, VISCA_INQ_EXP_COMP_MODE, &CameraInfo::DecodeExpCompMode);
    return true;
}

bool CameraControl::InquireAdvancedBlock(CameraInfo* record)
{
    return InquireBlock(record, VISCA_INQ_BLOCK_2, &CameraInfo::DecodeAdvancedBlock);
}

bool CameraControl::InquireColorBlock(CameraInfo* record)
{
    if (!InquireBlock(record, VISCA_INQ_BLOCK_3, &CameraInfo::DecodeColorGainBlock) ||
        !InquireBlock(record, VISCA_INQ_BLOCK_4, &CameraInfo::DecodeColorHueBlock))
        return false;
    std::copy(std::begin(record->m_colorGain), std::end(record->m_colorGain), m_lastColorGains);
    std::copy(std::begin(record->m_colorHue), std::end(record->m_colorHue), m_lastColorHues);
    return true;
}
