#include "Camera/MyVISCASerialPort.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include <wx/app.h>

#include "Camera/LineBudget.h"
#include "Camera/TrafficLine.h"
#include "Camera/ViscaReplyForm.h"
#include "Common/Log.h"
#include "Platform/Serial/SerialPort.h"

namespace
{
// Command ids lie below it, inquiry ids above.
constexpr ViscaCommandId kFirstInquiryId = 0xF001A;
constexpr int kReplyPolls = 10;
constexpr int kIdleTicksBeforeStop = 500;

// Ports on which a send has written and not yet read its reply. Several cameras
// share one line, so this is per port, not per transport.
std::set<const SerialPort*> g_portsAwaitingReply;

// What may be logged of what a line sends, per port: the cameras of a line
// share its budget. A port's entry goes with its last transport, so a port
// opened later at the same place starts afresh.
struct LineLog
{
    LineBudget budget;
    int transports = 0;
};
std::map<const SerialPort*, LineLog> g_lineLogs;

class AwaitingReply
{
public:
    explicit AwaitingReply(const SerialPort* port) : m_port(port) { g_portsAwaitingReply.insert(port); }
    ~AwaitingReply() { g_portsAwaitingReply.erase(m_port); }
    AwaitingReply(const AwaitingReply&) = delete;
    AwaitingReply& operator=(const AwaitingReply&) = delete;

    static bool On(const SerialPort* port) { return g_portsAwaitingReply.count(port) != 0; }

private:
    const SerialPort* m_port;
};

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

// The text after the colon read as hexadecimal, as strtoul reads "0x" + text.
unsigned char AddressByte(const wxString& afterColon)
{
    const std::string text = "0x" + afterColon.ToStdString();
    return static_cast<unsigned char>(std::strtoul(text.c_str(), nullptr, 16) & 0xFF);
}

// A reply of the camera at the request's address (y0 for 8x, x the camera's
// number: y = x + 8); the broadcast address 88 is answered by every camera.
bool IsFromCamera(unsigned char replyByte, unsigned char requestAddress)
{
    const int camera = requestAddress & 0x0F;
    if (camera == 8)
        return IsReplyAddress(replyByte);
    return replyByte == static_cast<unsigned char>(0x80 | ((camera & 0x07) << 4));
}

// An inquiry's answer (y0 50 ...) or an error (y0 6z ...), not an
// acknowledge or completion of a command.
bool IsAnswerOrError(const unsigned char* message, int length)
{
    return length >= 2 && (message[1] == 0x50 || (message[1] >> 4) == 6);
}

// Only a whole error reply (y0 6z ee FF): a 6x byte in line noise is none.
bool IsWholeErrorMessage(const unsigned char* reply, int length)
{
    return length == 4 && IsReplyMessage(reply, length) && (reply[1] >> 4) == 6;
}

// The settings blocks answer with 16 bytes whose value bytes may be FF, so
// they are read by their length; 0 for every other id.
int KnownReplyLength(ViscaCommandId id)
{
    return id >= VISCA_INQ_BLOCK_0 && id <= VISCA_INQ_BLOCK_4 ? 16 : 0;
}

// Where the message starting at start ends: its FF, or the last byte there is.
int MessageEnd(const unsigned char* bytes, int start, int count)
{
    int end = start;
    while (end < count - 1 && bytes[end] != 0xFF)
        ++end;
    return end;
}
} // namespace

MyVISCASerialPort::MyVISCASerialPort(SerialPort* port)
    : m_pTimer(nullptr)
    , m_idleTicks(0)
    , m_hPort(port)
{
    m_pTimer = new wxTimer(this, ID_SERIAL_POLL_TIMER);
    Bind(wxEVT_TIMER, &MyVISCASerialPort::OnPollTimer, this);
    if (m_hPort)
        ++g_lineLogs[m_hPort].transports;
}

MyVISCASerialPort::~MyVISCASerialPort()
{
    if (m_pTimer->IsRunning())
        m_pTimer->Stop();
    delete m_pTimer;
    if (m_hPort && --g_lineLogs[m_hPort].transports == 0)
        g_lineLogs.erase(m_hPort);
}

int MyVISCASerialPort::Send(ViscaCommandId id, wxString address, int,
                            signed char p1, unsigned char p2, unsigned char p3, unsigned char p4,
                            unsigned char p5, unsigned char p6, unsigned char p7, unsigned char p8,
                            unsigned char p9, unsigned char p10, unsigned char p11, unsigned char p12,
                            unsigned char p13, unsigned char p14, unsigned char p15, unsigned char p16,
                            unsigned char p17, unsigned char p18)
{
    int length = 0;
    const unsigned char* templ = MakeCommand(id, &length, {static_cast<std::uint8_t>(p1), p2, p3, p4, p5, p6, p7, p8,
                                                           p9, p10, p11, p12, p13, p14, p15, p16, p17, p18});
    if (templ == nullptr || length <= 0 || length > BUFFER_SIZE)
        return -1;
    const int colon = address.Find(':');
    if (colon == wxNOT_FOUND)
        return -1;

    // The template is shared by every transport: work on a copy.
    unsigned char packet[BUFFER_SIZE];
    std::memcpy(packet, templ, static_cast<size_t>(length));
    packet[0] = AddressByte(address.Mid(static_cast<size_t>(colon) + 1));

    // A send nested in another one's wait must leave that one's buffer alone.
    const bool nested = m_hPort != nullptr && AwaitingReply::On(m_hPort);
    if (!nested)
    {
        std::memset(m_buffer, 0, sizeof m_buffer);
        std::memcpy(m_buffer, packet, static_cast<size_t>(length));
    }
    m_pTimer->Stop();
    m_idleTicks = 0;
    SleepMs(50);

    if (m_hPort == nullptr)
        return -1;
    // What came before the command is no reply to it.
    if (!nested)
        LogWaitingInput();
    // The replies left out before this command are told before it.
    ReportLeftOutReplies(Budget().LeftOut());
    // A line that failed is looked for again here, so the next key after
    // its device is back works without a tick.
    if (!m_hPort->WorksOrReopens() || !m_hPort->Write(packet, length))
    {
        ReportDeadLine(address);
        return -2;
    }
    PostLogMessage(FormatTrafficLine("TX: ", packet, length));
    if (nested)
        return 0;

    int r;
    {
        AwaitingReply awaiting(m_hPort);
        YieldIfNeeded();
        SleepMs(10);
        const int known = KnownReplyLength(id);
        r = known > 0 ? ReadReplyOfLength(known) : ReadReply(packet[0], id >= kFirstInquiryId);
    }
    if (r == 0 && !m_hPort->Failed())
        PostLogMessage(wxString::Format("The camera %s did not answer.", address));
    if (IsWholeErrorMessage(m_buffer, r))
    {
        PostLogMessage("Error");
        return -1;
    }
    if (id < kFirstInquiryId && r > 0)
    {
        std::memset(m_buffer, 0, sizeof m_buffer);
        m_pTimer->Start(60);
    }
    return r;
}

int MyVISCASerialPort::ReadReply(unsigned char requestAddress, bool inquiry)
{
    int last = 0;
    for (int poll = 1; poll <= kReplyPolls && !m_hPort->Failed(); ++poll)
    {
        const int got = m_hPort->BytesWaiting() > 0 ? m_hPort->Read(m_buffer, BUFFER_SIZE) : 0;
        if (got <= 0)
        {
            SleepMs(100);
            continue;
        }
        int start = 0;
        int ownStart = -1;
        int ownEnd = 0;
        for (int i = 0; i < got; ++i)
        {
            if (m_buffer[i] == 0xFF || i == got - 1)
            {
                LogReceived("RX: ", m_buffer + start, i + 1 - start);
                // Another camera on the line, or this one's acknowledge and
                // completion after an inquiry, answer a send nested in this wait.
                if (IsFromCamera(m_buffer[start], requestAddress) &&
                    (!inquiry || IsAnswerOrError(m_buffer + start, i + 1 - start)))
                {
                    ownStart = start;
                    ownEnd = i + 1;
                }
                start = i + 1;
            }
        }
        if (ownStart < 0)
            continue;
        // The reply the caller decodes is the camera's last message: give it from byte 0.
        last = ownEnd - ownStart;
        std::memmove(m_buffer, m_buffer + ownStart, static_cast<size_t>(last));
        if (got > 3)
            return last;
    }
    return last;
}

int MyVISCASerialPort::ReadReplyOfLength(int length)
{
    int kept = 0; // the start of an answer whose tail is still on the way
    int last = 0;
    for (int poll = 1; poll <= kReplyPolls && !m_hPort->Failed(); ++poll)
    {
        const int got = m_hPort->BytesWaiting() > 0 ? m_hPort->Read(m_buffer + kept, BUFFER_SIZE - kept) : 0;
        if (got <= 0)
        {
            SleepMs(100);
            continue;
        }
        const int count = kept + got;
        kept = 0;
        for (int start = 0; start < count;)
        {
            const int left = count - start;
            const bool answer = IsReplyAddress(m_buffer[start]) && (left == 1 || m_buffer[start + 1] == 0x50);
            if (answer && left < length)
            {
                std::memmove(m_buffer, m_buffer + start, static_cast<size_t>(left));
                kept = left;
                break;
            }
            const int end = answer ? start + length - 1 : MessageEnd(m_buffer, start, count);
            const int size = end + 1 - start;
            LogReceived("RX: ", m_buffer + start, size);
            last = size;
            if (answer || IsWholeErrorMessage(m_buffer + start, size))
            {
                for (int rest = end + 1; rest < count;)
                {
                    const int restEnd = MessageEnd(m_buffer, rest, count);
                    LogReceived("RX: ", m_buffer + rest, restEnd + 1 - rest);
                    rest = restEnd + 1;
                }
                std::memmove(m_buffer, m_buffer + start, static_cast<size_t>(size));
                return size;
            }
            start = end + 1;
        }
    }
    if (kept > 0)
    {
        LogReceived("RX: ", m_buffer, kept);
        return kept;
    }
    return last;
}

unsigned char* MyVISCASerialPort::GetPayload(unsigned char* reply, int replyLength, int* payloadLength)
{
    if (payloadLength != nullptr)
        *payloadLength = replyLength;
    return reply;
}

void MyVISCASerialPort::OnPollTimer(wxTimerEvent&)
{
    // Another camera's send on this line is waiting for its reply: the bytes are its.
    if (AwaitingReply::On(m_hPort))
        return;
    ReportLeftOutReplies(Budget().LeftOutBefore(LineBudget::Clock::now()));
    if (m_hPort->BytesWaiting() > 0 && LogLateReplies(m_hPort->Read(m_buffer, BUFFER_SIZE)))
        return;
    if (m_idleTicks++ > kIdleTicksBeforeStop)
    {
        m_pTimer->Stop();
        m_idleTicks = 0;
    }
    SleepMs(10);
    YieldIfNeeded();
}

bool MyVISCASerialPort::LogLateReplies(int got)
{
    if (got <= 0)
        return false;
    // A reply cut between two reads is put together again.
    std::vector<unsigned char> bytes;
    bytes.swap(m_partialReply);
    bytes.insert(bytes.end(), m_buffer, m_buffer + got);
    bool logged = false;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] != 0xFF)
            continue;
        const int size = static_cast<int>(i + 1 - start);
        if (IsReplyMessage(bytes.data() + start, size))
        {
            LogReceived("RX: ", bytes.data() + start, size);
            logged = true;
        }
        start = i + 1;
    }
    if (IsReplyStart(bytes.data() + start, static_cast<int>(bytes.size() - start)))
        m_partialReply.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    return logged;
}

void MyVISCASerialPort::LogWaitingInput()
{
    // The head of a reply the poll timer kept gets no tail from what is read here.
    m_partialReply.clear();
    // Only what waits now: a babbling line would keep the loop going.
    int waiting = m_hPort->BytesWaiting();
    unsigned char bytes[BUFFER_SIZE];
    while (waiting > 0)
    {
        const int got = m_hPort->Read(bytes, std::min(waiting, static_cast<int>(BUFFER_SIZE)));
        if (got <= 0)
            break;
        waiting -= got;
        for (int start = 0; start < got;)
        {
            const int end = MessageEnd(bytes, start, got);
            LogReceived("RX (late): ", bytes + start, end + 1 - start);
            start = end + 1;
        }
    }
}

void MyVISCASerialPort::LogReceived(const wxString& prefix, const unsigned char* bytes, int count)
{
    LineBudget& budget = Budget();
    const auto now = LineBudget::Clock::now();
    ReportLeftOutReplies(budget.LeftOutBefore(now));
    if (budget.Take(now))
        PostLogMessage(FormatTrafficLine(prefix, bytes, count));
}

LineBudget& MyVISCASerialPort::Budget() const
{
    return g_lineLogs[m_hPort].budget;
}

void MyVISCASerialPort::ReportDeadLine(const wxString& address)
{
    if (m_reportedFailure == m_hPort->Failures())
        return;
    m_reportedFailure = m_hPort->Failures();
    PostLogMessage("Fail to write.");
    PostLogMessage(wxString::Format("%s: the line does not take data (the device is gone?) Camera: %s",
                                    address.BeforeFirst(':'), address));
}

void MyVISCASerialPort::ReportLeftOutReplies(int count)
{
    if (count > 0)
        PostLogMessage(wxString::Format("%s: %d more replies left out of the log.", m_address.BeforeFirst(':'), count));
}
