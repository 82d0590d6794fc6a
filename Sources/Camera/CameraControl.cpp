/*
 * Carries commands and inquiries to the cameras and keeps their table, selection and release in
 * step with exchanges that run the event loop while they wait. Request serves network and serial
 * cameras alike, and the guard decides whether a send may start while another runs. Since a wait
 * can let in clicks, timers and releases, code that resumes after one checks that its camera is
 * still held before touching the slot. Stops of running drives, and releases that cannot happen at
 * once, go through the idle queue, stops first. A camera is added, then identified, and only then
 * gets its controls.
 */
#include "Camera/CameraControl.h"

#include <algorithm>
#include <cstring>

#include <wx/utils.h>

#include "Camera/BlockReads.h"
#include "Camera/CameraPage.h"
#include "Camera/CameraPanelView.h"
#include "Camera/MyVISCASerialPort.h"
#include "Common/CameraTypes.h"
#include "Common/Log.h"
#include "Discovery/MyCameraSource.h"
#include "Platform/Serial/SerialPort.h"

namespace
{
constexpr long kBusyPauseMs = 60;
constexpr int kLineWatchMs = 1000;

// Null for a network camera, which callers take as having no line to watch.
SerialPort* LineOf(const MyVISCA* transport)
{
    const auto* serial = dynamic_cast<const MyVISCASerialPort*>(transport);
    return serial != nullptr ? serial->Port() : nullptr;
}

// The network exchange's outcome in the form every caller reads.
CameraReply NetworkReply(MyVISCA& transport, int id, const ViscaReply& exchange)
{
    CameraReply reply;
    reply.result = exchange.result;
    // An unanswered exchange passes on its result alone, with the kind and payload left at their
    // defaults.
    if (!exchange.answered)
        return reply;
    if (exchange.result < 0)
    {
        reply.kind = CameraReply::Kind::Error;
        return reply;
    }
    reply.kind = IsInquiryId(id) ? CameraReply::Kind::Answer : CameraReply::Kind::Done;
    if (exchange.result > 0)
    {
        unsigned char datagram[MyVISCA::BUFFER_SIZE];
        std::copy(exchange.bytes.begin(), exchange.bytes.end(), datagram);
        int length = 0;
        const unsigned char* payload = transport.GetPayload(datagram, exchange.result, &length);
        // When no payload is found it stays empty, which InquireCamera takes for no answer
        // although the result is positive.
        if (payload != nullptr)
            reply.payload.assign(payload, payload + length);
    }
    return reply;
}

// Turned on for as long as it lives.
class Raised
{
public:
    explicit Raised(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    // Puts back the earlier value, not false: when one Raised lives inside another on the same
    // flag, the end of the inner one leaves the flag on for the outer.
    ~Raised() { m_flag = m_was; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& m_flag;
    bool m_was;
};
} // namespace

CameraControl::CameraControl(unsigned short listenPort, unsigned short cameraPort, IdleQueue& queue)
    : m_listener(listenPort)
    , m_network(m_listener, cameraPort)
    , m_guard(queue)
    , m_held(*this)
    , m_identifier(*this, m_network)
    , m_lineWatch(this)
{
    m_listener.OnLateDatagram([this] { OnLateDatagram(); });
    Bind(wxEVT_TIMER, &CameraControl::OnLineWatch, this, m_lineWatch.GetId());
    m_lineWatch.Start(kLineWatchMs);
}

CameraControl::~CameraControl()
{
    // The timer, the listener's callback and the queued work all lead back to this object, so all
    // three are cut off before its members go.
    m_lineWatch.Stop();
    m_listener.OnLateDatagram(nullptr);
    Queue().Forget(this);
}

CameraReply CameraControl::Request(MyVISCA* transport, int id, const wxString& address, const ViscaParams& params)
{
    CameraReply reply;
    // -2 says there was nothing to send through; a send turned away below gives -1.
    reply.result = -2;
    if (transport == nullptr)
        return reply;
    // A stop kept during the last exchange goes out before the next one
    // starts, also when one handler chains exchanges: the stop's own turn
    // would come only inside the next exchange's wait.
    if (!m_guard.SendUnderWay() && m_held.HasStopsToSend())
        m_held.SendKept();
    const bool serial = transport->m_type != CAMERA_TYPE_IP;
    if (m_guard.WouldTurnAway(serial, id))
    {
        // A network caller is held for kBusyPauseMs before it gets its -1, so one that tries again
        // at once makes at most about 16 tries a second (1000 / 60).
        if (!serial)
            wxMilliSleep(kBusyPauseMs);
        m_lastSendTurnedAway = true;
        m_lastSendAnswered = false;
        if (!m_quietTurnAway)
            PostLogMessage(TurnedAwayNotice(address));
        reply.result = -1;
        return reply;
    }
    {
        // Registers the exchange with the guard for as long as it lasts, so a send started by an
        // event during the wait is judged by WouldTurnAway above.
        ExchangeGuard::Send active(m_guard, serial, id);
        if (serial)
            reply = SendOverSerial(*transport, id, address, params);
        else
        {
            ViscaListener::Quiet quiet(m_listener);
            reply = NetworkReply(*transport, id, m_network.Exchange(*transport, id, address, params));
        }
    }
    // After the sends that ran inside this one's wait.
    m_lastSendTurnedAway = false;
    m_lastSendAnswered = reply.Answered();
    return reply;
}

wxString CameraControl::TurnedAwayNotice(const wxString& address)
{
    return wxString::Format("The command for %s was not sent: another exchange was running.", address);
}

CameraReply CameraControl::SendOverSerial(MyVISCA& transport, int id, const wxString& address, const ViscaParams& p)
{
    auto* serial = dynamic_cast<MyVISCASerialPort*>(&transport);
    CameraReply reply;
    if (serial != nullptr)
        reply = serial->Exchange(id, address, p, !m_quietSilence);
    else
        reply.result = transport.Send(id, address, VISCA_UDP_PORT, static_cast<signed char>(p[0]), p[1], p[2], p[3],
                                      p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15],
                                      p[16], p[17]);
    m_identifier.LineWorks(LineOf(&transport));
    return reply;
}

// An earlier release still queued also counts, so that a later one does not overtake it.
bool CameraControl::ReleasesAtOnce() const
{
    // An operation between its sends checks its camera after every wait.
    return !m_guard.SendUnderWay() && !m_held.HasStopsToSend() && m_pendingReleases.empty();
}

wxString CameraControl::CannotAnswerNotice(const wxString& address) const
{
    return m_listener.IsOk() ? wxString() : ViscaListener::CannotAnswerNotice(address, m_listener.RequestedPort());
}

void CameraControl::OnLateDatagram()
{
    // An exchange in flight reads the socket itself; what it leaves is
    // drained by the next one.
    if (m_guard.SendUnderWay())
        return;
    m_network.OnLateDatagram(Current().Record() != nullptr);
}

bool CameraControl::AddCamera(MyCameraSource& source)
{
    if (m_table.Find(source.m_address) != nullptr)
    {
        // A camera about to be released is refused rather than reported as present, since its slot
        // goes once the queued release runs.
        if (IsReleasing(source.m_address))
        {
            PostLogMessage(wxString::Format("The camera %s is still being released.", source.m_address));
            return false;
        }
        PostLogMessage("Properties info exits.");
        return true;
    }
    if (m_table.Add(source) == nullptr)
        return false;
    m_identifier.Add(source.m_address);
    return true;
}

bool CameraControl::IsReleasing(const wxString& address) const
{
    return std::any_of(m_pendingReleases.begin(), m_pendingReleases.end(),
                       [&](const PendingRelease& release) { return release.all || release.address == address; });
}

CameraReply CameraControl::InquireVersionOverSerial(CameraInfo& slot)
{
    // A serial reply is read with plain sleeps: the window waits.
    if (m_pView != nullptr)
        m_pView->BeginBusy();
    CameraReply result;
    {
        Raised quiet(m_quietSilence);
        result = Request(slot.m_transport, VISCA_INQ_VERSION, slot.m_address, {});
    }
    if (m_pView != nullptr)
        m_pView->EndBusy();
    return result;
}

void CameraControl::Identified(CameraInfo& slot)
{
    // Taken before the read, because the slot may be released during the wait; from then on slot
    // must not be touched unless Holds() confirms it.
    const OperationCamera camera(&slot);
    // A camera identified in the background must not change the page the
    // operator works on with the selected camera.
    const bool read = InquireBasicBlock(*this, &slot);
    if (!camera.Holds())
        return;
    if (read && m_pView != nullptr && Current().Record() == nullptr && !IsReleasing(slot.m_address))
    {
        if (CameraPage* basic = m_pView->ShowBasicPage())
            basic->SetSavedValues(&slot);
    }
    // A failed block read does not hold back the identification: the flag set next makes
    // SelectCamera try the read again.
    slot.m_identified = true;
    slot.m_basicBlockUnread = !read;
    // Selected before it answered (its line came back only now): the panel
    // shows it as a selection would have.
    if (Current().Record() == &slot && !IsReleasing(slot.m_address))
        SelectCamera(slot.m_address);
}

bool CameraControl::SelectCamera(const wxString& address)
{
    CameraInfo* slot = m_table.Find(address);
    if (slot == nullptr)
        return false;
    if (m_pView != nullptr)
        m_pView->ShowCameraInfo(address + "\nModel: " + slot->m_model + ", ROM: " + slot->m_romVersion);
    // Made current even when not yet identified, so that Identified can find it selected and
    // finish the selection.
    m_table.SetCurrent(slot);
    if (!slot->m_identified)
    {
        EnableControls(false);
        return false;
    }
    // While an exchange runs the read is left out and the flag stays, so a later selection tries
    // again. If the camera was lost or another one chosen during the read, the table is asked
    // afresh, and slot is dereferenced only when the address still leads to it.
    if (slot->m_basicBlockUnread && !IsBusy() && !ReadFirstBlockNow(*slot))
        return m_table.Find(address) == slot && slot->m_identified;
    if (m_pView != nullptr)
        m_pView->FreezePanel();
    EnableControls(true);
    if (m_pView != nullptr)
    {
        if (CameraPage* page = m_pView->CurrentPage())
            page->SetCamera(slot, false);
        m_pView->ThawPanel();
    }
    return true;
}

// True also when the camera gave no block; m_basicBlockUnread then stays set. False means only
// that the camera is gone or no longer selected, and the caller must leave the panel alone.
bool CameraControl::ReadFirstBlockNow(CameraInfo& slot)
{
    const OperationCamera camera(&slot);
    if (m_pView != nullptr)
        m_pView->BeginBusy();
    const bool read = InquireBasicBlock(*this, &slot);
    if (m_pView != nullptr)
        m_pView->EndBusy();
    // The wait ran the event loop: the camera may be gone, or another selected.
    if (!camera.Holds() || Current().Record() != &slot)
        return false;
    if (read)
    {
        slot.m_basicBlockUnread = false;
        if (m_pView != nullptr)
        {
            if (CameraPage* basic = m_pView->ShowBasicPage())
                basic->SetSavedValues(&slot);
        }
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
    // Comes first: a stop kept here makes ReleasesAtOnce() answer no, so a camera in motion gets
    // its stop before its slot goes.
    m_held.KeepStopsOfDrives(address);
    if (ReleasesAtOnce())
    {
        ReleaseNow(address);
        return;
    }
    m_pendingReleases.push_back({false, address});
    SendKeptStopsWhenIdle();
    WhenIdle([this] { RunPendingReleases(); });
}

void CameraControl::ReleaseAllCameras()
{
    m_held.KeepStopsOfAllDrives();
    if (ReleasesAtOnce())
    {
        ReleaseAllNow();
        return;
    }
    m_pendingReleases.push_back({true, wxString()});
    SendKeptStopsWhenIdle();
    WhenIdle([this] { RunPendingReleases(); });
}

void CameraControl::ReleaseNow(const wxString& address)
{
    // The identifier and the held controls let go of the address before the table gives up the
    // slot behind it.
    m_identifier.Drop(address);
    m_held.Forget(address);
    m_table.Release(address);
    EnableControls(false);
}

void CameraControl::ReleaseAllNow()
{
    m_identifier.Clear();
    m_held.ForgetAll();
    m_table.ReleaseAll();
    EnableControls(false);
}

void CameraControl::RunPendingReleases()
{
    // A stop kept meanwhile goes out first; its end brings this back.
    if (m_held.HasStopsToSend())
    {
        SendKeptStopsWhenIdle();
        WhenIdle([this] { RunPendingReleases(); });
        return;
    }
    std::vector<PendingRelease> pending;
    // Emptied before the work starts, so a release asked for meanwhile joins a fresh list, and a
    // second queued call finds nothing left to do.
    pending.swap(m_pendingReleases);
    for (const PendingRelease& release : pending)
    {
        if (release.all)
            ReleaseAllNow();
        else
            ReleaseNow(release.address);
    }
}

bool CameraControl::StopDrives(const wxString& address)
{
    // False when no stop had to be kept; nothing is queued then.
    if (!m_held.KeepStopsOfDrives(address))
        return false;
    SendKeptStopsWhenIdle();
    return true;
}

bool CameraControl::StopAllDrives()
{
    if (!m_held.KeepStopsOfAllDrives())
        return false;
    SendKeptStopsWhenIdle();
    return true;
}

void CameraControl::SendKeptStopsWhenIdle()
{
    if (m_held.HasStopsToSend())
        WhenIdle([this] { m_held.SendKept(); });
}

void CameraControl::WhenIdle(std::function<void()> work)
{
    // The work is filed under this object, which lets the destructor drop it with Forget(this).
    Queue().Ask(IdleQueue::Kind::Camera, this, std::move(work));
}

bool CameraControl::Knows(const wxString& address) const
{
    const CameraInfo* camera = m_table.Find(address);
    // A camera whose release waits still takes its stops before it goes.
    return camera != nullptr && camera->m_transport != nullptr;
}

bool CameraControl::WouldTurnAway(const wxString& address, int id) const
{
    // An address not in the table does not count as turned away; Send answers it with -2.
    const CameraInfo* camera = m_table.Find(address);
    return camera != nullptr && m_guard.WouldTurnAway(camera->m_type != CAMERA_TYPE_IP, id);
}

int CameraControl::Send(const wxString& address, const HeldControls::Command& command)
{
    CameraInfo* camera = m_table.Find(address);
    if (camera == nullptr)
        return -2;
    // No notice here: a drive turned away is kept and goes out later, so a message that it was not
    // sent would mislead.
    Raised quiet(m_quietTurnAway);
    // The command supplies p1, p9 and p10; p2 to p8 go out as 0.
    return SendCommand(camera->m_transport, command.id, address, VISCA_UDP_PORT,
                       static_cast<signed char>(command.p1), 0, 0, 0, 0, 0, 0, 0,
                       static_cast<unsigned char>(command.p9), static_cast<unsigned char>(command.p10));
}

bool CameraControl::LineGone(const wxString& address) const
{
    const CameraInfo* camera = m_table.Find(address);
    // A camera without a serial line, or one not in the table, is never reported as gone.
    const SerialPort* line = camera != nullptr ? LineOf(camera->m_transport) : nullptr;
    return line != nullptr && line->Failed();
}

int CameraControl::SendDrive(const wxString& address, int id, int p1, int p9, int p10)
{
    const int result = m_held.Drive(address, {id, p1, p9, p10});
    // A drive turned away goes out once the exchange has ended.
    SendKeptStopsWhenIdle();
    return result;
}

int CameraControl::SendStop(const wxString& address, int id, int p1, int p9, int p10)
{
    const int result = m_held.Stop(address, {id, p1, p9, p10});
    SendKeptStopsWhenIdle();
    return result;
}

void CameraControl::OnLineWatch(wxTimerEvent&)
{
    // A tick during an exchange does nothing; the next one comes a second later.
    if (IsBusy())
        return;
    if (m_identifier.WaitsForLine())
        m_identifier.LookForLines();
    if (m_held.HasStopsWaitingForLine())
        m_held.SendKept();
}
