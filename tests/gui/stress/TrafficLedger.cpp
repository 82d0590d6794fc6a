#include "TrafficLedger.h"

#include <algorithm>

using namespace veldran::test;

namespace stress {

std::optional<TrafficLedger::Packet> TrafficLedger::Classify(const CamsimLogRecord& record)
{
    if (record.dir != "rx")
        return std::nullopt;
    // Over the network the VISCA packet follows an 8-byte header.
    const size_t start = record.via == "udp" ? 8 : 0;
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
    ++(stop ? m_stops : m_drives)[{address.ToStdString(), motion}];
}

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

std::vector<std::string> TrafficLedger::UnstoppedDrives(const StressWorld& world) const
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
            if (camera)
                moving[{camera->address.ToStdString(), packet->motion}] = !packet->stop;
        }
        for (const auto& [key, drives] : moving)
            if (drives)
                found.push_back(key.first + " (" + world.SimName(sim) + ") got no " + Name(key.second) +
                                " stop after its last drive");
    }
    return found;
}

std::vector<std::string> TrafficLedger::MisdirectedCommands(const StressWorld& world) const
{
    std::map<Key, int> drives;
    std::map<Key, int> stops;
    for (size_t sim = 0; sim < world.SimCount(); ++sim)
        for (const CamsimLogRecord& record : world.AllTraffic(sim))
        {
            const std::optional<Packet> packet = Classify(record);
            const StressWorld::Camera* camera = packet ? Receiver(world, sim, record) : nullptr;
            if (camera)
                ++(packet->stop ? stops : drives)[{camera->address.ToStdString(), packet->motion}];
        }
    const auto issued = [](const std::map<Key, int>& ledger, const Key& key) {
        const auto it = ledger.find(key);
        return it == ledger.end() ? 0 : it->second;
    };
    std::vector<std::string> found;
    for (const auto& [key, count] : drives)
        if (count > issued(m_drives, key))
            found.push_back(key.first + " received " + std::to_string(count) + " " + Name(key.second) +
                            " drives, " + std::to_string(issued(m_drives, key)) + " were issued to it");
    for (const auto& [key, count] : stops)
        if (issued(m_stops, key) + issued(m_drives, key) == 0)
            found.push_back(key.first + " received " + std::to_string(count) + " " + Name(key.second) +
                            " stops, none was issued to it");
    return found;
}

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

std::vector<std::string> TrafficLedger::StrayOperationTraffic(const StressWorld& world) const
{
    // No slack at the end: each of the operation's sends waits for its reply,
    // so the camera received it before the operation ended; what is sent
    // right after (a page read going on) must not count.
    std::vector<std::string> found;
    if (m_spans.empty())
        return found;
    for (size_t sim = 0; sim < world.SimCount(); ++sim)
        for (const CamsimLogRecord& record : world.AllTraffic(sim))
        {
            const bool command = record.kind == "command";
            if (record.dir != "rx" || (!command && record.kind != "inquiry") || Classify(record) ||
                IsVersionInquiry(record))
                continue;
            const StressWorld::Camera* camera = Receiver(world, sim, record);
            const std::string address = camera ? camera->address.ToStdString() : world.SimName(sim) + " (no camera)";
            for (const Span& span : m_spans)
            {
                const std::vector<std::string>& to = command ? span.commandsTo : span.inquiriesTo;
                if (record.tUs < span.fromUs || record.tUs > span.toUs ||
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
