#pragma once
// The saved values of a page, kept per camera: those of the camera shown sit
// in the page's snapshot, the others' here while other cameras are shown,
// until their camera is shown again. Saved values count only for the camera
// they were taken from (the same address and transport): a camera re-added
// at the same address starts without them.
#include <map>

#include <wx/string.h>

class CameraInfo;
class OperationCamera;

// How saved values are taken from a record.
enum class SavedCopy
{
    Read, // after a read: every field but the series name and the model flags
    Whole, // SAVE
};

class SavedValues
{
public:
    // shown is the page's snapshot, which this keeps for the camera shown.
    explicit SavedValues(CameraInfo& shown);

    SavedValues(const SavedValues&) = delete;
    SavedValues& operator=(const SavedValues&) = delete;

    // The snapshot becomes the saved values of the record's camera, or none;
    // those it held are kept for their camera.
    void Bring(const CameraInfo& record);
    // The record's values become its camera's saved values; those held for
    // another camera are kept for it.
    void Take(const CameraInfo& record, SavedCopy copy);

    // The snapshot: the saved values of the camera shown, or of none.
    const CameraInfo& Shown() const { return m_shown; }
    // The snapshot was taken from the camera.
    bool AreOf(const OperationCamera& camera) const;

private:
    void KeepShownAside();

    CameraInfo& m_shown;
    // The saved values of cameras other than the snapshot's, by address.
    std::map<wxString, CameraInfo> m_aside;
};
