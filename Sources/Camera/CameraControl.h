#pragma once
// The camera-control core that the properties panel holds and delegates to:
// the table of up to 32 cameras with the current camera, their identification,
// the settings-block reads, the one path of every VISCA exchange with them
// (at most one command in flight), and the listening socket on which network
// cameras answer.
//
// Everything runs on the GUI thread. The reply waits run the event loop, so
// other handlers run inside an exchange; the guard refuses their commands
// (except the five exempt recalls and the pan-tilt stop on a serial line);
// the stop of a released control and the release of cameras wait until no
// send is under way. Identifications run from the event loop in the
// background: a network camera's version inquiry takes no part in the guard
// while it waits for its reply, so a camera that does not answer holds back
// no other camera's commands.
// No window code: the core runs under a console event loop as well.
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <wx/event.h>
#include <wx/socket.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "Camera/CameraInfo.h"
#include "Camera/IdentificationQueue.h"
#include "Camera/MyVISCAoverIP.h"
#include "Camera/PendingStops.h"

class CameraPanelView;
class MyCameraSource;
class SerialPort;
class MyProperties;

constexpr int ID_VISCA_SOCKET = 6017;

class CameraControl : public wxEvtHandler
{
public:
    // The program listens on and sends to VISCA_UDP_PORT; tests pass other
    // ports (0 listens on any free one) so they can run side by side.
    explicit CameraControl(unsigned short listenPort = VISCA_UDP_PORT,
                           unsigned short cameraPort = VISCA_UDP_PORT);
    // Deletes every slot's transport: only while IsBusy() is false, since a
    // send under way still uses one.
    ~CameraControl() override;

    CameraControl(const CameraControl&) = delete;
    CameraControl& operator=(const CameraControl&) = delete;

    // Sends one command or inquiry to the camera behind transport.
    // Network camera (address "host:port", the port is ignored: datagrams go to
    // the camera port): -2 no transport or the host does not resolve; -1 busy,
    // an id without a packet, a socket failure, no reply in 1.5 s or an error
    // reply; 0 a datagram that is not a whole VISCA reply; otherwise the
    // reply's payload length plus 8, the reply left in transport->m_buffer.
    // Every request carries a sequence number of its own: only a datagram
    // from the camera's own address that echoes it counts as its reply,
    // never the command itself looped back from this machine.
    // Serial camera: -2 no transport, -1 busy, else what the transport's Send
    // returns. Every datagram is logged ("[0] TX: ", "[1] RX: ", "[2] RX: ").
    // Busy (another exchange in flight) sends nothing; LastSendTurnedAway
    // then tells it from the other failures.
    int SendCommand(MyVISCA* transport, int id, wxString address, int port,
                    signed char p1 = 0, unsigned char p2 = 0, unsigned char p3 = 0,
                    unsigned char p4 = 0, unsigned char p5 = 0, unsigned char p6 = 0,
                    unsigned char p7 = 0, unsigned char p8 = 0, unsigned char p9 = 0,
                    unsigned char p10 = 0, unsigned char p11 = 0, unsigned char p12 = 0,
                    unsigned char p13 = 0, unsigned char p14 = 0, unsigned char p15 = 0,
                    unsigned char p16 = 0, unsigned char p17 = 0, unsigned char p18 = 0);

    // The drives and stops of a held control (an arrow key, an overlay knob,
    // a jog slider) for the camera with that address, sent through its own
    // slot's transport: P1 carries the zoom or focus speed, P9 and P10 the
    // pan and tilt speeds. A stop the sender would turn away because another
    // exchange is in flight is kept and goes out as soon as that exchange has
    // ended, before any further exchange starts; it is kept for as long as
    // exchanges follow one another, and given up only when its camera has
    // left the table ("The stop for %s was not sent."). While it waits,
    // drives for that camera are dropped, so a released control never leaves
    // its camera moving.
    // SendDrive: the sender's result; -1 when dropped; -2 for an address
    // that is not in the table.
    int SendDrive(const wxString& address, int id, int p1 = 0, int p9 = 0, int p10 = 0);
    // SendStop: the sender's result when it went out now; 0 while it waits;
    // -2 for an address that is not in the table.
    int SendStop(const wxString& address, int id, int p1 = 0, int p9 = 0, int p10 = 0);
    bool HasPendingStop(const wxString& address) const { return m_pendingStops.Has(address); }
    // The last SendCommand to return was turned away because another exchange
    // was in flight: nothing went to the camera.
    bool LastSendTurnedAway() const { return m_lastSendTurnedAway; }
    // The colour log's line for an operator's command turned away so.
    static wxString TurnedAwayNotice(const wxString& address);

    // Logs a datagram that arrived outside an exchange, as "[2] RX: ".
    virtual void OnSocketEvent(wxSocketEvent& event);

    // The panel that shows the table: its window for the info line, controls,
    // BASIC page and busy cursor, and the owner the identified transports name.
    void SetPanel(MyProperties* owner, CameraPanelView* view);

    // Registers a ticked camera: a slot and a transport for its address, and
    // its identification queued behind those of the cameras ticked before it;
    // returns at once. False when the table is full or the address is empty;
    // true, with nothing changed, when the address is already there. The
    // identification (IdentificationQueue: up to 11 version inquiries, 50 ms
    // apart after an unanswered one, then block 0) runs from the event loop;
    // a camera that never answers stays unidentified, with a log line; a
    // serial camera whose line is gone at its inquiry waits, and is queued
    // again as soon as a send on that line finds it working (a key that
    // opened it again, another camera's tick). The current camera, its
    // transport and address do not change.
    bool AddCamera(MyCameraSource& source);
    // The camera's identification is queued or under way.
    bool IsIdentifying(const wxString& address) const;
    // Some identification is queued or under way.
    bool IsIdentifying() const { return !m_identifications.Empty(); }

    // Makes the camera with the address current, its transport and address
    // with it, shows its model and ROM version and hands it to the page the
    // panel shows. False for an unknown address (nothing changes) and for a
    // camera that has not answered (controls disabled).
    bool SelectCamera(const wxString& address);

    void EnableControls(bool on);

    // Frees the camera's slot and deletes its transport (an untick) and drops
    // its identification; when it was the current camera, there is no current
    // record, transport and address any more until the next selection. While
    // a send is under way, this waits until it has ended; a stop still kept
    // for a camera goes out first.
    void ReleaseCamera(const wxString& address);
    // Frees every slot (a rescan, the window closing), drops every
    // identification and forgets the current camera; waits like ReleaseCamera.
    void ReleaseAllCameras();

    // The slot of the camera with that address; null when none has it.
    CameraInfo* FindCamera(const wxString& address);

    // The settings blocks, read from the record's own camera into the record.
    // False, with the record unchanged, unless a 16-byte reply came.
    bool InquireBasicBlock(CameraInfo* record);
    // Block 1 carries EXP. COMP.'s level but not whether it is on: the on/off
    // inquiry follows, so the record holds -1 for an off camera as after block
    // 0. Unanswered, the level stands.
    bool InquirePictureBlock(CameraInfo* record);
    bool InquireAdvancedBlock(CameraInfo* record);
    // Gains, then hues: a failed hue read leaves the new gains in the record.
    // On success also keeps both in m_lastColorGains and m_lastColorHues.
    bool InquireColorBlock(CameraInfo* record);

    // True while a send is under way (also an exempt serial one): whoever
    // would delete a transport or the core itself waits until it is false.
    bool IsBusy() const { return m_activeSends > 0; }

    // Switches the listening socket's notifications (off while the firmware
    // update dialog is open).
    void NotifyLateDatagrams(bool on);

    // The port the listening socket is bound to, 0 when binding failed.
    unsigned short ListeningPort() const { return m_listeningPort; }

    static constexpr int MAX_CAMERAS = 32;

    std::deque<int> m_commandQueue; // ids in flight: never more than one
    MyVISCA* m_pVisca = nullptr;    // the current camera's transport
    wxString m_address;             // and its address
    CameraInfo m_cameras[MAX_CAMERAS]; // free while the address is empty
    CameraInfo* m_pCurrent = nullptr;  // the camera the operator selected
    int m_cameraCount = 0;
    int m_lastColorGains[CameraInfo::COLOR_COUNT] = {};
    int m_lastColorHues[CameraInfo::COLOR_COUNT] = {};

private:
    class ActiveSend;
    struct PendingRelease
    {
        bool all;
        wxString address;
    };
    using BlockDecoder = bool (CameraInfo::*)(const unsigned char*, int);

    bool InquireBlock(CameraInfo* record, int id, BlockDecoder decode);

    // The identification's steps, one timer event at a time.
    void ScheduleIdentification(long delayMs);
    void OnIdentificationTimer(wxTimerEvent& event);
    void StartVersionInquiry();
    void VersionInquiryEnded(int result);
    // The version reply's check: decodes the reply of length result in the
    // slot's transport into the slot; false unless it is a whole version
    // reply (the inquiry then counts as unanswered).
    bool IdentifyCamera(CameraInfo& slot, int result);
    // Block 0, the BASIC snapshot and the identified flag.
    void CompleteIdentification(CameraInfo& slot);
    bool ReleasePending(const wxString& address) const;
    // Queues again the identifications that waited for the line, once it works.
    void ResumeIdentificationsOn(const SerialPort* line);
    // Keeps a release for the end of the send under way; true when it did.
    bool DeferRelease(bool all, const wxString& address);
    void RunPendingReleases();
    void ForgetCurrent();
    // Whether SendCommand would refuse the id for the transport because an
    // exchange is in flight.
    bool WouldTurnAway(const MyVISCA& transport, int id) const;
    int SendHeldControl(const CameraInfo& camera, const PendingStops::Stop& command);
    void SendPendingStops();
    void SendEnded();

    int ExchangeOverIp(MyVISCA& transport, int id, const wxString& address, const ViscaParams& p);
    int SendOverSerial(MyVISCA& transport, int id, const wxString& address, const ViscaParams& p);
    // Whose datagram answers a request: one from the camera's host, but not
    // from the request's own sending port (its command looped back), that
    // carries the request's sequence number.
    struct Peer
    {
        wxIPV4address camera;
        unsigned short sendingPort = 0;
        unsigned long sequence = 0;
    };
    static bool Answers(const Peer& peer, const wxIPV4address& from, const unsigned char* datagram, int count);
    // Writes the datagram of the id to the camera, with a sequence number of
    // its own, and logs it; 0 when it went out, else the exchange's result
    // (-1 or -2). Notifications must be off.
    int SendDatagram(MyVISCA& transport, int id, const wxString& address, const ViscaParams& p, Peer* peer);
    enum class ReplyDatagram
    {
        Error,      // an error reply: the exchange fails
        Completion, // a completion first: the next datagram decides
        Reply,
    };
    // Logs a datagram of the reply and says what it is.
    static ReplyDatagram TakeReplyDatagram(const unsigned char* datagram, int count, bool first);
    // The exchange's result for the reply datagram (its header).
    static int ReplyResult(const unsigned char* reply, int count);
    // A network camera's version inquiry waiting for its reply outside the
    // guard. The reply is kept here: the transport's buffer belongs to
    // whatever exchange that camera runs meanwhile.
    struct AwaitedReply
    {
        wxString address;
        MyVISCA* transport = nullptr;
        Peer peer;
        wxLongLong deadline;
        bool completionCame = false;
        std::optional<int> result; // set once the reply came
        unsigned char reply[MyVISCA::BUFFER_SIZE] = {};
    };
    // Keeps the datagram as the awaited version reply when it is one.
    bool TakeAwaitedReply(const wxIPV4address& from, const unsigned char* datagram, int count);
    // The datagram answering the peer's request into buffer within timeoutMs;
    // others are logged and dropped, but the awaited version reply is kept.
    // Once the time is up, what is queued is still read. The count read (0: a
    // read that returned nothing), or -1 when the answer did not come in time.
    int ReceiveFromCamera(unsigned char* buffer, const Peer& peer, long timeoutMs);
    // Reads one datagram into m_scratch without waiting; its length, 0 if none.
    int ReadWithoutWaiting(wxIPV4address& from);
    // Logs and drops whatever is queued, so no stale datagram passes as a
    // reply; the awaited version reply is kept.
    void DrainLateDatagrams();

    std::unique_ptr<wxDatagramSocket> m_pSocket;
    unsigned short m_cameraPort;
    unsigned short m_listeningPort = 0;
    int m_activeSends = 0;
    unsigned char m_scratch[MyVISCA::BUFFER_SIZE] = {};
    MyProperties* m_pOwner = nullptr;
    CameraPanelView* m_pView = nullptr;
    std::vector<PendingRelease> m_pendingReleases;
    PendingStops m_pendingStops;
    bool m_afterSendScheduled = false;
    bool m_lastSendTurnedAway = false;
    IdentificationQueue m_identifications;
    std::optional<AwaitedReply> m_awaited;
    wxTimer m_identificationTimer;
};
