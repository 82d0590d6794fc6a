#include "ReplyCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "CamsimLog.h"

using namespace veldran::test;

namespace stress {

namespace {

constexpr size_t kHeader = 8;
// The longest a version inquiry may wait outside the exchanges (its reply
// time and a second datagram's), with room for a loaded machine.
constexpr int64_t kAwaitedUs = 4000000;
// A request reaches the simulator within this of its log line.
constexpr int64_t kDeliveryUs = 1000000;
constexpr int64_t kLoggedUs = 200000;

const std::string kRequest = "[0] TX: ";
const std::string kTaken = "[1] RX: ";

// The bytes of a traffic line after its prefix, up to its note.
std::vector<uint8_t> BytesAfter(const std::string& text, size_t start)
{
    std::vector<uint8_t> bytes;
    for (size_t i = start; i + 1 < text.size(); i += 3)
    {
        char* end = nullptr;
        const std::string digits = text.substr(i, 2);
        const long value = std::strtol(digits.c_str(), &end, 16);
        if (end != digits.c_str() + 2 || (i + 2 < text.size() && text[i + 2] != ' '))
            break;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

unsigned long SequenceOf(const std::vector<uint8_t>& datagram)
{
    return (static_cast<unsigned long>(datagram[4]) << 24) | (static_cast<unsigned long>(datagram[5]) << 16) |
           (static_cast<unsigned long>(datagram[6]) << 8) | datagram[7];
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes)
        text += std::string{digits[b >> 4], digits[b & 0x0F], ' '};
    return text;
}

std::string HostOf(const std::string& endpoint)
{
    return endpoint.substr(0, endpoint.rfind(':'));
}

bool IsVersionInquiry(const std::vector<uint8_t>& datagram)
{
    static const std::vector<uint8_t> inquiry{0x81, 0x09, 0x00, 0x02, 0xFF};
    return datagram.size() == kHeader + inquiry.size() && std::equal(inquiry.begin(), inquiry.end(), datagram.begin() + kHeader);
}

} // namespace

ReplyCheck::ReplyCheck()
{
    SetLogTarget(this);
}

ReplyCheck::~ReplyCheck()
{
    if (GetLogTarget() == this)
        SetLogTarget(nullptr);
}

void ReplyCheck::QueueLogText(const wxString& text)
{
    const int64_t now = CamsimNowUs();
    std::lock_guard<std::mutex> lock(m_lock);
    m_lines.push_back({now, text.ToStdString()});
}

std::vector<std::string> ReplyCheck::LogSince(int64_t fromUs) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> lines;
    for (const Line& line : m_lines)
        if (line.tUs >= fromUs)
            lines.push_back(std::to_string((line.tUs - fromUs) / 1000) + " ms: " + line.text);
    return lines;
}

std::vector<std::string> ReplyCheck::MistakenReplies(const StressWorld& world)
{
    std::vector<Line> lines;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        lines.assign(m_lines.begin() + static_cast<long>(m_checked), m_lines.end());
        m_checked = m_lines.size();
    }
    for (const Line& line : lines)
    {
        m_taken += line.text.compare(0, kTaken.size(), kTaken) == 0;
        m_requests += line.text.compare(0, kRequest.size(), kRequest) == 0;
    }
    const std::vector<Request> open = m_open;
    std::vector<std::string> found = Mistaken(lines, world);
    if (found.empty() || lines.empty())
        return found;
    // A simulator logs a datagram just after it sent it: a reply taken an
    // instant ago may not be in its log yet. Read the logs again once it
    // would be.
    const int64_t wait = lines.back().tUs + kLoggedUs - CamsimNowUs();
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
    m_open = open;
    return Mistaken(lines, world);
}

std::vector<std::string> ReplyCheck::Mistaken(const std::vector<Line>& lines, const StressWorld& world)
{
    // Every network simulator's datagrams by their bytes.
    std::map<std::vector<uint8_t>, std::vector<CamsimLogRecord>> received, sent;
    for (size_t sim = 0; sim < world.SimCount(); ++sim)
        if (!world.IsSerialSim(sim))
            for (CamsimLogRecord& record : world.AllTraffic(sim))
                (record.dir == "rx" ? received : sent)[record.bytes].push_back(std::move(record));

    std::vector<std::string> found;
    for (const Line& line : lines)
    {
        if (line.text.compare(0, kRequest.size(), kRequest) == 0)
        {
            Request request{line.tUs, BytesAfter(line.text, kRequest.size()), false};
            if (request.datagram.size() <= kHeader)
                continue;
            request.versionInquiry = IsVersionInquiry(request.datagram);
            // One exchange at a time: a request that does not wait outside
            // them starts only once the one before has ended.
            m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                        [&](const Request& open) {
                                            return (!request.versionInquiry && !open.versionInquiry) ||
                                                   (open.versionInquiry && line.tUs - open.tUs > kAwaitedUs);
                                        }),
                         m_open.end());
            m_open.push_back(std::move(request));
            continue;
        }
        if (line.text.compare(0, kTaken.size(), kTaken) != 0)
            continue;
        const std::vector<uint8_t> taken = BytesAfter(line.text, kTaken.size());
        if (taken.size() < kHeader)
            continue;
        // The exchange's own request waits as long as the handlers inside its wait run.
        const auto request = std::find_if(m_open.rbegin(), m_open.rend(), [&](const Request& open) {
            return SequenceOf(open.datagram) == SequenceOf(taken) &&
                   (&open == &m_open.back() || line.tUs - open.tUs <= kAwaitedUs);
        });
        if (request == m_open.rend())
        {
            std::string inFlight;
            for (const Request& open : m_open)
                inFlight += " [" + Hex(open.datagram) + "]";
            found.push_back("the reply " + Hex(taken) + "was taken, but no request in flight has its sequence number:" +
                            (inFlight.empty() ? std::string(" none in flight") : inFlight));
            continue;
        }
        // The camera that received the request: the nearest in time.
        const CamsimLogRecord* camera = nullptr;
        for (const CamsimLogRecord& record : received[request->datagram])
            if (std::llabs(record.tUs - request->tUs) <= kDeliveryUs &&
                (!camera || std::llabs(record.tUs - request->tUs) < std::llabs(camera->tUs - request->tUs)))
                camera = &record;
        const std::string what = "the reply " + Hex(taken) + "taken by the request " + Hex(request->datagram);
        if (!camera)
        {
            found.push_back(what + "came though no camera received that request");
            continue;
        }
        const std::string host = HostOf(camera->local);
        const auto fromCamera = [&](const CamsimLogRecord& reply) {
            // A simulator logs a datagram just after it sent it.
            return HostOf(reply.local) == host && reply.tUs >= camera->tUs && reply.tUs <= line.tUs + kLoggedUs;
        };
        const std::vector<CamsimLogRecord>& replies = sent[taken];
        if (std::none_of(replies.begin(), replies.end(), fromCamera))
        {
            std::string senders;
            for (const CamsimLogRecord& reply : replies)
                senders += " " + reply.local + " " + std::to_string((reply.tUs - camera->tUs) / 1000) + " ms after it;";
            found.push_back(what + "was not sent by " + host + ", the camera that request went to, after it; sent by:" +
                            (senders.empty() ? std::string(" none") : senders));
        }
    }
    return found;
}

std::string ReplyCheck::SerialReplyProblem(const StressWorld& world, const StressWorld::Camera& camera,
                                           int64_t sentUs, const std::vector<uint8_t>& taken)
{
    // A camera's replies carry its number plus 8 in the high nibble; an
    // inquiry's answer is y0 50, an acknowledge or completion of another
    // request y0 4z or y0 5z.
    const uint8_t address = static_cast<uint8_t>(0x80 | ((camera.serialId & 0x07) << 4));
    if (taken.size() < 3 || taken[0] != address || taken[1] != 0x50)
        return "the reply " + Hex(taken) + "was taken by an inquiry of " + camera.address.ToStdString() +
               ", whose answers start with " + Hex({address, 0x50});
    for (const CamsimLogRecord& record : world.AllTraffic(camera.sim))
        if (record.dir == "tx" && record.camera == camera.serialId && record.tUs >= sentUs && record.bytes == taken)
            return "";
    return "the reply " + Hex(taken) + "was taken by an inquiry of " + camera.address.ToStdString() +
           ", which did not send it after that inquiry";
}

} // namespace stress
