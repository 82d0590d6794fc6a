#pragma once
// Where a tile's or the enlarged view's VISCA commands go: the camera table's
// sender, with the transport of the record the window steers with, to the
// window's ADDRESS on port 52381.
#include <wx/string.h>

class CameraControl;
class CameraInfo;

class MyPtzTarget
{
public:
    MyPtzTarget(CameraControl* cameras, CameraInfo* record, const wxString& address);

    // A record with a transport, and a sender.
    bool CanSend() const;
    // The sender's result; -2 when nothing could be sent.
    int Send(int id, int p1 = 0, int p9 = 0, int p10 = 0) const;

private:
    CameraControl* m_pCameras;
    CameraInfo* m_pRecord;
    wxString m_address;
};
