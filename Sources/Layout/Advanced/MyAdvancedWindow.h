#pragma once
// The advanced-mode window: four camera columns side by side, each tied to a
// grid tile whose picture it borrows while attached. Hidden until attached.
#include <wx/scrolwin.h>

#include "Layout/Video/MyGridPanel.h"

class MyImagePanel;

class MyAdvancedWindow : public wxScrolledWindow
{
public:
    MyAdvancedWindow(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name);

    // Borrows the grid's tiles (in grid order) and shows the window.
    void AttachCameras(MyImagePanel* const (&tiles)[MyGridPanel::kTileCount]);
    // Gives the borrowed tiles back and hides the window; harmless when nothing is attached.
    void DetachCameras();

    // The grid tiles lent to the columns; null while detached.
    MyImagePanel* BorrowedTile(int column) const { return m_borrowed[column]; }

private:
    MyImagePanel* m_borrowed[MyGridPanel::kTileCount] = {};
};
