#pragma once
// The advanced-mode window: four camera columns side by side. Column i is tied
// to slot i of the camera table and, while that camera is identified, borrows
// grid tile i's picture. Hidden until attached.
#include <wx/scrolwin.h>

#include "Layout/Video/MyGridPanel.h"

class CameraControl;
class MyImagePanel;

class MyAdvancedWindow : public wxScrolledWindow
{
public:
    MyAdvancedWindow(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name);

    // Lends each column whose table slot is identified the grid tile of the
    // same index, then shows the window.
    void AttachCameras(MyImagePanel* const (&tiles)[MyGridPanel::kTileCount], const CameraControl* table);
    // Gives the borrowed tiles back and hides the window; harmless when nothing is attached.
    void DetachCameras();

    // The grid tiles lent to the columns; null while detached.
    MyImagePanel* BorrowedTile(int column) const { return m_borrowed[column]; }

private:
    MyImagePanel* m_borrowed[MyGridPanel::kTileCount] = {};
};
