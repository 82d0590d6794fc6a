/*
 * Asks queued cameras for their version one at a time, driven by a single one-shot timer. Each
 * tick either starts an inquiry for the front of the queue or polls for the network reply awaited,
 * and both paths end in InquiryEnded, which settles the camera's fate and schedules the next tick.
 * Serial inquiries run to their end inside the tick, with the event loop running. With the queue
 * empty the timer stays off until Add or Resume starts it again.
 */
#include "Camera/CameraIdentifier.h"

#include <algorithm>

#include "Camera/CameraInfo.h"
#include "Camera/MyVISCASerialPort.h"
#include "Camera/NetworkExchange.h"
#include "Camera/ViscaListener.h"
#include "Common/CameraTypes.h"
#include "Common/Log.h"
#include "Platform/Serial/SerialPort.h"

namespace
{
constexpr long kVersionPauseMs = 50;
// How often an awaited version reply is looked for, and a busy sender asked again.
constexpr long kAwaitPollMs = 10;

// Null for a missing slot or a transport that is not serial, so Resume passes over such cameras.
const SerialPort* LineOf(const CameraInfo* slot)
{
    const auto* serial = slot != nullptr ? dynamic_cast<const MyVISCASerialPort*>(slot->m_transport) : nullptr;
    return serial != nullptr ? serial->Port() : nullptr;
}
} // namespace

CameraIdentifier::CameraIdentifier(Host& host, NetworkExchange& network)
    : m_host(host)
    , m_network(network)
    , m_timer(this)
{
    Bind(wxEVT_TIMER, &CameraIdentifier::OnTimer, this, m_timer.GetId());
}

void CameraIdentifier::Add(const wxString& address)
{
    m_queue.Add(address);
    // A running timer or an awaited reply already leads to the next camera, and restarting the
    // timer here would cut short the pause between two inquiries.
    if (!m_timer.IsRunning() && !m_network.Awaiting())
        Schedule(0);
}

void CameraIdentifier::Drop(const wxString& address)
{
    m_queue.Drop(address);
    // Only this camera's own awaited reply is dropped; another camera's inquiry goes on
    // undisturbed.
    if (m_network.Awaiting() && m_network.AwaitedAddress() == address)
        m_network.DropAwaited();
}

void CameraIdentifier::Clear()
{
    m_queue.Clear();
    m_network.DropAwaited();
}

void CameraIdentifier::LineWorks(const SerialPort* line)
{
    if (line == nullptr || line->Failed())
        return;
    // Compares the port objects, so only cameras on this very line are resumed.
    Resume([line](const SerialPort* waitedFor) { return waitedFor == line; });
}

void CameraIdentifier::LookForLines()
{
    Resume([](const SerialPort* line) { return const_cast<SerialPort*>(line)->WorksOrReopens(); });
}

void CameraIdentifier::Resume(const std::function<bool(const SerialPort*)>& lineBack)
{
    const bool resumed = m_queue.Resume([&](const wxString& address) {
        const SerialPort* line = LineOf(m_host.Find(address));
        return line != nullptr && lineBack(line);
    });
    if (resumed && !m_timer.IsRunning() && !m_network.Awaiting())
        Schedule(0);
}

void CameraIdentifier::Schedule(long delayMs)
{
    // StartOnce replaces a tick already set, so at most one is pending. Schedule(0) becomes 1 ms:
    // the work still starts from the event loop, not inside the caller.
    m_timer.StartOnce(std::max(1L, delayMs));
}

void CameraIdentifier::OnTimer(wxTimerEvent&)
{
    // An exchange under way reads the socket itself (and keeps the awaited
    // reply); nothing starts inside its wait.
    if (m_host.IsBusy())
    {
        Schedule(kAwaitPollMs);
        return;
    }
    if (!m_network.Awaiting())
    {
        StartVersionInquiry();
        return;
    }
    // An empty result means the wait goes on; a reply without a positive result also ends the
    // inquiry, but carries no payload.
    const std::optional<ViscaReply> reply = m_network.PollAwaited();
    if (!reply)
    {
        Schedule(kAwaitPollMs);
        return;
    }
    int length = 0;
    unsigned char datagram[MyVISCA::BUFFER_SIZE];
    std::copy(reply->bytes.begin(), reply->bytes.end(), datagram);
    CameraInfo* slot = m_host.Find(m_queue.Empty() ? wxString() : m_queue.Front());
    const unsigned char* payload =
        slot != nullptr && slot->m_transport != nullptr && reply->result > 0
            ? slot->m_transport->GetPayload(datagram, reply->result, &length)
            : nullptr;
    const std::vector<unsigned char> message = payload != nullptr ? std::vector<unsigned char>(payload, payload + length)
                                                                  : std::vector<unsigned char>();
    InquiryEnded(reply->result, payload != nullptr ? &message : nullptr);
}

void CameraIdentifier::StartVersionInquiry()
{
    // Passes over cameras that cannot be asked until one inquiry has started or the queue is
    // empty.
    while (!m_queue.Empty())
    {
        const wxString address = m_queue.Front();
        CameraInfo* slot = m_host.Find(address);
        if (slot == nullptr || slot->m_transport == nullptr || m_host.IsReleasing(address))
        {
            m_queue.PopFront();
            continue;
        }
        // Kept to tell after the wait whether the slot still holds the same camera; it is compared
        // then, not used.
        MyVISCA* transport = slot->m_transport;
        // Not the camera's silence: its replies would never reach us. The
        // other program may have gone since: each network tick tries again.
        if (transport->m_type == CAMERA_TYPE_IP && !m_network.ListenForReplies())
        {
            PostLogMessage(ViscaListener::CannotAnswerNotice(address, m_network.ListenPort()));
            m_queue.PopFront();
            continue;
        }
        // Counted before sending, so an inquiry that fails to go out uses up an attempt too and a
        // broken connection cannot be retried forever.
        m_queue.CountAttempt();
        if (transport->m_type != CAMERA_TYPE_IP)
        {
            const CameraReply reply = m_host.InquireVersionOverSerial(*slot);
            // The event loop ran: the slot may be another camera's now.
            CameraInfo* still = m_host.Find(address);
            InquiryEnded(reply.result, still != nullptr && still->m_transport == transport ? &reply.payload : nullptr);
            return;
        }
        const int sent = m_network.StartAwaitedInquiry(*transport, address);
        if (sent < 0)
        {
            InquiryEnded(sent, nullptr);
            return;
        }
        Schedule(kAwaitPollMs);
        return;
    }
}

// Settles the front camera after an inquiry: it waits for its line, leaves the queue, is
// identified or is asked again. Each path that handles a camera schedules a tick, without which
// the queue would stand still.
void CameraIdentifier::InquiryEnded(int result, const std::vector<unsigned char>* payload)
{
    if (m_queue.Empty())
        return;
    const wxString address = m_queue.Front();
    CameraInfo* slot = m_host.Find(address);
    const bool releasing = m_host.IsReleasing(address);
    // A serial -2 is a line gone: the camera is asked once the line works again.
    if (slot != nullptr && slot->m_type != CAMERA_TYPE_IP && !releasing && result == -2)
    {
        m_queue.WaitForLine();
        Schedule(0);
        return;
    }
    if (slot == nullptr || releasing || result == -2)
    {
        m_queue.PopFront();
        Schedule(0);
        return;
    }
    if (result > 0 && payload != nullptr && !payload->empty())
    {
        // A payload that does not decode counts as no answer and falls through to the retry below.
        if (slot->DecodeVersionReply(payload->data(), static_cast<int>(payload->size())))
        {
            // Off the queue before the host is told, so IsIdentifying no longer reports this
            // camera while Identified runs.
            m_queue.PopFront();
            m_host.Identified(*slot);
            Schedule(0);
            return;
        }
    }
    // True while attempts remain. With 11 inquiries, a silent camera costs ten pauses of 50 ms,
    // half a second, besides the waits for replies.
    if (m_queue.Unanswered())
    {
        Schedule(kVersionPauseMs);
        return;
    }
    // The inquiries themselves are all the log would show otherwise.
    PostLogMessage(wxString::Format("The camera %s did not answer the version inquiry.", address));
    Schedule(0);
}
