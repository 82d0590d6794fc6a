#pragma once
// The command sender as the pages, the keypad and advanced mode see it: the
// one path of every VISCA exchange with a camera, with at most one command
// in flight, and the drives and stops of held controls. No window code.
#include <wx/string.h>

#include "Camera/CameraReply.h"
#include "Camera/MyVISCAoverIP.h"
#include "Camera/ViscaParams.h"

class CameraSender
{
public:
    virtual ~CameraSender() = default;

    // Sends one command or inquiry to the camera behind transport; see
    // Send. The port is not read; P7 and P8 never reach a packet.
    int SendCommand(MyVISCA* transport, int id, const wxString& address, int port, signed char p1 = 0,
                    unsigned char p2 = 0, unsigned char p3 = 0, unsigned char p4 = 0, unsigned char p5 = 0,
                    unsigned char p6 = 0, unsigned char p7 = 0, unsigned char p8 = 0, unsigned char p9 = 0,
                    unsigned char p10 = 0, unsigned char p11 = 0, unsigned char p12 = 0, unsigned char p13 = 0,
                    unsigned char p14 = 0, unsigned char p15 = 0, unsigned char p16 = 0, unsigned char p17 = 0,
                    unsigned char p18 = 0);

    // One exchange with the camera behind transport, its reply by value.
    // Network camera: result -2 no transport or the host does not resolve;
    // -1 busy, an id without a packet, a socket failure, no reply in 1.5 s or
    // an error reply; 0 a datagram that is not a whole VISCA reply; otherwise
    // the reply's payload length plus 8. Serial camera: -2 no transport or
    // its line is gone, -1 busy or an error reply, 0 nothing came, else the
    // length of the reply message. The payload is the VISCA message without
    // any header. A command turned away because another exchange is in
    // flight sends nothing and says so in the log once.
    virtual CameraReply Request(MyVISCA* transport, int id, const wxString& address, const ViscaParams& params) = 0;
    // Request's result.
    int Send(MyVISCA* transport, int id, const wxString& address, const ViscaParams& params)
    {
        return Request(transport, id, address, params).result;
    }
    // The last Send to return was turned away because another exchange was
    // in flight: nothing went to the camera.
    virtual bool LastSendTurnedAway() const = 0;
    // The last Send to return got a reply from its camera, an error reply
    // too: a camera that answers nothing is another matter than one that
    // refuses.
    virtual bool LastSendAnswered() const = 0;
    // A send is under way.
    virtual bool IsBusy() const = 0;

    // The drives and stops of a held control (an arrow key, an overlay knob,
    // a jog slider) for the camera with that address, through its own slot's
    // transport: see HeldControls. P1 carries the zoom or focus speed, P9 and
    // P10 the pan and tilt speeds.
    virtual int SendDrive(const wxString& address, int id, int p1 = 0, int p9 = 0, int p10 = 0) = 0;
    virtual int SendStop(const wxString& address, int id, int p1 = 0, int p9 = 0, int p10 = 0) = 0;
    virtual bool HasPendingStop(const wxString& address) const = 0;
};
