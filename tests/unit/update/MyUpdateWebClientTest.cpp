/*
 * Drives the web update client against a local HTTP recorder that keeps the bytes of each
 * connection and answers by a policy function. An update runs from a reachability request and a
 * login to an announcement of the upload's length, then the file in chunks, each on a connection
 * of its own. The tests pin the exact request bytes, how an answer or its absence is judged, and
 * what reaches the log. Pauses go through a recording clock, which also lets a test act in the
 * middle of an upload.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "Update/MyUpdateWebClient.h"
#include "support/RecordingLog.h"
#include "support/update/HttpRecorder.h"
#include "support/update/RecordingClock.h"
#include "support/update/TestFiles.h"
#include "support/update/UdpSocket.h"

namespace {
// The logged login request: a log line for each of its lines, the empty one that ends it left out.
constexpr size_t kLoggedLoginLines = 6;

using Reply = HttpRecorder::Reply;
const char kHost[] = "127.0.0.1";
const std::string kOk = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html>done</html>";
// Ends the upload body after the file. Its 4 bytes count towards the announced length.
const std::string kTail = "\r\n--";

// What a test needs to run one client. The clock is declared before the client that is built on
// it, so it is also destroyed after it.
struct Web
{
    RecordingLog colourLog;
    RecordingClock clock;
    MyUpdateWebClient client{clock};
    TempDir dir;

    // Long enough for a loaded machine; tests of the time-out shorten it.
    Web() { client.SetTimeout(3000); }
    // The client opens the file by this path, so the temporary folder has to live as long as the
    // upload; both belong to the same Web.
    wxString MakeFile(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const std::string path = dir.File(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return wxString::FromUTF8(path);
    }
};

std::string AsString(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Chunk connections stay silent until the client closes; the last one is
// answered once it holds lastSize bytes.
HttpRecorder::Policy UploadPolicy(size_t lastConnection, size_t lastSize, Reply lastReply,
                                  const std::string& answer = kOk)
{
    // Everything is captured by value because the recorder calls this after UploadPolicy has
    // returned. The size check matters: an answer sent before the last byte has come could let the
    // client finish on a body that was only partly received.
    return [=](size_t connection, const std::string& received) {
        if (connection == lastConnection && received.size() >= lastSize)
            return HttpRecorder::Action{lastReply, answer};
        return HttpRecorder::Action{};
    };
}

std::vector<size_t> Sizes(const std::vector<std::string>& connections)
{
    std::vector<size_t> sizes;
    for (const auto& c : connections)
        sizes.push_back(c.size());
    return sizes;
}
}

// The request uses bare line feeds and ends with an empty line. The wait comes before the
// comparison, since the recorder's copy is complete only once the connection has ended.
TEST(WebClient, ReachabilityRequestBytes)
{
    HttpRecorder server(HttpRecorder::AnswerHead(kOk));
    Web w;
    EXPECT_TRUE(w.client.HttpGetRoot(kHost, server.Port()));
    ASSERT_TRUE(server.WaitForEnded(1, 10000));
    EXPECT_EQ(server.Connections(),
              std::vector<std::string>{"GET / HTTP/1.0\nHost: 127.0.0.1\nUser-Agent: Quarnell.Manager/1.0\n"
                                       "Content-Length: 0\nContent-Type: application/x-www-form-urlencoded\n\n"});
    EXPECT_TRUE(w.colourLog.Lines().empty());
}

// The server accepts and says nothing. The call still succeeds, because the connection alone
// counts; the short time-out saves waiting the usual 3 seconds for an answer.
TEST(WebClient, ReachabilityNeedsOnlyTheConnection)
{
    HttpRecorder server([](size_t, const std::string&) { return HttpRecorder::Action{}; });
    Web w;
    w.client.SetTimeout(300);
    EXPECT_TRUE(w.client.HttpGetRoot(kHost, server.Port()));
}

TEST(WebClient, ReachabilityFailsWithoutAServer)
{
    Web w;
    unsigned short closedPort;
    {
        // The recorder is created just to obtain a port and is gone at the end of the block, which
        // leaves a number without a listener.
        HttpRecorder gone([](size_t, const std::string&) { return HttpRecorder::Action{}; });
        closedPort = gone.Port();
    }
    EXPECT_FALSE(w.client.HttpGetRoot(kHost, closedPort));
    EXPECT_EQ(w.colourLog.Lines(), std::vector<wxString>{"ERR: Conenction failed for requesting login."});
}

// The length sent is not that of a body but of the request up to its own number: 30 bytes of
// request line, 16 of Host, 33 of User-Agent, 37 of form and 16 of "Content-Length: " make 132.
TEST(WebClient, LoginRequestBytesCountEverythingBeforeTheNumber)
{
    HttpRecorder server(HttpRecorder::AnswerHead(kOk));
    Web w;
    EXPECT_TRUE(w.client.PostCheckLogin(kHost, "bob", "pw", server.Port()));
    ASSERT_TRUE(server.WaitForEnded(1, 10000));
    EXPECT_EQ(server.Connections(),
              std::vector<std::string>{"POST /checklogin.cgi HTTP/1.0\nHost: 127.0.0.1\n"
                                       "User-Agent: Quarnell.Manager/1.0\nusername=bob&password=pw&login=Login\n"
                                       "Content-Length: 132\nContent-Type: application/x-www-form-urlencoded\n\n"});
}

TEST(WebClient, LoginFormIsFormEncodedFromUtf8)
{
    // A letter outside ASCII is encoded byte by byte, C3 B8 as %C3%B8, and a space becomes a plus
    // sign. The literal is split after the byte B8 because the b that follows would be read as
    // another hex digit. Of the punctuation at the end, the tilde is encoded and the other four
    // stay.
    EXPECT_EQ(MyUpdateWebClient::MakeLoginForm(wxString::FromUTF8("b\xC3\xB8" "b & co"), "a=b%c*-._~"),
              "username=b%C3%B8b+%26+co&password=a%3Db%25c*-._%7E&login=Login\n");
}

// The client is taken through a login that times out, one that succeeds, an announcement and an
// upload, and the log of the whole run is then searched for the password.
TEST(WebClient, PasswordIsNeverLoggedInAnyForm)
{
    // Holds characters that form encoding changes, so the plain and the encoded form differ and
    // both have to be searched for.
    const wxString password = wxString::FromUTF8("s3cr&t p\xC3\xA4ss=");
    const std::string encoded = "s3cr%26t+p%C3%A4ss%3D";
    HttpRecorder server([&](size_t connection, const std::string& received) {
        if (connection == 0 || received.find("\n\n") == std::string::npos)
            return HttpRecorder::Action{};
        return HttpRecorder::Action{Reply::AnswerAndClose, kOk};
    });
    Web w;
    const wxString path = w.MakeFile("fw.bin", PatternBytes(3000));
    // The server stays silent on the first connection: that login times out.
    w.client.SetTimeout(300);
    EXPECT_FALSE(w.client.PostCheckLogin(kHost, "bob", password, server.Port()));
    w.client.SetTimeout(3000);
    EXPECT_TRUE(w.client.PostCheckLogin(kHost, "bob", password, server.Port()));
    EXPECT_TRUE(w.client.PostUpload(kHost, path, server.Port()));
    // The result does not matter here; the call is made for the log lines it may write.
    w.client.UploadFile(kHost, path, server.Port());

    ASSERT_GE(server.Connections().size(), 2u);
    EXPECT_NE(server.Connections()[1].find("&password=" + encoded + "&"), std::string::npos);
    const auto lines = w.colourLog.Lines();
    ASSERT_FALSE(lines.empty());
    for (const wxString& line : lines)
    {
        EXPECT_EQ(line.Find(password), wxNOT_FOUND) << line;
        EXPECT_EQ(line.Find(encoded), wxNOT_FOUND) << line;
        // The start is the same in both forms, so this also catches a password that was shortened
        // or encoded in some other way.
        EXPECT_EQ(line.Find("s3cr"), wxNOT_FOUND) << line;
    }
    // The logged request shows the user and says what it leaves out, a log line for each of its lines.
    ASSERT_GE(lines.size(), kLoggedLoginLines);
    // These first six lines belong to the login that timed out, so the request is logged even when
    // no answer comes.
    EXPECT_EQ(std::vector<wxString>(lines.begin(), lines.begin() + kLoggedLoginLines),
              (std::vector<wxString>{"POST /checklogin.cgi HTTP/1.0", "Host: 127.0.0.1",
                                     "User-Agent: Quarnell.Manager/1.0", "username=bob&password=<left out>&login=Login",
                                     "Content-Length: <left out>", "Content-Type: application/x-www-form-urlencoded"}));
}

// Rebuilds the expected log from the bytes the server got: password and length are replaced in a
// copy, and the rest must match line for line. The length has to be left out as well, because it
// grows with the password and would give its size away.
TEST(WebClient, LoggedLoginRequestIsWhatWasSentSaveWhatItSaysItLeavesOut)
{
    HttpRecorder server(HttpRecorder::AnswerHead(kOk));
    Web w;
    const std::vector<std::string> passwords{"pw", "a much longer password"};
    for (const std::string& password : passwords)
        EXPECT_TRUE(w.client.PostCheckLogin(kHost, "bob", password, server.Port()));
    ASSERT_TRUE(server.WaitForEnded(passwords.size(), 10000));
    const auto sent = server.Connections();
    const auto lines = w.colourLog.Lines();
    ASSERT_EQ(lines.size(), passwords.size() * kLoggedLoginLines);
    std::vector<wxString> logged[2];
    for (size_t i = 0; i < passwords.size(); ++i)
    {
        std::string expected = sent[i];
        // The form must stand in the request as it is, or the replacements below would work on
        // positions that were not found.
        ASSERT_NE(expected.find(MyUpdateWebClient::MakeLoginForm("bob", passwords[i])), std::string::npos);
        // 10 is the length of "&password=", so this is the position of the password's first byte.
        // The 16 below does the same for the number after "Content-Length: ".
        const size_t value = expected.find("&password=") + 10;
        expected.replace(value, expected.find("&login=", value) - value, "<left out>");
        const size_t number = expected.find("Content-Length: ") + 16;
        expected.replace(number, expected.find('\n', number) - number, "<left out>");
        // Six lines belong to each login, so the second takes the lines at index 6 to 11.
        logged[i].assign(lines.begin() + long(i * kLoggedLoginLines), lines.begin() + long((i + 1) * kLoggedLoginLines));
        wxString joined;
        for (const wxString& line : logged[i])
            joined += line + "\n";
        // The line feed added here is the empty line that ends the request, which the log omits.
        EXPECT_EQ(joined + "\n", wxString::FromUTF8(expected));
    }
    // Nothing in the copy tells how long the password is.
    EXPECT_EQ(logged[0], logged[1]);
}

struct LoginCase
{
    const char* name;
    HttpRecorder::Action answer;
    bool accepted;
};

void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

class WebLogin : public testing::TestWithParam<LoginCase>
{
};

// The server answers only once the request is complete. The case without an answer has to run into
// the time-out, so it alone gets the short one.
TEST_P(WebLogin, AnswerDecides)
{
    const LoginCase& c = GetParam();
    HttpRecorder server([&](size_t, const std::string& received) {
        return received.find("\n\n") == std::string::npos ? HttpRecorder::Action{} : c.answer;
    });
    Web w;
    w.client.SetTimeout(c.answer.reply == Reply::Wait ? 300 : 3000);
    EXPECT_EQ(w.client.PostCheckLogin(kHost, "bob", "pw", server.Port()), c.accepted);
    // The hint to check the password belongs to an answer that names the login path and was
    // refused. The refusal beyond 16 KiB contains the path too but counts as accepted, so no hint
    // is expected there.
    EXPECT_EQ(w.colourLog.Contains("Check the User ID and Password."),
              c.answer.bytes.find("/checklogin.cgi") != std::string::npos && c.accepted == false &&
                  c.answer.reply == Reply::AnswerAndClose);
}

// Puts filler between the head and the login form to test how far the client searches. The
// count-and-character constructor keeps zero bytes, which a C string would end at.
std::string RefusalAfter(size_t filler, char fill)
{
    return "HTTP/1.0 200 OK\r\n\r\n" + std::string(filler, fill) + "<form action=\"/checklogin.cgi\">";
}

// The client searches a bounded part of the answer for the login path: behind 5000 bytes of filler
// it is still found, behind 16384 no longer. An orderly close without a byte counts as a login,
// while a reset or silence does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebLogin,
    testing::Values(LoginCase{"welcome page", {Reply::AnswerAndClose, kOk}, true},
                    LoginCase{"login page again", {Reply::AnswerAndClose, RefusalAfter(0, ' ')}, false},
                    LoginCase{"refusal behind a zero byte", {Reply::AnswerAndClose, RefusalAfter(10, '\0')}, false},
                    LoginCase{"refusal beyond one segment", {Reply::AnswerAndClose, RefusalAfter(5000, 'x')}, false},
                    LoginCase{"refusal beyond 16 KiB", {Reply::AnswerAndClose, RefusalAfter(16 * 1024, 'x')}, true},
                    LoginCase{"empty answer, orderly close", {Reply::Close, ""}, true},
                    LoginCase{"connection reset", {Reply::Reset, ""}, false},
                    LoginCase{"no answer in time", {Reply::Wait, ""}, false}));

// The error line is the whole log: without a connection no request is logged.
TEST(WebClient, LoginWithoutAServerIsAConnectionError)
{
    Web w;
    unsigned short closedPort;
    {
        HttpRecorder gone([](size_t, const std::string&) { return HttpRecorder::Action{}; });
        closedPort = gone.Port();
    }
    EXPECT_FALSE(w.client.PostCheckLogin(kHost, "bob", "pw", closedPort));
    EXPECT_EQ(w.colourLog.Lines(), std::vector<wxString>{"ERR: Connection error for posting checklogin."});
}

// Serves both the login and the upload tests. The expected lines are compared whole and in order,
// so a line too many fails a case just as a missing one does.
struct AnswerCase
{
    const char* name;
    Reply reply;
    std::string answer;
    bool taken;
    std::vector<wxString> colourLog; // for the login, after its logged request
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class WebLoginAnswer : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(WebLoginAnswer, ARefusalInterimOrForeignAnswerIsNoLogin)
{
    const AnswerCase& c = GetParam();
    HttpRecorder server([&](size_t, const std::string& received) {
        return received.find("\n\n") == std::string::npos ? HttpRecorder::Action{}
                                                            : HttpRecorder::Action{c.reply, c.answer};
    });
    Web w;
    EXPECT_EQ(w.client.PostCheckLogin(kHost, "bob", "pw", server.Port()), c.taken);
    const auto lines = w.colourLog.Lines();
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(lines.size(), kLoggedLoginLines);
    // Skips the six lines of the logged request; the size check above keeps this range valid.
    EXPECT_EQ(std::vector<wxString>(lines.begin() + kLoggedLoginLines, lines.end()), c.colourLog);
}

// A redirect is judged by where it leads: to the index it is a login, to the login path a refusal
// with the hint. A plain 200 adds no line, while the other answers first have their opening line
// logged. A close without a byte leaves nothing to log and still counts as a login.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebLoginAnswer,
    testing::Values(
        AnswerCase{"200", Reply::AnswerAndClose, kOk, true, {}},
        AnswerCase{"301 on to the index", Reply::AnswerAndClose,
                   "HTTP/1.0 301 Moved Permanently\r\nLocation: /index.html\r\n\r\n", true,
                   {"Login answer: HTTP/1.0 301 Moved Permanently"}},
        AnswerCase{"302 back to the login form", Reply::AnswerAndClose,
                   "HTTP/1.0 302 Found\r\nLocation: /checklogin.cgi\r\n\r\n", false,
                   {"Login answer: HTTP/1.0 302 Found", "Check the User ID and Password."}},
        AnswerCase{"100", Reply::AnswerAndClose, "HTTP/1.1 100 Continue\r\n\r\n", false,
                   {"Login answer: HTTP/1.1 100 Continue", "ERR: The login got only an interim answer."}},
        AnswerCase{"not HTTP", Reply::AnswerAndClose, "welcome\n", false,
                   {"Login answer: welcome", "ERR: The login answer is not HTTP."}},
        AnswerCase{"401", Reply::AnswerAndClose, "HTTP/1.0 401 Unauthorized\r\n\r\n", false,
                   {"Login answer: HTTP/1.0 401 Unauthorized", "ERR: The login was refused."}},
        AnswerCase{"closed without a word", Reply::Close, "", true, {}}));

// The announced length is that of the body to come: 108 bytes of part header, 100000 of file and 4
// of tail make 100112. The carriage return without a line feed is part of the expected bytes.
TEST(WebClient, AnnouncementEndsItsLengthLineWithALoneCarriageReturn)
{
    HttpRecorder server([](size_t, const std::string&) { return HttpRecorder::Action{}; });
    Web w;
    EXPECT_TRUE(w.client.PostUpload(kHost, w.MakeFile("fw.bin", PatternBytes(100000)), server.Port()));
    ASSERT_TRUE(server.WaitForEnded(1, 10000));
    EXPECT_EQ(server.Connections(),
              std::vector<std::string>{"POST /upload.cgi HTTP/1.0\nHost: 127.0.0.1\nUser-Agent: Quarnell.Manager/1.0\n"
                                       "Content-Length: 100112\rContent-Type: application/x-www-form-urlencoded\n\n"});
}

// The folder is dropped from the path, and the quote after the name has no partner before it. The
// sizes in the upload cases count on these exact bytes, 108 of them for fw.bin.
TEST(WebClient, PartHeaderHasNoOpeningQuoteOnTheFileName)
{
    EXPECT_EQ(MyUpdateWebClient::MakePartHeader("/some/folder/fw.bin"),
              "Content-Disposition: form-data; name=\"datafile\"; filename=fw.bin\"\n"
              "Content-Type: application/octet-stream\r\n\r\n");
}

// The chunks are the bytes expected on each upload connection in turn, part header and tail
// included.
struct UploadCase
{
    const char* name;
    const char* fileName;
    size_t size;
    std::vector<size_t> chunks;
};

void PrintTo(const UploadCase& c, std::ostream* os)
{
    *os << c.name;
}

class WebUpload : public testing::TestWithParam<UploadCase>
{
};

// Announcement and upload are run as a pair so that they can be compared: the length named in the
// first must equal the body joined from the connections of the second.
TEST_P(WebUpload, BodyIsHeaderFileTailInTheAnnouncedLength)
{
    const UploadCase& c = GetParam();
    // One more than the chunks, because the announcement takes connection 0. The last chunk
    // therefore has index connections - 1, and its answer waits until that chunk is complete.
    const size_t connections = c.chunks.size() + 1;
    HttpRecorder server(UploadPolicy(connections - 1, c.chunks.back(), Reply::AnswerAndClose));
    Web w;
    const auto bytes = PatternBytes(c.size);
    const wxString path = w.MakeFile(c.fileName, bytes);
    ASSERT_TRUE(w.client.PostUpload(kHost, path, server.Port()));
    ASSERT_TRUE(w.client.UploadFile(kHost, path, server.Port())) << w.colourLog.Lines().front();
    ASSERT_TRUE(server.WaitForEnded(connections, 10000));

    auto received = server.Connections();
    const std::string announcement = received.front();
    received.erase(received.begin());
    EXPECT_EQ(Sizes(received), c.chunks);
    const std::string body = std::accumulate(received.begin(), received.end(), std::string());
    const std::string header = MyUpdateWebClient::MakePartHeader(path);
    // Compared as a bool, so a failure does not print the whole body.
    EXPECT_TRUE(body == header + AsString(bytes) + kTail);
    EXPECT_NE(announcement.find("Content-Length: " + std::to_string(body.size()) + "\r"), std::string::npos);
    EXPECT_TRUE(w.colourLog.Contains("Upload answer: HTTP/1.0 200 OK"));
}

// Spells out a long upload as its first chunk, a run of full ones of 1460 bytes, and the last.
std::vector<size_t> Chunks(size_t first, size_t fullOnes, size_t last)
{
    std::vector<size_t> sizes{first};
    sizes.insert(sizes.end(), fullOnes, 1460);
    sizes.push_back(last);
    return sizes;
}

// The first chunk has room for 1460 - 108 = 1352 bytes of file. Of 100000 that leaves 98648: 67
// full chunks and 828 bytes, which with the tail make 832. The tail joins the last chunk even past
// the limit, so a file of 1352 bytes goes out as a single chunk of 1464. The name with a two-byte
// letter makes the header 115 bytes long, and its last chunk comes to 739.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebUpload,
    testing::Values(UploadCase{"fw.bin of 100000 bytes", "fw.bin", 100000, Chunks(1460, 67, 832)},
                    UploadCase{"small file in the first chunk", "fw.bin", 100, {108 + 100 + 4}},
                    UploadCase{"file ends with the first chunk", "fw.bin", 1352, {1464}},
                    UploadCase{"file ends on a later chunk boundary", "fw.bin", 1352 + 1460, {1460, 1464}},
                    UploadCase{"last chunk one byte past a boundary", "fw.bin", 1353, {1460, 5}},
                    UploadCase{"name outside ASCII counted in UTF-8 bytes", "f\xC3\xAFrmware.bin", 5000,
                               Chunks(1460, 2, 5000 - (1460 - 115) - 2 * 1460 + 4)}));

TEST(WebClient, ChunkPacing)
{
    // No announcement is made here, so connection 0 is the first chunk. The 4000 bytes split into
    // 1352, 1460 and 1188, and the tail brings the last to 1192.
    HttpRecorder server(UploadPolicy(2, 1192, Reply::AnswerAndClose));
    Web w;
    const wxString path = w.MakeFile("fw.bin", PatternBytes(4000));
    ASSERT_TRUE(w.client.UploadFile(kHost, path, server.Port()));
    // 300 ms after the first chunk, then an event-loop run and 2 ms after each later one.
    const auto steps = w.clock.Steps();
    std::vector<int> kinds;
    for (const auto& s : steps)
        kinds.push_back(s.sleepMs);
    // The clock records an event-loop run as -1. No pause follows the last chunk.
    EXPECT_EQ(kinds, (std::vector<int>{300, -1, 2}));
}

// The file opens but yields no byte, hence a read error and not the open error of a missing file.
TEST(WebClient, EmptyFileFailsTheUpload)
{
    HttpRecorder server([](size_t, const std::string&) { return HttpRecorder::Action{}; });
    Web w;
    EXPECT_FALSE(w.client.UploadFile(kHost, w.MakeFile("fw.bin", {}), server.Port()));
    EXPECT_EQ(w.colourLog.Lines(), std::vector<wxString>{"ERR: Failed to read data."});
}

TEST(WebClient, MissingFileFailsTheUpload)
{
    HttpRecorder server([](size_t, const std::string&) { return HttpRecorder::Action{}; });
    Web w;
    const std::string path = w.dir.File("absent.bin");
    EXPECT_FALSE(w.client.UploadFile(kHost, path, server.Port()));
    EXPECT_EQ(w.colourLog.Lines(), std::vector<wxString>{"ERR: File open error. " + path});
}

// The whole body has been sent when the reset comes, yet without an answer the client cannot tell
// whether it was taken, so the upload fails.
TEST(WebClient, ResetAfterTheLastChunkIsAFailure)
{
    HttpRecorder server(UploadPolicy(1, 1464, Reply::Reset));
    Web w;
    EXPECT_FALSE(w.client.UploadFile(kHost, w.MakeFile("fw.bin", PatternBytes(1352 + 1460)), server.Port()));
    EXPECT_EQ(w.colourLog.Lines(), std::vector<wxString>{"ERR: Disconnected"});
}

class WebUploadAnswer : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(WebUploadAnswer, OnlyA2xxStatusIsSuccess)
{
    const AnswerCase& c = GetParam();
    // 212 is the complete body for this file, 108 + 100 + 4. It fits into one chunk, so the answer
    // comes on connection 0.
    HttpRecorder server(UploadPolicy(0, 212, c.reply, c.answer));
    Web w;
    w.client.SetTimeout(500);
    EXPECT_EQ(w.client.UploadFile(kHost, w.MakeFile("fw.bin", PatternBytes(100)), server.Port()), c.taken);
    EXPECT_EQ(w.colourLog.Lines(), c.colourLog);
}

// Stricter than the login: the redirects fail wherever they lead, and so does a close without an
// answer. The Location header is found in lower case too, but only above the empty line, so
// "/body" below it is ignored. Its value is trimmed, and in the log the escape byte is written out
// in hex and a backslash is doubled.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebUploadAnswer,
    testing::Values(
        AnswerCase{"200", Reply::AnswerAndClose, kOk, true, {"Upload answer: HTTP/1.0 200 OK"}},
        AnswerCase{"204", Reply::AnswerAndClose, "HTTP/1.1 204 No Content\r\n\r\n", true,
                   {"Upload answer: HTTP/1.1 204 No Content"}},
        AnswerCase{"302 to the login page", Reply::AnswerAndClose,
                   "HTTP/1.1 302 Found\r\nServer: loader\r\nLocation: /login.html\r\n\r\n", false,
                   {"Upload answer: HTTP/1.1 302 Found", "ERR: The upload was redirected to /login.html"}},
        AnswerCase{"301 with an outside Location", Reply::AnswerAndClose,
                   "HTTP/1.0 301 Moved\nlocation:  /a\x1b[2Jb\\c \n\nLocation: /body", false,
                   {"Upload answer: HTTP/1.0 301 Moved", "ERR: The upload was redirected to /a\\x1b[2Jb\\\\c"}},
        AnswerCase{"301 without a Location", Reply::AnswerAndClose,
                   "HTTP/1.0 301 Moved\r\n\r\nLocation: /body", false,
                   {"Upload answer: HTTP/1.0 301 Moved", "ERR: The upload was redirected without a Location."}},
        AnswerCase{"100", Reply::AnswerAndClose, "HTTP/1.1 100 Continue\r\n\r\n", false,
                   {"Upload answer: HTTP/1.1 100 Continue", "ERR: The upload got only an interim answer."}},
        AnswerCase{"not HTTP", Reply::AnswerAndClose, "OK\n", false,
                   {"Upload answer: OK", "ERR: The upload answer is not HTTP."}},
        AnswerCase{"a status of four digits", Reply::AnswerAndClose, "HTTP/1.0 2000 OK\r\n\r\n", false,
                   {"Upload answer: HTTP/1.0 2000 OK", "ERR: The upload answer is not HTTP."}},
        AnswerCase{"a number in a header, none on the first line", Reply::AnswerAndClose,
                   "HTTP/1.0\r\nContent-Length: 200\r\n\r\nrefused", false,
                   {"Upload answer: HTTP/1.0", "ERR: The upload answer is not HTTP."}},
        AnswerCase{"a number after a broken version", Reply::AnswerAndClose, "HTTP/9.9garbage 201 x", false,
                   {"Upload answer: HTTP/9.9garbage 201 x", "ERR: The upload answer is not HTTP."}},
        AnswerCase{"404", Reply::AnswerAndClose, "HTTP/1.0 404 Not Found\r\n\r\n", false,
                   {"Upload answer: HTTP/1.0 404 Not Found", "ERR: The upload was refused."}},
        AnswerCase{"500", Reply::AnswerAndClose, "HTTP/1.0 500 Internal Server Error\r\n\r\n", false,
                   {"Upload answer: HTTP/1.0 500 Internal Server Error", "ERR: The upload was refused."}},
        AnswerCase{"closed without a word", Reply::Close, "", false, {"ERR: No answer to the upload."}},
        AnswerCase{"no answer in time", Reply::Wait, "", false, {"ERR: No answer to the upload."}}));

// The first chunk goes through and the next connection finds no listener. The upload has to end
// there with a single error line.
TEST(WebClient, RefusedLaterConnectionIsAFailure)
{
    HttpRecorder server([](size_t, const std::string&) { return HttpRecorder::Action{}; });
    Web w;
    // The server goes away while the client waits after the first chunk.
    w.clock.onSleep = [&](int) { server.StopListening(); };
    EXPECT_FALSE(w.client.UploadFile(kHost, w.MakeFile("fw.bin", PatternBytes(6000)), server.Port()));
    EXPECT_EQ(w.colourLog.Lines(), std::vector<wxString>{"ERR: Disconnected"});
}

TEST(WebClient, UploadAnswerLineIsBoundedAndPrintable)
{
    const std::string answer = "HTTP/1.0 500 \x01" + std::string(400, 'y') + "\r\nrest";
    HttpRecorder server(UploadPolicy(0, 212, Reply::AnswerAndClose, answer));
    Web w;
    EXPECT_FALSE(w.client.UploadFile(kHost, w.MakeFile("fw.bin", PatternBytes(100)), server.Port()));
    // The logged text is cut at 256 bytes of the answer, counted before escaping: "HTTP/1.0 500 "
    // takes 13 and the control byte one more, which leaves 242 times y.
    const wxString expected = "Upload answer: HTTP/1.0 500 \\x01" + wxString(256 - 14, 'y');
    EXPECT_EQ(w.colourLog.Lines(), (std::vector<wxString>{expected, "ERR: The upload was refused."}));
}

// The nested login has to return without opening a connection: the server sees just the two
// chunks, 108 + 1352 and 1460 + 4 bytes, and the upload around it still succeeds. The busy state
// is clear again afterwards.
TEST(WebClient, CallDuringAnExchangeIsRefusedWithoutTouchingTheConnection)
{
    HttpRecorder server(UploadPolicy(1, 1464, Reply::AnswerAndClose));
    Web w;
    // Starts as true, so the false found at the end proves that the handler ran and its login was
    // refused.
    bool nested = true;
    // A handler that runs inside the upload's wait and presses Login.
    w.clock.onSleep = [&](int) { nested = w.client.PostCheckLogin(kHost, "bob", "pw", server.Port()); };
    EXPECT_TRUE(w.client.UploadFile(kHost, w.MakeFile("fw.bin", PatternBytes(1352 + 1460)), server.Port()));
    EXPECT_FALSE(nested);
    EXPECT_FALSE(w.client.IsBusy());
    ASSERT_TRUE(server.WaitForEnded(2, 10000));
    EXPECT_EQ(Sizes(server.Connections()), (std::vector<size_t>{1460, 1464}));
}
