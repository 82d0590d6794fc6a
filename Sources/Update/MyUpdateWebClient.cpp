/*
 * Drives the loader's Web update through one socket that the exchanges share. Each exchange starts
 * with an Exchange guard, connects, writes hand-built request bytes and, where the result depends
 * on it, collects the reply and judges it through HttpAnswer. PostUpload only announces a length;
 * UploadFile then delivers the body in pieces, and both derive header and tail from the same
 * helpers so that the totals agree. Because waiting may dispatch events, the guard's busy flag
 * keeps a nested call from disturbing the socket.
 */
#include "Update/MyUpdateWebClient.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <wx/filename.h>
#include <wx/socket.h>

#include "Common/Log.h"
#include "Common/OutsideTextWx.h"
#include "Update/FirmwareFile.h"
#include "Update/HttpAnswer.h"

namespace {
const char kUserAgent[] = "User-Agent: Quarnell.Manager/1.0\n";
const char kFormType[] = "Content-Type: application/x-www-form-urlencoded\n";
const char kTail[] = "\r\n--";
// Counts the four characters of kTail without its terminating null; the announced length and the
// bytes sent both rely on it.
constexpr std::size_t kTailSize = 4;
// Stands in the logged login request for what it must not show.
const char kLeftOut[] = "<left out>";

// Encodes the UTF-8 bytes one by one, so a character outside ASCII becomes several escapes: "a b&"
// gives "a+b%26", and a two-byte character gives two %XX groups.
std::string FormEncode(const wxString& value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type matters: with a signed char, bytes from 0x80 up would turn negative and
    // index outside the hex table.
    for (const unsigned char c : value.utf8_string())
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
            c == '-' || c == '.' || c == '_')
            encoded += static_cast<char>(c);
        else if (c == ' ')
            encoded += '+';
        else
        {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

// Takes values that are already encoded, which lets the logged copy put kLeftOut in the password's
// place as it stands.
std::string LoginForm(const std::string& encodedUser, const std::string& encodedPassword)
{
    return "username=" + encodedUser + "&password=" + encodedPassword + "&login=Login\n";
}

// One log line for each line of the request; the empty one that ends it is left out.
void PostRequestLines(const std::string& request)
{
    for (std::size_t at = 0; at < request.size();)
    {
        // Without a further line feed, find gives npos and min turns it into the size, so the last
        // piece is still logged and the loop ends. For "a\n\nb" the pieces start at 0, 2 and 3,
        // and the empty one at 2 is skipped.
        const std::size_t end = std::min(request.find('\n', at), request.size());
        if (end > at)
            PostLogMessage(OutsideTextFromBytes(std::string_view(request).substr(at, end - at)));
        at = end + 1;
    }
}
}

// One exchange: marks the client busy and closes its connection at the end.
class MyUpdateWebClient::Exchange
{
public:
    // m_owner is taken from the busy flag before the body sets it, so only the outermost guard
    // becomes the owner.
    explicit Exchange(MyUpdateWebClient& client) : m_client(client), m_owner(!client.m_busy)
    {
        m_client.m_busy = true;
    }
    ~Exchange()
    {
        // A refused nested call must leave the socket and the flag to the exchange still running.
        if (!m_owner)
            return;
        m_client.m_socket->Close();
        m_client.m_busy = false;
    }
    // False for a call made from inside a running exchange.
    bool Owned() const { return m_owner; }

private:
    MyUpdateWebClient& m_client;
    bool m_owner;
};

MyUpdateWebClient::MyUpdateWebClient(UpdateClock& clock)
    : m_clock(clock), m_socket(std::make_unique<wxSocketClient>())
{
}

// Defined here, where wxSocketClient is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
MyUpdateWebClient::~MyUpdateWebClient() = default;

std::string MyUpdateWebClient::MakeLoginForm(const wxString& user, const wxString& password)
{
    return LoginForm(FormEncode(user), FormEncode(password));
}

// These bytes count towards the length PostUpload announces and lead the first chunk of
// UploadFile, so both calls must be given the same path.
std::string MyUpdateWebClient::MakePartHeader(const wxString& path)
{
    return "Content-Disposition: form-data; name=\"datafile\"; filename=" +
           wxFileName(path).GetFullName().utf8_string() +
           "\"\nContent-Type: application/octet-stream\r\n\r\n";
}

// Leaves the header block open: the caller adds its own lines and the empty line that ends the
// request.
std::string MyUpdateWebClient::RequestHead(const char* method, const char* target,
                                           const wxString& host) const
{
    return std::string(method) + " " + target + " HTTP/1.0\nHost: " + host.utf8_string() + "\n" +
           kUserAgent;
}

bool MyUpdateWebClient::HttpGetRoot(const wxString& host, unsigned short port)
{
    Exchange exchange(*this);
    if (!exchange.Owned())
        return false;
    const std::string request =
        RequestHead("GET", "/", host) + "Content-Length: 0\n" + kFormType + "\n";
    if (!Connect(host, port))
    {
        PostLogMessage("ERR: Conenction failed for requesting login.");
        return false;
    }
    // Only the connection counts; whatever comes back is not looked at.
    Write(request);
    if (m_socket->WaitForRead(0, m_timeoutMs))
    {
        char reply[kChunkSize];
        m_socket->Read(reply, sizeof reply);
    }
    // Also reached when no reply came within the time-out.
    return true;
}

bool MyUpdateWebClient::PostCheckLogin(const wxString& host, const wxString& user,
                                       const wxString& password, unsigned short port)
{
    Exchange exchange(*this);
    if (!exchange.Owned())
        return false;
    if (!Connect(host, port))
    {
        PostLogMessage("ERR: Connection error for posting checklogin.");
        return false;
    }
    // The length counts everything written before the number itself.
    const std::string head = RequestHead("POST", "/checklogin.cgi", host);
    // "Content-Length: " itself adds 16 bytes: a head of 100 and a form of 50 bytes give the
    // number 166.
    const std::string before = head + MakeLoginForm(user, password) + "Content-Length: ";
    const std::string request = before + std::to_string(before.size()) + "\n" + kFormType + "\n";
    // The logged copy leaves out the password and the length, which would tell the password's.
    PostRequestLines(head + LoginForm(FormEncode(user), kLeftOut) + "Content-Length: " + kLeftOut + "\n" + kFormType +
                     "\n");
    if (!Write(request))
        return false;
    std::string bytes;
    const Answer got = ReadAnswer(bytes);
    if (got == Answer::Failed)
    {
        PostLogMessage("ERR: Disconnected");
        return false;
    }
    // A time-out fails the login even if part of an answer has come; only Closed and Full go on to
    // be judged.
    if (got == Answer::TimedOut)
    {
        PostLogMessage("ERR: No answer to the login.");
        return false;
    }
    const HttpAnswer answer(std::move(bytes));
    // Loaders take a login without a word, or answer the form with a redirect to their next page.
    const bool takenWithoutStatus = answer.IsEmpty() || answer.Status() / 100 == 3;
    if (!answer.IsSuccess() && !answer.IsEmpty())
        PostLogMessage("Login answer: " + answer.FirstLine());
    if (!takenWithoutStatus && !Taken(answer, "login"))
        return false;
    // Checked even after a 2xx status, since a rejected login can come back as an ordinary page
    // holding the form again.
    if (answer.Contains("/checklogin.cgi"))
    {
        PostLogMessage("Check the User ID and Password.");
        return false;
    }
    return true;
}

bool MyUpdateWebClient::PostUpload(const wxString& host, const wxString& path, unsigned short port)
{
    Exchange exchange(*this);
    if (!exchange.Owned())
        return false;
    if (!Connect(host, port))
    {
        PostLogMessage("ERR: Connection error while posting the upload.");
        return false;
    }
    FirmwareFile file;
    if (!file.Open(path))
        return false;
    // For a file of 1000 bytes and a part header of 120 the length is 1000 + 120 + 4 = 1124.
    const long long length =
        file.Size() + static_cast<long long>(MakePartHeader(path).size()) + kTailSize;
    // The loader wants this one line ended by a lone carriage return.
    const std::string request = RequestHead("POST", "/upload.cgi", host) +
                                "Content-Length: " + std::to_string(length) + "\r" + kFormType + "\n";
    // True means the whole request was written; no answer is read before the guard closes the
    // connection.
    return Write(request);
}

bool MyUpdateWebClient::UploadFile(const wxString& host, const wxString& path, unsigned short port)
{
    Exchange exchange(*this);
    if (!exchange.Owned())
        return false;
    const std::string header = MakePartHeader(path);
    if (!Connect(host, port))
    {
        PostLogMessage("ERR: Connection failed for uploading.");
        return false;
    }
    FirmwareFile file;
    if (!file.Open(path))
        return false;

    long long remaining = file.Size();
    std::vector<char> buffer(kChunkSize);
    // The file's next bytes behind prefix; false when the file yields fewer
    // than its size promised, which would break the announced length.
    const auto nextChunk = [&](std::string& chunk, std::size_t room) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<long long>(remaining, static_cast<long long>(room)));
        const std::size_t got = file.Read(buffer.data(), want);
        chunk.append(buffer.data(), got);
        remaining -= static_cast<long long>(got);
        // The tail joins the chunk that takes the file's last bytes, which may thereby grow to
        // kChunkSize + 4 bytes.
        if (remaining == 0)
            chunk.append(kTail, kTailSize);
        // The second condition makes an empty file fail, as nothing was wanted and nothing came.
        return got == want && got > 0;
    };

    std::string chunk = header;
    // The part header uses up room in the first chunk. With a header of 160 bytes, a file of 3000
    // goes out as 1300, 1460 and 240 file bytes on three connections. A header that fills the
    // chunk leaves no room, and the upload fails.
    if (!nextChunk(chunk, kChunkSize > header.size() ? kChunkSize - header.size() : 0))
    {
        PostLogMessage("ERR: Failed to read data.");
        return false;
    }
    bool first = true;
    for (;;)
    {
        if (!Write(chunk))
        {
            PostLogMessage("ERR: Disconnected");
            return false;
        }
        // Leaves the loop before the Close below, because the answer is read from this last
        // connection.
        if (remaining == 0)
            break;
        m_socket->Close();
        if (first)
            m_clock.Sleep(300);
        else
        {
            // Lets pending events run between chunks; the client stays busy meanwhile, so a
            // handler cannot start another exchange on the socket.
            m_clock.RunEventLoop();
            m_clock.Sleep(2);
        }
        first = false;
        chunk.clear();
        if (!nextChunk(chunk, kChunkSize))
        {
            PostLogMessage("ERR: Failed to read data.");
            return false;
        }
        if (!Connect(host, port))
        {
            PostLogMessage("ERR: Disconnected");
            return false;
        }
    }

    // The last connection's answer is the only sign the loader took the file.
    std::string bytes;
    // A time-out is not an error here: Taken judges whatever bytes arrived and reports an empty
    // answer itself.
    if (ReadAnswer(bytes) == Answer::Failed)
    {
        PostLogMessage("ERR: Disconnected");
        return false;
    }
    const HttpAnswer answer(std::move(bytes));
    if (!answer.IsEmpty())
        PostLogMessage("Upload answer: " + answer.FirstLine());
    return Taken(answer, "upload");
}

// The tests go upwards, each relying on those before it: with success already returned, a status
// from 200 to 399 is handled as a redirect, so 302 is logged with its Location and 404 as refused.
bool MyUpdateWebClient::Taken(const HttpAnswer& answer, const char* step)
{
    if (answer.IsSuccess())
        return true;
    const int status = answer.Status();
    if (answer.IsEmpty())
        PostLogMessage(wxString::Format("ERR: No answer to the %s.", step));
    else if (status == 0)
        PostLogMessage(wxString::Format("ERR: The %s answer is not HTTP.", step));
    else if (status < 200)
        PostLogMessage(wxString::Format("ERR: The %s got only an interim answer.", step));
    else if (status < 400 && answer.Location().empty())
        PostLogMessage(wxString::Format("ERR: The %s was redirected without a Location.", step));
    else if (status < 400)
        PostLogMessage(wxString::Format("ERR: The %s was redirected to %s", step, answer.Location()));
    else
        PostLogMessage(wxString::Format("ERR: The %s was refused.", step));
    return false;
}

bool MyUpdateWebClient::Connect(const wxString& host, unsigned short port)
{
    // Drops any earlier connection, so the socket can be reused for the next one.
    m_socket->Close();
    wxIPV4address address;
    if (host.empty() || !address.Hostname(host) || !address.Service(port))
        return false;
    // SetTimeout takes whole seconds, so the milliseconds are rounded up and kept to at least one:
    // 1500 gives 2, and 0 gives 1.
    m_socket->SetTimeout(std::max(1, (m_timeoutMs + 999) / 1000));
    m_socket->Connect(address, false);
    // The wait also ends with true when the attempt was refused, so IsConnected has to confirm the
    // connection.
    return m_socket->WaitOnConnect(0, m_timeoutMs) && m_socket->IsConnected();
}

bool MyUpdateWebClient::Write(const std::string& bytes)
{
    // Makes the write go on until all bytes are out or an error or time-out stops it; otherwise a
    // partial write could end it.
    m_socket->SetFlags(wxSOCKET_WAITALL);
    m_socket->Write(bytes.data(), static_cast<wxUint32>(bytes.size()));
    const bool whole = !m_socket->Error() && m_socket->LastCount() == bytes.size();
    // Back to the default, so that a later Read returns with what has arrived instead of waiting
    // for a full buffer.
    m_socket->SetFlags(wxSOCKET_NONE);
    return whole;
}

MyUpdateWebClient::Answer MyUpdateWebClient::ReadAnswer(std::string& answer)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole answer, so a server sending small pieces cannot prolong it: if
    // 4 of 10 seconds are gone, the next wait gets 6.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    char buffer[kChunkSize];
    while (answer.size() < kMaxAnswer)
    {
        const long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || !m_socket->WaitForRead(0, left))
            return Answer::TimedOut;
        // Asks for no more than the space left: after eleven full reads of 1460 bytes only 324 of
        // the 16384 remain.
        m_socket->Read(buffer, static_cast<wxUint32>(std::min(sizeof buffer, kMaxAnswer - answer.size())));
        const std::size_t got = m_socket->LastCount();
        // The socket was reported readable yet gave nothing, so the connection has either ended or
        // failed; bytes read earlier stay in answer.
        if (got == 0)
            return m_socket->IsClosed() ? Answer::Closed : Answer::Failed;
        answer.append(buffer, got);
    }
    return Answer::Full;
}
