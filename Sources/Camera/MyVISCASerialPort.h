#pragma once
// Transport of a camera on a COM port: bare VISCA packets written to the line of
// the camera's source, the reply read at once by polling, and a 60 ms poll
// timer after each answered command so late replies (the completion after an
// acknowledge) still reach the log. Whatever a line sends, read in an
// exchange or by a timer, is logged through one budget per line: at most
// LineBudget::kLinesPerSecond messages a second; the rest of each second are
// told as one line, "COM3: 57 more replies left out of the log.", once it is
// over (or before the next command's TX line). GUI thread only.
#include <wx/event.h>
#include <wx/timer.h>

#include <vector>

#include "Camera/MyVISCA.h"

class LineBudget;
class SerialPort;

constexpr int ID_SERIAL_POLL_TIMER = 3701;

class MyVISCASerialPort : public MyVISCA, public wxEvtHandler
{
public:
    // The port stays the source's: the transport never opens or closes it.
    explicit MyVISCASerialPort(SerialPort* port);
    ~MyVISCASerialPort() override;

    // Writes the packet to the camera whose address byte is the hexadecimal text
    // after the ":" of address (COM3:81). -1 when nothing was written (an id
    // without a packet, no ":", no port) and when the camera answered with an
    // error (a whole y0 6z ee FF message); -2, at once, when the line failed
    // (the device is gone: a write that does not finish, a hang-up) and its
    // device is not back (SerialPort::WorksOrReopens, which opens it again in
    // place when it is), with one log line naming port and camera the first
    // time this camera meets that failure; else the length of the reply message read,
    // moved to byte 0 of m_buffer (0 when none came, with one line saying so).
    // What waits in the input before the write is logged as late, not taken
    // for the reply. After a command the buffer
    // is cleared, so only an inquiry's reply stays for GetPayload. A send made
    // while another send on the same port waits for its reply only writes and
    // returns 0: the waiting send reads and logs what comes back. port is not read.
    int Send(ViscaCommandId id, wxString address, int port,
             signed char p1, unsigned char p2, unsigned char p3, unsigned char p4,
             unsigned char p5, unsigned char p6, unsigned char p7, unsigned char p8,
             unsigned char p9, unsigned char p10, unsigned char p11, unsigned char p12,
             unsigned char p13, unsigned char p14, unsigned char p15, unsigned char p16,
             unsigned char p17, unsigned char p18) override;

    // A serial reply has no header: the reply itself, *payloadLength = replyLength.
    unsigned char* GetPayload(unsigned char* reply, int replyLength, int* payloadLength) override;

    // The reply read of Send: up to 10 polls of the line, 100 ms apart while
    // nothing waits; each message (ending in FF) logged as an "RX: " line.
    // Only a message of the camera at requestAddress (the packet's byte 0),
    // for an inquiry only its answer or an error, is the reply: the others
    // answer a send nested in this wait.
    int ReadReply(unsigned char requestAddress, bool inquiry);
    // The reply read of an inquiry whose answer has a known length (the
    // settings blocks): the answer (y0 50 ...) is taken whole by its length,
    // so value bytes of FF never end it; messages before it (another camera's
    // late completion) are logged and passed over. The answer's length, at
    // byte 0 of m_buffer; an error reply's length; else what came last.
    int ReadReplyOfLength(int length);

    // Logs the replies that arrived since the last tick and drops bytes that
    // form none (noise); stops after about 30 s without a reply.
    virtual void OnPollTimer(wxTimerEvent& event);

    wxTimer* m_pTimer;
    int m_idleTicks;
    SerialPort* m_hPort; // not owned

private:
    // What waits in the input before a command, each message logged as an
    // "RX (late): " line: it answers an earlier one.
    void LogWaitingInput();
    // Every message read from the line is logged through the line's budget.
    void LogReceived(const wxString& prefix, const unsigned char* bytes, int count);
    LineBudget& Budget() const;
    // The poll timer's share of a read of got bytes: true when a reply was among them.
    bool LogLateReplies(int got);
    // "Fail to write." and why, the first time this camera finds its line
    // failed, not at each write.
    void ReportDeadLine(const wxString& address);
    // The one line for the count of messages left out of the log; none for 0.
    void ReportLeftOutReplies(int count);

    std::vector<unsigned char> m_partialReply; // a reply's head, its tail still to come
    unsigned m_reportedFailure = 0;            // the line's failure already reported
};
