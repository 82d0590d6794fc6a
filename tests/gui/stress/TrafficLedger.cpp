/*
 * Checks what the simulated cameras received against what the run booked as sent. The run first
 * fills the ledger with drives and stops, operation spans and its own requests; the checks then
 * read the simulators' logs and return one text for each finding, so an empty result means nothing
 * was found. Each log record passes through two shared steps: one decides whether its bytes are a
 * drive or a stop, the other finds the camera that got it. Drives and stops are matched by order
 * within a camera and kind, other packets by time, so bookings must be made in the order of
 * sending.
 */
#include "TrafficLedger.h"

#include <algorithm>

using namespace veldran::test;

namespace stress {

// Works on the bytes after the address byte, so the result doesn't depend on which camera was
// addressed. For example 81 01 06 01 05 05 03 03 FF leaves eight bytes in p, and 03 03 at p[5] and
// p[6] makes it a pan-tilt stop; any other pair there is a drive.
std::optional<TrafficLedger::Packet> TrafficLedger::Classify(const CamsimLogRecord& record)
{
    if (record.dir != "rx")
        return std::nullopt;
    // Over the network the VISCA packet follows an 8-byte header.
    const size_t start = record.via == "udp" ? 8 : 0;
    // Without an address byte the range below would begin past the end of the record. A record of
    // exactly that length passes and gives an empty p, which both size checks turn away before any
    // index is read.
    if (record.bytes.size() < start + 1)
        return std::nullopt;
    const std::vector<uint8_t> p(record.bytes.begin() + static_cast<long>(start) + 1, record.bytes.end());
    if (p.size() == 8 && p[0] == 0x01 && p[1] == 0x06 && p[2] == 0x01 && p[7] == 0xFF)
        return Packet{Motion::PanTilt, p[5] == 0x03 && p[6] == 0x03};
    if (p.size() == 5 && p[0] == 0x01 && p[1] == 0x04 && p[2] == 0x07 && p[4] == 0xFF)
        return Packet{Motion::Zoom, p[3] == 0x00};
    return std::nullopt;
}

void TrafficLedger::Issued(const wxString& address, Motion motion, bool stop)
{
    m_issued[{address.ToStdString(), motion}].push_back(stop);
}

size_t TrafficLedger::IssuedCount() const
{
    size_t count = 0;
    for (const auto& entry : m_issued)
        count += entry.second.size();
    return count;
}

// Stops at the tail go first, then one drive: drive, stop, drive, stop becomes drive, stop. An
// empty list stays empty.
void TrafficLedger::WithdrawDrive(const wxString& address, Motion motion)
{
    std::vector<bool>& issued = m_issued[{address.ToStdString(), motion}];
    while (!issued.empty() && issued.back())
        issued.pop_back();
    if (!issued.empty())
        issued.pop_back();
}

// The simulator and the serial number are needed together, since camera 1 exists on both lines.
// Network cameras carry number 0, so a network record matches on its simulator alone.
const StressWorld::Camera* TrafficLedger::Receiver(const StressWorld& world, size_t sim, const CamsimLogRecord& record)
{
    // The simulator's own view: a serial packet whose address is no camera's gives 0.
    const int serialId = record.via == "serial" ? record.camera : 0;
    if (record.via == "serial" && serialId == 0)
        return nullptr;
    for (const StressWorld::Camera& camera : world.Control())
        if (camera.sim == sim && camera.serialId == serialId)
            return &camera;
    return nullptr;
}

// Reads only the live incarnation's log, so a drive that a killed simulator received last is not
// reported, even after it is made again.
std::vector<std::string> TrafficLedger::UnstoppedDrives(const StressWorld& world, const std::vector<Drive>& held) const
{
    std::vector<std::string> found;
    for (size_t sim = 0; sim < world.SimCount(); ++sim)
    {
        const CamsimProcess* live = world.Live(sim);
        if (!live)
            continue;
        // Per camera and kind: whether its last packet of that kind was a drive.
        std::map<Key, bool> moving;
        for (const CamsimLogRecord& record : live->Log())
        {
            const std::optional<Packet> packet = Classify(record);
            const StressWorld::Camera* camera = packet ? Receiver(world, sim, record) : nullptr;
            // Each packet overwrites the one before, so after the loop only the last of each kind
            // counts.
            if (camera)
                moving[{camera->address.ToStdString(), packet->motion}] = !packet->stop;
        }
        for (const auto& [key, drives] : moving)
            if (drives && std::find(held.begin(), held.end(), key) == held.end())
                found.push_back(key.first + " (" + world.SimName(sim) + ") got no " + Name(key.second) +
                                " stop after its last drive");
    }
    return found;
}

// Walks each received list against the issued one, taking the earliest issued entry that fits and
// never going back. With drive, stop, drive, stop issued, a received drive, drive, stop matches
// entries 0, 2 and 3; the skipped stop is allowed to be missing.
std::vector<std::string> TrafficLedger::MisdirectedCommands(const StressWorld& world) const
{
    // Per camera and kind, what it received, in the order it arrived.
    std::map<Key, std::vector<bool>> received;
    for (size_t sim = 0; sim < world.SimCount(); ++sim)
        for (const CamsimLogRecord& record : world.AllTraffic(sim))
        {
            const std::optional<Packet> packet = Classify(record);
            const StressWorld::Camera* camera = packet ? Receiver(world, sim, record) : nullptr;
            if (camera)
                received[{camera->address.ToStdString(), packet->motion}].push_back(packet->stop);
        }
    const auto word = [](bool stop) { return stop ? "stop" : "drive"; };
    std::vector<std::string> found;
    m_matched = 0;
    for (const auto& [key, got] : received)
    {
        const auto it = m_issued.find(key);
        // A camera with nothing booked gets this empty list, so its first packet is reported.
        const std::vector<bool> none;
        const std::vector<bool>& issued = it == m_issued.end() ? none : it->second;
        // Issued ones may be missing (the camera was dead, a stop replaced a
        // drive still to go); none may come out of order or from nowhere.
        size_t next = 0;
        bool lastWasStop = false;
        for (size_t i = 0; i < got.size(); ++i)
        {
            if (got[i] && lastWasStop && i > 0)
            {
                // A repeated stop counts as matched but leaves next alone, so it uses up no later
                // issued stop.
                ++m_matched;
                continue; // the same stop once more
            }
            size_t at = next;
            while (at < issued.size() && issued[at] != got[i])
                ++at;
            if (at == issued.size())
            {
                found.push_back(key.first + " received " + Name(key.second) + " " + word(got[i]) + " " +
                                std::to_string(i + 1) + " of " + std::to_string(got.size()) + ", but after the " +
                                std::to_string(next) + " of " + std::to_string(issued.size()) +
                                " issued to it that it matched no " + word(got[i]) + " was issued");
                // One finding is enough for this camera and kind: next has no valid position to go
                // on from.
                break;
            }
            ++m_matched;
            next = at + 1;
            lastWasStop = got[i];
        }
    }
    return found;
}

// The offset skips the address byte too, 9 being the 8-byte header plus one. The length is
// compared first, which keeps std::equal inside the record.
bool TrafficLedger::IsVersionInquiry(const CamsimLogRecord& record)
{
    static const std::vector<uint8_t> inquiry{0x09, 0x00, 0x02, 0xFF};
    const size_t start = record.via == "udp" ? 9 : 1;
    return record.bytes.size() == start + inquiry.size() &&
           std::equal(inquiry.begin(), inquiry.end(), record.bytes.begin() + static_cast<long>(start));
}

void TrafficLedger::Operation(const std::string& what, const std::vector<std::string>& commandsTo,
                              const std::vector<std::string>& inquiriesTo, int64_t fromUs, int64_t toUs)
{
    m_spans.push_back({what, commandsTo, inquiriesTo, fromUs, toUs});
}

void TrafficLedger::OwnRequest(const std::string& address, int64_t fromUs, int64_t toUs)
{
    // The address must stand first in inquiriesTo, as the stray check reads it with front(). The
    // exemption there covers commands as well as inquiries.
    m_ownRequests.push_back({"", {}, {address}, fromUs, toUs});
}

// Makes two passes over the traffic: the first finds when each operation really ended, the second
// reports packets inside that time that went to a camera not on the list for their kind.
std::vector<std::string> TrafficLedger::StrayOperationTraffic(const StressWorld& world) const
{
    // No slack at the end: each of the operation's sends waits for its reply,
    // so the camera received it before the operation ended; what is sent
    // right after (a page read going on, a camera ticked meanwhile being
    // identified) must not count.
    std::vector<std::string> found;
    if (m_spans.empty())
        return found;
    // The operation ends with its last send: after it the step may go on
    // with the operation's box open, whose loop lets other work run again.
    std::vector<int64_t> ends;
    for (const Span& span : m_spans)
    {
        int64_t end = -1;
        for (size_t sim = 0; sim < world.SimCount(); ++sim)
            for (const CamsimLogRecord& record : world.AllTraffic(sim))
            {
                const StressWorld::Camera* camera = record.dir == "rx" ? Receiver(world, sim, record) : nullptr;
                if (!camera || record.tUs < span.fromUs || record.tUs > span.toUs)
                    continue;
                const std::string address = camera->address.ToStdString();
                for (const std::vector<std::string>* to : {&span.commandsTo, &span.inquiriesTo})
                    if (std::find(to->begin(), to->end(), address) != to->end())
                        end = std::max(end, record.tUs);
            }
        // Kept at the same index as its span. If a span runs from 1000 to 5000 and its cameras
        // last received something at 3000, a packet elsewhere at 2500 is reported and one at 3500
        // is not. With nothing received, the booked end stands.
        ends.push_back(end < 0 ? span.toUs : end);
    }
    for (size_t sim = 0; sim < world.SimCount(); ++sim)
        for (const CamsimLogRecord& record : world.AllTraffic(sim))
        {
            const bool command = record.kind == "command";
            if (record.dir != "rx" || (!command && record.kind != "inquiry") || Classify(record) ||
                IsVersionInquiry(record))
                continue;
            const StressWorld::Camera* camera = Receiver(world, sim, record);
            // A packet addressed to no camera is still checked, under its simulator's name.
            const std::string address = camera ? camera->address.ToStdString() : world.SimName(sim) + " (no camera)";
            if (std::any_of(m_ownRequests.begin(), m_ownRequests.end(), [&](const Span& own) {
                    return own.inquiriesTo.front() == address && record.tUs >= own.fromUs && record.tUs <= own.toUs;
                }))
                continue;
            for (size_t i = 0; i < m_spans.size(); ++i)
            {
                const Span& span = m_spans[i];
                // The lists are separate, so a command to a camera that the operation was only to
                // inquire of is reported. A record inside two overlapping spans is judged against
                // each.
                const std::vector<std::string>& to = command ? span.commandsTo : span.inquiriesTo;
                if (record.tUs < span.fromUs || record.tUs > ends[i] ||
                    std::find(to.begin(), to.end(), address) != to.end())
                    continue;
                std::string bytes;
                for (uint8_t b : record.bytes)
                    bytes += wxString::Format("%02x ", b).ToStdString();
                found.push_back(address + " received the " + (command ? "command " : "inquiry ") + bytes +
                                "while " + span.what + " ran, which was not for it");
            }
        }
    return found;
}

} // namespace stress
