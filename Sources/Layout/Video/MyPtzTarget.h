#pragma once
// Where a tile's or the enlarged view's VISCA commands go: the camera the
// window shows (a borrowing tile's lender's camera), through that camera's own
// record and transport in the camera table, to its ADDRESS on port 52381.
// The record is looked up at each send, so the window steers its camera from
// the moment it is ticked, whichever camera is selected.
#include <wx/string.h>

class CameraControl;
class CameraInfo;

class MyPtzTarget
{
public:
    MyPtzTarget(CameraControl* cameras, const wxString& address);

    // The camera's record in the table; null when it is not there.
    CameraInfo* Record() const;
    // A record with a transport, and a sender.
    bool CanSend() const;
    // A plain command: the sender's result; -2 when nothing could be sent.
    int Send(int id, int p1 = 0, int p9 = 0, int p10 = 0) const;
    // A held control's drive and stop: a stop turned away by an exchange in
    // flight goes out when it ends, and drives meanwhile are dropped.
    int Drive(int id, int p1 = 0, int p9 = 0, int p10 = 0) const;
    int Stop(int id, int p1 = 0, int p9 = 0, int p10 = 0) const;

private:
    CameraControl* m_pControl;
    wxString m_address;
};
