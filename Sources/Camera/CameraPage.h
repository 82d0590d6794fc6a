#pragma once
// What the camera control needs of a settings page; the pages implement it.
class CameraInfo;

class CameraPage
{
public:
    virtual ~CameraPage() = default;

    // Shows the record (a table slot) and keeps it as the page's camera; with
    // reset, the values shown become the baseline and every label turns white.
    // A null record does nothing. Sends nothing to the camera.
    virtual void SetCamera(CameraInfo* record, bool reset) = 0;

    // Takes the record as the page's snapshot, keeping the snapshot's own
    // series name and model flags.
    virtual void SetSavedValues(const CameraInfo* record) = 0;
};
