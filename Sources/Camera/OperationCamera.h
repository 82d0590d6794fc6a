#pragma once
// The camera an operation started on: its record (a camera-control slot), the
// transport and the address the slot held then. Replies are awaited with the
// event loop running, so a selection, a release or another camera taking the
// freed slot can come in between; an operation sends to and stores into this
// camera to its end, and into nothing once the slot no longer holds it.
#include <wx/string.h>

class CameraInfo;
class MyVISCA;

class OperationCamera
{
public:
    // No camera: Present() is false.
    OperationCamera() = default;
    // Takes what the record holds now; a null record is no camera.
    explicit OperationCamera(CameraInfo* record);

    // The slot still holds the camera taken: the same address and transport.
    // False after a release, and once another camera took the slot.
    bool Holds() const;
    // It holds it, and the camera has been identified.
    bool Present() const;
    // Whether the record and address name this camera (a page's binding).
    bool Is(const CameraInfo* record, const wxString& address) const;

    CameraInfo* Record() const { return m_record; }
    MyVISCA* Transport() const { return m_transport; }
    const wxString& Address() const { return m_address; }
    // The transport type the slot had when taken.
    int Type() const { return m_type; }

private:
    CameraInfo* m_record = nullptr;
    MyVISCA* m_transport = nullptr;
    wxString m_address;
    int m_type = 0;
};
