/*
 * Decides whether a drive or stop goes out now, is kept for later or is dropped. Kept commands sit
 * in m_kept, and SendKept tries them again. A drive that went out is noted in m_moving with the
 * stop that ends it, until a stop clears the note or the camera's leaving turns it into a kept
 * stop. KeepStopsOfDrives must therefore run before Forget, which clears the notes. Sending runs
 * the event loop, so both lists and the camera table may have changed when m_sender.Send returns.
 */
#include "Camera/HeldControls.h"

#include <algorithm>

#include "Camera/ViscaCommandId.h"
#include "Common/Log.h"

HeldControls::Kind HeldControls::KindOf(int id)
{
    switch (id)
    {
    case VISCA_ZOOM_STOP:
    case VISCA_ZOOM_TELE:
    case VISCA_ZOOM_WIDE:
        return Kind::Zoom;
    case VISCA_FOCUS_STOP:
    case VISCA_FOCUS_PAR:
    case VISCA_FOCUS_NEAR:
        return Kind::Focus;
    default:
        break;
    }
    // The first range covers two sets of pan-tilt ids, the second range the third set. The test
    // relies on the numeric order of the ids, as StopOf does.
    if ((id >= VISCA_PT_UP && id <= VISCA_PT_STOP_2) || (id >= VISCA_PT_UP_3 && id <= VISCA_PT_STOP_3))
        return Kind::PanTilt;
    return Kind::Other;
}

// A pan-tilt stop keeps the drive's speeds, while a zoom or focus stop has them cleared:
// VISCA_PT_UP with P9 5 and P10 7 gives VISCA_PT_STOP with 5 and 7, but VISCA_ZOOM_TELE with P1 3
// gives VISCA_ZOOM_STOP with P1 0. An id of Kind::Other would end up as a focus stop, so callers
// must leave those out.
HeldControls::Command HeldControls::StopOf(const Command& drive)
{
    Command stop = drive;
    if (drive.id >= VISCA_PT_UP && drive.id <= VISCA_PT_STOP)
        stop.id = VISCA_PT_STOP;
    else if (drive.id >= VISCA_PT_UP_2 && drive.id <= VISCA_PT_STOP_2)
        stop.id = VISCA_PT_STOP_2;
    else if (drive.id >= VISCA_PT_UP_3 && drive.id <= VISCA_PT_STOP_3)
        stop.id = VISCA_PT_STOP_3;
    else
    {
        stop = Command{};
        stop.id = KindOf(drive.id) == Kind::Zoom ? VISCA_ZOOM_STOP : VISCA_FOCUS_STOP;
    }
    return stop;
}

int HeldControls::Drive(const wxString& address, const Command& drive)
{
    if (!m_sender.Knows(address))
        return -2;
    const Kind kind = KindOf(drive.id);
    // A stop that waits only for the running exchange makes the call on the right return false,
    // which drops the drive.
    if (HasStopOf(address, kind) && !SendStopWaitingForLine(address, kind))
        return -1;
    // A command of Kind::Other is not kept; it goes on to the sender, whose result tells the
    // caller that it was turned away.
    if (kind != Kind::Other && m_sender.WouldTurnAway(address, drive.id))
    {
        Keep({address, kind, drive, false, true});
        return 0;
    }
    return SendDrive(address, kind, drive);
}

int HeldControls::SendDrive(const wxString& address, Kind kind, const Command& drive)
{
    // Asked before the send, since the answer may be different once the exchange is over.
    const bool reaches = !m_sender.WouldTurnAway(address, drive.id);
    const int result = m_sender.Send(address, drive);
    // The event loop ran during the send: the camera may have left the table.
    if (reaches && kind != Kind::Other && m_sender.Knows(address))
    {
        ForgetDrive(address, kind);
        // The result is not looked at: a drive that was refused or got no reply is noted too, and
        // so still gets its stop.
        m_moving.push_back({address, kind, StopOf(drive)});
    }
    return result;
}

void HeldControls::ForgetDrive(const wxString& address, Kind kind)
{
    m_moving.erase(std::remove_if(m_moving.begin(), m_moving.end(),
                                  [&](const Moving& moving) { return moving.address == address && moving.kind == kind; }),
                   m_moving.end());
}

void HeldControls::ForgetDrives(const wxString& address)
{
    m_moving.erase(std::remove_if(m_moving.begin(), m_moving.end(),
                                  [&](const Moving& moving) { return moving.address == address; }),
                   m_moving.end());
}

bool HeldControls::KeepStopsOfDrives(const wxString& address)
{
    // A camera that leaves starts no motion.
    DropDrives(address);
    bool kept = false;
    // Has counts kept drives as well as stops. With the drives dropped above, a hit here means
    // that a stop is already waiting.
    for (const Moving& moving : m_moving)
        if (moving.address == address && !Has(address, moving.kind))
        {
            Keep({address, moving.kind, moving.stop, false});
            kept = true;
        }
    ForgetDrives(address);
    return kept;
}

bool HeldControls::KeepStopsOfAllDrives()
{
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [](const Kept& kept) { return kept.drive; }),
                 m_kept.end());
    // The notes move to a local list, which leaves m_moving empty for all cameras at once.
    std::vector<Moving> all;
    all.swap(m_moving);
    bool kept = false;
    for (const Moving& moving : all)
        if (!Has(moving.address, moving.kind))
        {
            Keep({moving.address, moving.kind, moving.stop, false});
            kept = true;
        }
    return kept;
}

bool HeldControls::SendStopWaitingForLine(const wxString& address, Kind kind)
{
    const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& stop) {
        return stop.address == address && stop.kind == kind && stop.lineGone;
    });
    if (kept == m_kept.end())
        return false;
    // Copied first, because erasing the entry invalidates the iterator.
    const Kept stop = *kept;
    m_kept.erase(kept);
    SendOrKeep(stop);
    // SendOrKeep puts the stop back when it did not get through, so an entry found here means the
    // drive must not follow.
    return !Has(address, kind);
}

int HeldControls::Stop(const wxString& address, const Command& stop)
{
    if (!m_sender.Knows(address))
        return -2;
    const Kept kept{address, KindOf(stop.id), stop, false};
    // From here on the stop is either sent or kept, so the note is no longer needed.
    ForgetDrive(address, kept.kind);
    if (m_sender.WouldTurnAway(address, stop.id))
    {
        // Keep overwrites a waiting drive of the same kind. A zoom drive kept during an exchange
        // and released before its end is thus replaced by its stop and never sent.
        Keep(kept);
        return 0;
    }
    Drop(address, kept.kind);
    return SendOrKeep(kept);
}

int HeldControls::SendOrKeep(Kept stop)
{
    const int result = m_sender.Send(stop.address, stop.command);
    // The event loop ran during the send: the camera may have left the table.
    if (!m_sender.Knows(stop.address))
        return result;
    // The line is checked before the result, as a stop on a lost line is kept whatever was
    // returned. Otherwise a negative result alone is not enough: an error reply is negative too,
    // and such a stop is not repeated.
    if (m_sender.LineGone(stop.address))
    {
        stop.lineGone = true;
        Keep(stop);
    }
    else if (result < 0 && m_sender.WouldTurnAway(stop.address, stop.command.id))
        Keep(stop);
    return result;
}

// Holds m_kept to one entry per camera and kind. The newer command takes over the place of the
// older one, so the sending order stays the same.
void HeldControls::Keep(const Kept& stop)
{
    for (Kept& kept : m_kept)
        if (kept.address == stop.address && kept.kind == stop.kind)
        {
            kept = stop;
            return;
        }
    m_kept.push_back(stop);
}

void HeldControls::Drop(const wxString& address, Kind kind)
{
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(),
                                [&](const Kept& kept) { return kept.address == address && kept.kind == kind; }),
                 m_kept.end());
}

void HeldControls::DropDrives(const wxString& address)
{
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(),
                                [&](const Kept& kept) { return kept.address == address && kept.drive; }),
                 m_kept.end());
}

bool HeldControls::Has(const wxString& address, Kind kind) const
{
    return std::any_of(m_kept.begin(), m_kept.end(),
                       [&](const Kept& kept) { return kept.address == address && kept.kind == kind; });
}

bool HeldControls::HasStopOf(const wxString& address, Kind kind) const
{
    return std::any_of(m_kept.begin(), m_kept.end(), [&](const Kept& kept) {
        return kept.address == address && kept.kind == kind && !kept.drive;
    });
}

bool HeldControls::HasStop(const wxString& address) const
{
    return std::any_of(m_kept.begin(), m_kept.end(),
                       [&](const Kept& kept) { return kept.address == address && !kept.drive; });
}

bool HeldControls::HasStopsToSend() const
{
    return std::any_of(m_kept.begin(), m_kept.end(), [](const Kept& kept) { return !kept.lineGone; });
}

bool HeldControls::HasStopsWaitingForLine() const
{
    return std::any_of(m_kept.begin(), m_kept.end(), [](const Kept& kept) { return kept.lineGone; });
}

void HeldControls::SendKept()
{
    // Handlers that run during a send may add to m_kept, so the loop works on a local list.
    // Whatever is put back waits for the next call and is not tried twice in this one.
    std::vector<Kept> all;
    all.swap(m_kept);
    for (const Kept& stop : all)
    {
        // A newer stop of the same kind, kept while an earlier one went out, wins.
        if (Has(stop.address, stop.kind))
            continue;
        // A lost stop is reported because the camera may still be moving; a drive that never went
        // out needs no notice.
        if (!m_sender.Knows(stop.address))
        {
            if (!stop.drive)
                ReportLost(stop);
        }
        else if (m_sender.WouldTurnAway(stop.address, stop.command.id))
            Keep(stop);
        else if (stop.drive)
            SendDrive(stop.address, stop.kind, stop.command);
        else
            SendOrKeep(stop);
    }
}

void HeldControls::Forget(const wxString& address)
{
    ForgetDrives(address);
    // Entries of other cameras are put back in their old order.
    std::vector<Kept> all;
    all.swap(m_kept);
    for (const Kept& stop : all)
    {
        if (stop.address != address)
            m_kept.push_back(stop);
        else if (!stop.drive)
            ReportLost(stop);
    }
}

void HeldControls::ForgetAll()
{
    m_moving.clear();
    std::vector<Kept> all;
    all.swap(m_kept);
    for (const Kept& stop : all)
        if (!stop.drive)
            ReportLost(stop);
}

void HeldControls::ReportLost(const Kept& stop)
{
    PostLogMessage(wxString::Format("The stop for %s was not sent.", stop.address));
}
