#pragma once
// The camera-control core that the properties panel holds: the one path of
// every VISCA exchange with a registered camera, with at most one command in
// flight, and the listening socket on which network cameras answer.
//
// Everything runs on the GUI thread. The reply waits run the event loop, so
// other handlers run inside an exchange; the guard refuses their commands
// (except the five exempt recalls and the pan-tilt stop on a serial line).
// No window code: the core runs under a console event loop as well.
#include <deque>
#include <memory>

#include <wx/event.h>
#include <wx/socket.h>
#include <wx/string.h>

#include "Camera/MyVISCAoverIP.h"

class CameraInfo;

constexpr int ID_VISCA_SOCKET = 6017;

class CameraControl : public wxEvtHandler
{
public:
    // The program listens on and sends to VISCA_UDP_PORT; tests pass other
    // ports (0 listens on any free one) so they can run side by side.
    explicit CameraControl(unsigned short listenPort = VISCA_UDP_PORT,
                           unsigned short cameraPort = VISCA_UDP_PORT);
    ~CameraControl() override;

    CameraControl(const CameraControl&) = delete;
    CameraControl& operator=(const CameraControl&) = delete;

    // Sends one command or inquiry to the camera behind transport.
    // Network camera (address "host:port", the port is ignored: datagrams go to
    // the camera port): -2 no transport or the host does not resolve; -1 busy,
    // an id without a packet, a socket failure, no reply in 1.5 s or an error
    // reply; 0 a datagram that is not a whole VISCA reply; otherwise the
    // reply's payload length plus 8, the reply left in transport->m_buffer.
    // Only datagrams from the camera's own address count as its reply.
    // Serial camera: -2 no transport, -1 busy, else what the transport's Send
    // returns. Every datagram is logged ("[0] TX: ", "[1] RX: ", "[2] RX: ").
    int SendCommand(MyVISCA* transport, int id, wxString address, int port,
                    signed char p1 = 0, unsigned char p2 = 0, unsigned char p3 = 0,
                    unsigned char p4 = 0, unsigned char p5 = 0, unsigned char p6 = 0,
                    unsigned char p7 = 0, unsigned char p8 = 0, unsigned char p9 = 0,
                    unsigned char p10 = 0, unsigned char p11 = 0, unsigned char p12 = 0,
                    unsigned char p13 = 0, unsigned char p14 = 0, unsigned char p15 = 0,
                    unsigned char p16 = 0, unsigned char p17 = 0, unsigned char p18 = 0);

    // Logs a datagram that arrived outside an exchange, as "[2] RX: ".
    virtual void OnSocketEvent(wxSocketEvent& event);

    // True while a send is under way (also an exempt serial one): whoever
    // would delete a transport or the core itself waits until it is false.
    bool IsBusy() const { return m_activeSends > 0; }

    // Switches the listening socket's notifications (off while the firmware
    // update dialog is open).
    void NotifyLateDatagrams(bool on);

    // The port the listening socket is bound to, 0 when binding failed.
    unsigned short ListeningPort() const { return m_listeningPort; }

    std::deque<int> m_commandQueue; // ids in flight: never more than one
    CameraInfo* m_pCurrent = nullptr; // the camera the operator selected

private:
    struct Parameters;
    class ActiveSend;

    int ExchangeOverIp(MyVISCA& transport, int id, const wxString& address, const Parameters& p);
    int SendOverSerial(MyVISCA& transport, int id, const wxString& address, const Parameters& p);
    // One datagram from the camera into buffer within timeoutMs; others are
    // logged and dropped. The count read (0: a read that returned nothing),
    // or -1 when none came in time.
    int ReceiveFromCamera(unsigned char* buffer, const wxIPV4address& camera, long timeoutMs);
    // Reads one datagram into m_scratch without waiting; its length, 0 if none.
    int ReadWithoutWaiting(wxIPV4address& from);
    // Logs and drops whatever is queued, so no stale datagram passes as a reply.
    void DrainLateDatagrams();

    std::unique_ptr<wxDatagramSocket> m_pSocket;
    unsigned short m_cameraPort;
    unsigned short m_listeningPort = 0;
    int m_activeSends = 0;
    unsigned char m_scratch[MyVISCA::BUFFER_SIZE] = {};
};
