#pragma once
// A column's settings holder: the scrolled panel around the column's editor.
// It keeps the column's live record (the camera control's slot, never a copy)
// and runs the column's camera-wide operations: read the camera, apply
// another record to it under a progress dialog, compare with another column.
//
// Reads and applies take the advanced window's operation guard and refuse to
// start while another operation runs; the whole window is disabled during
// either, so no editor or keypad sends meanwhile.
#include <vector>

#include <wx/scrolwin.h>

#include "Advanced/CameraSettingsApply.h"

class CameraControl;
class CameraInfo;
class MyAdvancedPanel;
class MyAdvPreset;
class OperationGuard;

class MyAdvancedPresetPanel : public wxScrolledWindow
{
public:
    MyAdvancedPresetPanel(MyAdvancedPanel* column, int columnNumber, OperationGuard& guard);
    ~MyAdvancedPresetPanel() override;

    // Ties the holder to its camera's slot and the sender every exchange goes
    // through; a slot not identified leaves the holder without a live record.
    void Attach(CameraInfo* live, CameraControl* control);
    CameraInfo* LiveRecord() const { return m_pLive; }
    MyAdvPreset* Editor() const { return m_pEditor; }
    int IdBase() const { return m_idBase; }

    // True only when the picture block, both colour blocks and the preset
    // speed were read; false at once while another operation runs.
    bool ReadFromCamera();
    // Sends every setting in which record differs, then the positions; the
    // result counts what was sent and what the camera did not take. Nothing
    // (an empty result) while another operation runs.
    ApplyResult ApplyToCamera(const CameraInfo& record);

    // Links this holder (the chosen column) with other's: labels of the rows
    // whose values differ turn red in both editors, and the two scroll
    // together, both from their top. A comparison either side was in is
    // ended first.
    void Compare(const CameraInfo& otherRecord, MyAdvancedPresetPanel* other);
    // Ends the comparison on both sides and restores the labels.
    void EndCompare();
    bool IsComparing() const { return m_comparing; }
    MyAdvancedPresetPanel* Peer() const { return m_pPeer; }

private:
    void CreateControls(int columnNumber);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void FollowedByPeer();

    MyAdvancedPanel* m_pColumn;
    OperationGuard& m_guard;
    CameraInfo* m_pLive = nullptr;
    CameraControl* m_pControl = nullptr;
    MyAdvPreset* m_pEditor = nullptr;
    int m_idBase = 0;
    bool m_comparing = false;
    MyAdvancedPresetPanel* m_pPeer = nullptr;
};
