#pragma once
// One open COM line and the cameras on it. Up to seven cameras answer on one
// line, each with its own address byte (y0: 90 for camera 1), so the line,
// not a camera's transport, reads it: every message it reads goes to the
// camera whose address it carries, as the reply of that camera's waiting
// request (an inquiry takes only its answer or an error; a command its
// acknowledge, completion or error), as the late reply of a request that
// ended without it, or as a message nobody asked for. Nothing another camera
// sent is ever taken as a reply, whichever read takes it off the line.
//
// The log: what answers the program's own requests is always logged ("RX: ");
// late and unasked messages and noise are logged through one budget per line
// (LineBudget), with one count line a second for what it left out.
//
// A request waits as the sender always has: one pass of the event loop after
// the write, then up to 10 polls of the line with plain sleeps; after a
// command that got a reply a 60 ms poll timer reads what comes later (the
// completion after an acknowledge), for about 30 s. A request made inside
// another one's wait on the same line only writes: the waiting one reads.
//
// Every transport on a port shares its line (Of); the line holds a use of
// the port in the table of open lines, so the port closes only once the last
// camera on it is gone, never while a send of its waits. GUI thread only.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "Camera/CameraReply.h"
#include "Camera/LineBudget.h"

class SerialPort;

constexpr int ID_SERIAL_POLL_TIMER = 3701;

class SerialLine : public wxEvtHandler, public std::enable_shared_from_this<SerialLine>
{
public:
    // What a request waits for.
    struct Request
    {
        bool inquiry = false;
        // The answer's length when it is known (the settings blocks: value
        // bytes may be FF, so the answer is taken by its length); 0: up to its FF.
        int answerLength = 0;
        // "The camera ... did not answer." when nothing came.
        bool tellSilence = true;
    };

    // The line of port, made with its first transport; null for no port.
    static std::shared_ptr<SerialLine> Of(SerialPort* port);
    ~SerialLine() override;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    SerialPort* Port() const { return m_port; }

    // Writes the packet (its byte 0 the camera's address) and waits for its
    // reply. Answer: the answer's length; Done: 3; Error: -1 ("Error" in the
    // log); None: 0; LineGone: -2, told once per failure of the line. A
    // request inside another one's wait: 0, kind None, once written.
    CameraReply Send(const unsigned char* packet, int length, const wxString& address, const Request& request);

    // The poll timer: reads what came since, as the routing says; stops after
    // about 30 s in which nothing came.
    void OnPollTimer(wxTimerEvent& event);
    bool PollTimerRunning() const { return m_timer.IsRunning(); }
    // Lets a test skip most of the 30 s of idle ticks.
    void SetIdleTicks(int ticks) { m_idleTicks = ticks; }

private:
    // What the line knows of one camera on it, by its reply address.
    struct Camera
    {
        wxString address;   // as the program names it (COM3:81)
        int repliesDue = 0; // commands written whose acknowledge or completion may still come
        bool late = false;  // a request ended without its reply
        int lateLength = 0; // the length of that request's answer, when known
    };
    // The request whose send waits for its reply.
    struct Awaited
    {
        unsigned char replyAddress = 0; // 0: every camera answers (broadcast)
        Request request;
        bool acknowledged = false;
        bool done = false;
        CameraReply reply;
    };

    explicit SerialLine(SerialPort* port);

    // Reads what waits; false when nothing was there.
    bool ReadWaiting();
    // Cuts the bytes read into messages and routes each whole one.
    void TakeMessages();
    // The length of the message at the start of bytes, 0 while it is not whole.
    int MessageLength(const unsigned char* bytes, int count) const;
    void Route(const unsigned char* message, int length);
    bool TakeForAwaited(Camera& camera, const unsigned char* message, int length);
    // What is left of bytes that form no message, logged as noise.
    void FlushPending();
    Camera& CameraOf(unsigned char replyAddress);
    void LogReply(const unsigned char* message, int length);
    void LogUnasked(const wxString& prefix, const unsigned char* bytes, int length, const wxString& note);
    void ReportLeftOut();
    // Once a failure of the line: why, after "Fail to write." when a write
    // was what met it.
    void ReportDeadLine(const wxString& address, bool atWrite);
    wxString PortName() const;

    SerialPort* m_port;
    bool m_heldInTable;
    wxTimer m_timer;
    int m_idleTicks = 0;
    LineBudget m_budget;
    std::map<unsigned char, Camera> m_cameras;
    std::optional<Awaited> m_awaited;
    std::vector<unsigned char> m_pending; // read, not yet a whole message
    unsigned m_reportedFailure = 0;       // the line's failure already told
};
