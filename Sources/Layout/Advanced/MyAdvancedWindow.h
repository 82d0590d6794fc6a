#pragma once
// The advanced-mode window: four camera columns side by side. Column i works
// on slot i of the camera control for the window's whole life and, while that
// camera is identified, shows grid tile i's picture in its own tile. Hidden
// until attached.
//
// One camera operation at a time runs across all columns (reads, applies,
// editor and keypad sends); the window is disabled during an apply. Whatever
// would take away what an operation uses (leaving the mode, closing, a
// released camera) waits in the idle queue until it ends.
//
// The columns are many hundreds of controls that nobody sees before advanced
// mode: they are built on demand (attaching, or reaching a column), or ahead
// of that one at a time by BuildNextColumn while the program is idle.
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "Advanced/OperationGuard.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Widgets/IdleWhileShown.h"

class CameraControl;
class MyAdvancedPanel;
class MyImagePanel;

class MyAdvancedWindow : public IdleWhileShown<wxScrolledWindow>
{
public:
    static constexpr int kColumnCount = MyGridPanel::kTileCount;

    MyAdvancedWindow(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name);
    ~MyAdvancedWindow() override;

    // Lends each column whose table slot is identified the grid tile of the
    // same index, then shows the window.
    void AttachCameras(MyImagePanel* const (&tiles)[kColumnCount], CameraControl* control);
    // Gives the borrowed pictures back and hides the window; harmless when
    // nothing is attached. Columns keep their records, keypads and
    // comparisons. A column's snapshot frame hides whenever its tile gives
    // the picture back: here, or when the lender's camera goes.
    void DetachCameras();

    // Builds the first column not built yet; false once all stand.
    bool BuildNextColumn();
    bool ColumnsBuilt() const { return m_built == kColumnCount; }

    // The grid tiles lent to the columns; null while detached.
    MyImagePanel* BorrowedTile(int column) const { return m_borrowed[column]; }
    // A column and its tile, built first if they are not yet.
    MyImagePanel* ColumnTile(int column);
    MyAdvancedPanel* Column(int column);

    OperationGuard& Operations() { return m_operations; }

private:
    struct ColumnRecord
    {
        wxBoxSizer* sizer = nullptr;
        MyImagePanel* tile = nullptr;
        MyAdvancedPanel* panel = nullptr;
    };

    void BuildColumns();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPictureReturned(wxCommandEvent& event);

    OperationGuard m_operations;
    wxGridSizer* m_pGrid = nullptr;
    ColumnRecord m_columns[kColumnCount];
    int m_built = 0;
    MyImagePanel* m_borrowed[kColumnCount] = {};
};
