/*
 * Requests and replies of one COM line meet here. Send writes a packet and polls the port itself;
 * between sends a timer polls it. Both read through ReadWaiting, which gathers bytes in m_pending,
 * and TakeMessages cuts them into messages for Route. Route offers a message first to the request
 * in m_awaited, then to the camera's commands still due a reply, then to its late request, and
 * else logs it as unasked. Send therefore learns its outcome from m_awaited, which must be set
 * before the event loop or a read runs.
 */
#include "Camera/SerialLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <wx/app.h>

#include "Camera/TrafficLine.h"
#include "Camera/ViscaReplyForm.h"
#include "Common/Log.h"
#include "Platform/Serial/SerialPort.h"
#include "Platform/Serial/SharedSerialLines.h"

namespace
{
// A silent camera gets about one second: ten empty polls, each followed by a 100 ms pause. A poll
// that reads something uses up its turn without pausing.
constexpr int kReplyPolls = 10;
constexpr int kPollPauseMs = 100;
constexpr int kPollTimerMs = 60;
// Counted in timer ticks: 500 at 60 ms are 30 s.
constexpr int kIdleTicksBeforeStop = 500;
constexpr int kReadSize = 64;
// Longer than any message: bytes that gather without one are noise.
constexpr size_t kLongestPending = 64;

// Weak pointers, so this table finds a line for the next transport without keeping it alive.
std::map<const SerialPort*, std::weak_ptr<SerialLine>>& Lines()
{
    static std::map<const SerialPort*, std::weak_ptr<SerialLine>> lines;
    return lines;
}

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A nested pass would assert in wx 3.2: inside one, go straight on.
void YieldIfNeeded()
{
    // wxAppConsole, not wxTheApp: this layer links only the base library.
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->Yield(true);
}

// Camera x (request address 8x) answers with (x + 8) in the high nibble.
unsigned char ReplyAddressOf(unsigned char requestAddress)
{
    // Request 81 gives 90 and 87 gives F0. The broadcast address 88 gives 0, which TakeForAwaited
    // matches with a reply from any camera.
    const int camera = requestAddress & 0x0F;
    return camera == 8 ? 0 : static_cast<unsigned char>(0x80 | ((camera & 0x07) << 4));
}

int TypeOf(const unsigned char* message, int length)
{
    // The high nibble of the second byte: 4 an acknowledge, 5 a completion or an answer, 6 an
    // error. So 90 41 FF gives 4; a single byte gives 0, which is none of them.
    return length >= 2 ? message[1] >> 4 : 0;
}

bool IsError(const unsigned char* message, int length)
{
    return length == 4 && TypeOf(message, length) == 6 && message[3] == 0xFF;
}
} // namespace

std::shared_ptr<SerialLine> SerialLine::Of(SerialPort* port)
{
    if (port == nullptr)
        return nullptr;
    if (std::shared_ptr<SerialLine> line = Lines()[port].lock())
        return line;
    // Plain new, as make_shared cannot reach the private constructor.
    std::shared_ptr<SerialLine> line(new SerialLine(port));
    Lines()[port] = line;
    return line;
}

SerialLine::SerialLine(SerialPort* port)
    : m_port(port)
    , m_heldInTable(SharedSerialLines::Hold(port))
    , m_timer(this, ID_SERIAL_POLL_TIMER)
{
    Bind(wxEVT_TIMER, &SerialLine::OnPollTimer, this);
}

SerialLine::~SerialLine()
{
    m_timer.Stop();
    // The key is a raw pointer, so the entry goes before the use of the port is given back: a
    // later port at the same address must not find it.
    Lines().erase(m_port);
    if (m_heldInTable)
        SharedSerialLines::Release(m_port);
}

CameraReply SerialLine::Send(const unsigned char* packet, int length, const wxString& address,
                             const Request& request)
{
    // The wait runs the event loop: the line outlives a release made in it.
    const std::shared_ptr<SerialLine> keep = shared_from_this();
    const unsigned char replyAddress = ReplyAddressOf(packet[0]);
    Camera& camera = CameraOf(replyAddress);
    camera.address = address;
    // True when this call was made from the event loop pass of another Send on this line, which is
    // still waiting further up the stack.
    const bool nested = m_awaited.has_value();
    // The poll goes on after the send when it ran before it: other cameras'
    // late replies still reach the log.
    const bool polling = m_timer.IsRunning() && !nested;
    CameraReply reply;
    // The exits for a dead line and for a nested request leave the timer stopped; the others start
    // it again as their conditions say.
    m_timer.Stop();
    m_idleTicks = 0;
    SleepMs(50);
    // What came before the request answers earlier ones.
    if (!nested)
    {
        // Skipped when nested: the bytes gathered so far may be the start of the outer request's
        // reply, and flushing would lose it.
        ReadWaiting();
        FlushPending();
    }
    ReportLeftOut();
    // A line that failed is looked for again here, so the next key after
    // its device is back works without a tick.
    if (!m_port->WorksOrReopens() || !m_port->Write(packet, length))
    {
        ReportDeadLine(address, true);
        reply.result = -2;
        reply.kind = CameraReply::Kind::LineGone;
        return reply;
    }
    PostLogMessage(FormatTrafficLine("TX: ", packet, length));
    if (nested)
    {
        // The outer wait reads this command's acknowledge and completion; the count lets Route log
        // them as replies instead of unasked messages.
        if (!request.inquiry)
            ++camera.repliesDue;
        return reply;
    }

    // From here a Send started by the event loop sees itself as nested and only writes.
    m_awaited.emplace();
    m_awaited->replyAddress = replyAddress;
    m_awaited->request = request;
    YieldIfNeeded();
    SleepMs(10);
    // An acknowledge does not end the loop: the command goes on waiting for its completion until
    // the polls run out.
    for (int poll = 1; poll <= kReplyPolls && !m_awaited->done && !m_port->Failed(); ++poll)
    {
        if (!ReadWaiting())
            SleepMs(kPollPauseMs);
    }
    // Moved out and cleared before any exit below, or every later Send would count as nested and
    // the timer would read nothing.
    Awaited awaited = std::move(*m_awaited);
    m_awaited.reset();
    if (awaited.done || awaited.acknowledged)
    {
        reply = std::move(awaited.reply);
        if (!awaited.done)
        {
            // The completion is still to come: it is this command's reply.
            ++camera.repliesDue;
            reply.kind = CameraReply::Kind::Done;
            // The acknowledge alone counts as success, with its own length: 90 41 FF gives 3.
            reply.result = static_cast<int>(reply.payload.size());
        }
        const bool error = reply.kind == CameraReply::Kind::Error;
        if (error)
        {
            PostLogMessage("Error");
            reply.result = -1;
        }
        // A command that succeeded may have more to come, so it starts the timer; an inquiry or an
        // error only resumes a poll that ran before.
        if ((!error && !request.inquiry) || polling)
            m_timer.Start(kPollTimerMs);
        return reply;
    }
    // Tested after the reply, so an answer or acknowledge that arrived before the line failed
    // still counts.
    if (m_port->Failed())
    {
        ReportDeadLine(address, false);
        reply.result = -2;
        reply.kind = CameraReply::Kind::LineGone;
        return reply;
    }
    // The expected length is kept too, so that MessageLength can still cut the answer correctly
    // when it arrives after this request has ended.
    camera.late = true;
    camera.lateLength = request.inquiry ? request.answerLength : 0;
    if (polling)
        m_timer.Start(kPollTimerMs);
    if (request.tellSilence)
        PostLogMessage(wxString::Format("The camera %s did not answer.", address));
    return reply;
}

bool SerialLine::ReadWaiting()
{
    bool any = false;
    // Only what waits now: a babbling line would keep the loop going.
    int waiting = m_port->BytesWaiting();
    while (waiting > 0)
    {
        unsigned char bytes[kReadSize];
        const int got = m_port->Read(bytes, std::min(waiting, kReadSize));
        if (got <= 0)
            break;
        any = true;
        waiting -= got;
        m_pending.insert(m_pending.end(), bytes, bytes + got);
        TakeMessages();
    }
    return any;
}

void SerialLine::TakeMessages()
{
    size_t start = 0;
    while (start < m_pending.size())
    {
        const int left = static_cast<int>(m_pending.size() - start);
        const int length = MessageLength(m_pending.data() + start, left);
        // An unfinished message stays in m_pending until the next read brings its tail.
        if (length == 0)
            break;
        Route(m_pending.data() + start, length);
        start += static_cast<size_t>(length);
    }
    // Removed in one go after the loop, because Route works on pointers into m_pending.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(start));
    if (m_pending.size() > kLongestPending)
        FlushPending();
}

int SerialLine::MessageLength(const unsigned char* bytes, int count) const
{
    if (IsReplyAddress(bytes[0]) && count >= 2 && bytes[1] == 0x50)
    {
        // An answer of a known length is taken by it: its value bytes may be FF.
        const auto camera = m_cameras.find(bytes[0]);
        // With a known length of 16 and a value byte FF in fifth place, a search for the first FF
        // would cut the answer after 5 bytes. The waiting inquiry's length goes before the late
        // one's.
        int known = 0;
        if (m_awaited && m_awaited->request.inquiry &&
            (m_awaited->replyAddress == bytes[0] || m_awaited->replyAddress == 0))
            known = m_awaited->request.answerLength;
        else if (camera != m_cameras.end() && camera->second.late)
            known = camera->second.lateLength;
        if (known > 0)
        {
            if (count < known)
                return 0;
            // Without an FF at the expected end the length does not fit this message, and the
            // first FF decides after all.
            if (bytes[known - 1] == 0xFF)
                return known;
        }
    }
    // Two messages read together are cut one at a time: 90 41 FF 90 51 FF gives 3, and the next
    // call starts at the second 90.
    const unsigned char* end = std::find(bytes, bytes + count, 0xFF);
    if (end != bytes + count)
        return static_cast<int>(end - bytes) + 1;
    // Not whole yet: a reply whose tail is on its way waits for it; other
    // bytes without an end are noise.
    return IsReplyStart(bytes, count) ? 0 : count;
}

void SerialLine::Route(const unsigned char* message, int length)
{
    const bool reply = IsReplyMessage(message, length) || IsInquiryAnswer(message, length);
    if (!reply)
    {
        LogUnasked("RX (noise): ", message, length, wxString());
        return;
    }
    Camera& camera = CameraOf(message[0]);
    if (TakeForAwaited(camera, message, length))
        return;
    const int type = TypeOf(message, length);
    // An acknowledge leaves the count, a completion or error lowers it: with one reply due, 90 41
    // FF keeps 1 and 90 51 FF makes it 0.
    if (camera.repliesDue > 0 && type >= 4)
    {
        LogReply(message, length);
        if (type != 4)
            --camera.repliesDue;
        return;
    }
    if (camera.late)
    {
        // After a late acknowledge the completion may follow, so the camera stays late until
        // another type comes.
        if (type != 4)
            camera.late = false;
        LogUnasked("RX (late): ", message, length, wxString::Format("(a late reply from %s)", camera.address));
        return;
    }
    LogUnasked("RX (unasked): ", message, length, wxString::Format("(from %s)", camera.address));
}

// True means the message is used up; false lets Route try the camera's other states.
bool SerialLine::TakeForAwaited(Camera& camera, const unsigned char* message, int length)
{
    if (!m_awaited || m_awaited->done)
        return false;
    Awaited& awaited = *m_awaited;
    if (awaited.replyAddress != 0 && awaited.replyAddress != message[0])
        return false;
    const int type = TypeOf(message, length);
    const bool error = IsError(message, length);
    if (awaited.request.inquiry)
    {
        // The acknowledge and completion of a command sent inside this wait
        // are that command's.
        if (!error && !IsInquiryAnswer(message, length))
            return false;
        // Three bytes are address, type and FF with no value between them.
        if (!error && camera.repliesDue > 0 && length == 3)
            return false;
    }
    else if (type == 4)
    {
        LogReply(message, length);
        awaited.acknowledged = true;
        // Kept in case no completion comes in time; a completion or error overwrites it below.
        awaited.reply.payload.assign(message, message + length);
        return true;
    }
    else if (type != 5 && !error)
        return false;
    LogReply(message, length);
    // The reply's own message ends the request's lateness.
    camera.late = false;
    awaited.done = true;
    awaited.reply.kind = error                     ? CameraReply::Kind::Error
                         : awaited.request.inquiry ? CameraReply::Kind::Answer
                                                   : CameraReply::Kind::Done;
    // Send turns this into -1 for an error.
    awaited.reply.result = length;
    awaited.reply.payload.assign(message, message + length);
    return true;
}

void SerialLine::FlushPending()
{
    if (m_pending.empty())
        return;
    LogUnasked("RX (noise): ", m_pending.data(), static_cast<int>(m_pending.size()), wxString());
    m_pending.clear();
}

SerialLine::Camera& SerialLine::CameraOf(unsigned char replyAddress)
{
    // An unknown address gets an entry here. Entries are not removed, and a std::map keeps
    // references valid when others are added, so Send can hold its camera across the event loop.
    Camera& camera = m_cameras[replyAddress];
    // Until a Send names the camera, its name is worked back from the reply address: 90 on COM3
    // gives COM3:81, and the broadcast entry 0 gives COM3:88.
    if (camera.address.empty())
        camera.address = wxString::Format("%s:%02X", PortName(), 0x80 | (((replyAddress >> 4) - 8) & 0x0F));
    return camera;
}

void SerialLine::LogReply(const unsigned char* message, int length)
{
    PostLogMessage(FormatTrafficLine("RX: ", message, length));
}

void SerialLine::LogUnasked(const wxString& prefix, const unsigned char* bytes, int length, const wxString& note)
{
    // First, so the count of lines left out earlier stands before the newer message.
    ReportLeftOut();
    if (m_budget.Take(LineBudget::Clock::now()))
        PostLogMessage(FormatTrafficLine(prefix, bytes, length, note));
}

void SerialLine::ReportLeftOut()
{
    const int count = m_budget.LeftOutBefore(LineBudget::Clock::now());
    if (count > 0)
        PostLogMessage(wxString::Format("%s: %d more replies left out of the log.", PortName(), count));
}

void SerialLine::ReportDeadLine(const wxString& address, bool atWrite)
{
    // Compares the port's failure count with the one last told, so repeated sends to the same dead
    // line log it once and a new failure is told again.
    if (m_reportedFailure == m_port->Failures())
        return;
    m_reportedFailure = m_port->Failures();
    if (atWrite)
        PostLogMessage("Fail to write.");
    // The part before the colon is the port: COM3:81 gives COM3.
    PostLogMessage(wxString::Format("%s: the line does not take data (the device is gone?) Camera: %s",
                                    address.BeforeFirst(':'), address));
}

wxString SerialLine::PortName() const
{
    return wxString::Format("COM%d", m_port->ComNumber());
}

void SerialLine::OnPollTimer(wxTimerEvent&)
{
    // A send waits for its reply: what comes is read there.
    if (m_awaited)
        return;
    ReportLeftOut();
    // A tick that read something does not count as idle.
    if (ReadWaiting())
        return;
    if (m_port->Failed())
    {
        // Nothing more can be read until a Send finds the line working again.
        m_timer.Stop();
        return;
    }
    if (m_idleTicks++ > kIdleTicksBeforeStop)
    {
        m_timer.Stop();
        m_idleTicks = 0;
    }
    SleepMs(10);
    YieldIfNeeded();
}
