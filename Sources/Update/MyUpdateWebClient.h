#pragma once
// The HTTP/1.0 client of the Web update: reachability check, login, upload
// announcement and the chunk-wise upload, each on a fresh TCP connection.
// The update loader's server wants exactly these bytes, which are not
// standard HTTP (LF line ends, the form among the headers, one connection per
// chunk). Steps and errors go to the colour log; the password never does.
#include <cstddef>
#include <memory>
#include <string>

#include <wx/string.h>

#include "Update/UpdateClock.h"
#include "Update/UpdateDefaults.h"

class HttpAnswer;
class wxSocketClient;

class MyUpdateWebClient
{
public:
    // Connecting and every wait for an answer.
    static constexpr int kDefaultTimeoutMs = 10000;
    // Bytes of the upload body written on one connection.
    static constexpr std::size_t kChunkSize = 1460;
    // An answer is read until the server closes or this much has come.
    static constexpr std::size_t kMaxAnswer = 16 * 1024;

    explicit MyUpdateWebClient(UpdateClock& clock = UpdateClock::System());
    virtual ~MyUpdateWebClient();
    MyUpdateWebClient(const MyUpdateWebClient&) = delete;
    MyUpdateWebClient& operator=(const MyUpdateWebClient&) = delete;

    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // True while an exchange runs; the waits dispatch events, so a handler
    // may call in meanwhile. Such a call is refused with false.
    bool IsBusy() const { return m_busy; }

    // "username=" user "&password=" password "&login=Login\n", both values
    // form-encoded from UTF-8.
    static std::string MakeLoginForm(const wxString& user, const wxString& password);
    // The part header of the upload body for the file's name (last path component).
    static std::string MakePartHeader(const wxString& path);

    // GET /: true when the server accepted the connection.
    bool HttpGetRoot(const wxString& host, unsigned short port = DEFAULT_UPDATE_HTTP_PORT);
    // POST /checklogin.cgi: true when the answer, read until the server
    // closes, has a 2xx status and does not hold "/checklogin.cgi" (the login
    // page again). The logged copy of the request shows neither the password
    // nor the length that would tell the password's.
    bool PostCheckLogin(const wxString& host, const wxString& user, const wxString& password,
                        unsigned short port = DEFAULT_UPDATE_HTTP_PORT);
    // POST /upload.cgi announcing part header + file + 4-byte tail.
    bool PostUpload(const wxString& host, const wxString& path,
                    unsigned short port = DEFAULT_UPDATE_HTTP_PORT);
    // The body in chunks of kChunkSize, one connection each; the chunk that
    // holds the file's end carries the tail. True once the last connection
    // answered with a 2xx status; its first line is logged, and where a
    // redirect points. No answer (closed or timed out) is a failure.
    bool UploadFile(const wxString& host, const wxString& path,
                    unsigned short port = DEFAULT_UPDATE_HTTP_PORT);

private:
    enum class Answer
    {
        Closed,    // the server closed after its answer (maybe an empty one)
        Full,      // kMaxAnswer bytes came
        TimedOut,
        Failed,    // read error, connection reset
    };
    class Exchange;

    bool Connect(const wxString& host, unsigned short port);
    bool Write(const std::string& bytes);
    Answer ReadAnswer(std::string& answer);
    // A 2xx status is taken; otherwise why not is logged for the step.
    static bool Taken(const HttpAnswer& answer, const char* step);
    std::string RequestHead(const char* method, const char* target, const wxString& host) const;

    UpdateClock& m_clock;
    std::unique_ptr<wxSocketClient> m_socket;
    int m_timeoutMs = kDefaultTimeoutMs;
    bool m_busy = false;
};
