#pragma once
// The slots of up to 32 cameras, each with its transport, and the current
// camera. The current camera is one value: its record, transport and address
// change together, so nothing drives another camera than the one selected.
// No window code.
#include <wx/string.h>

#include "Camera/CameraInfo.h"
#include "Camera/OperationCamera.h"

class MyCameraSource;

class CameraTable
{
public:
    static constexpr int kMaxCameras = 32;

    CameraTable();
    // Deletes every slot's transport.
    ~CameraTable();
    CameraTable(const CameraTable&) = delete;
    CameraTable& operator=(const CameraTable&) = delete;

    // A free slot with a new transport for the source's camera; null, with a
    // log line, when the table is full or the address is empty or listed.
    CameraInfo* Add(const MyCameraSource& source);
    // The slot of the camera with that address; null when none has it.
    CameraInfo* Find(const wxString& address);
    const CameraInfo* Find(const wxString& address) const;
    // Slot index, 0 to kMaxCameras - 1, free or not.
    CameraInfo& Slot(int index) { return m_slots[index]; }
    int Count() const { return m_count; }

    // Frees the camera's slot and deletes its transport; the current camera
    // is forgotten when it was this one.
    void Release(const wxString& address);
    void ReleaseAll();

    // The camera the operator selected; no record while none is.
    const OperationCamera& Current() const { return m_current; }
    void SetCurrent(CameraInfo* record) { m_current = OperationCamera(record); }
    // A freed slot is taken by the next camera added, which must not become
    // current without being selected.
    void ForgetCurrent() { m_current = OperationCamera(); }

private:
    CameraInfo m_slots[kMaxCameras];
    int m_count = 0;
    OperationCamera m_current;
};
