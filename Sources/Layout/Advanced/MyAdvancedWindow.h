#pragma once
// The advanced-mode window: four camera columns side by side. Column i works
// on slot i of the camera table for the window's whole life and, while that
// camera is identified, shows grid tile i's picture in its own tile. Hidden
// until attached.
//
// One camera operation at a time runs across all columns (reads, applies,
// editor and keypad sends); the window is disabled during an apply. Whatever
// would take away what an operation uses (leaving the mode, closing, a
// released camera) waits until it ends: the frame asks IsBusy() first.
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
    void AttachCameras(MyImagePanel* const (&tiles)[kColumnCount], CameraControl* table);
    // Gives the borrowed pictures back and hides the window; harmless when
    // nothing is attached. Columns keep their records, keypads, comparisons
    // and snapshot frames (which then paint nothing).
    void DetachCameras();

    // The grid tiles lent to the columns; null while detached.
    MyImagePanel* BorrowedTile(int column) const { return m_borrowed[column]; }
    MyImagePanel* ColumnTile(int column) const { return m_columns[column].tile; }
    MyAdvancedPanel* Column(int column) const { return m_columns[column].panel; }

    OperationGuard& Operations() { return m_operations; }
    bool IsBusy() const { return m_operations.IsBusy(); }

private:
    struct ColumnRecord
    {
        wxBoxSizer* sizer = nullptr;
        MyImagePanel* tile = nullptr;
        MyAdvancedPanel* panel = nullptr;
    };

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    OperationGuard m_operations;
    ColumnRecord m_columns[kColumnCount];
    MyImagePanel* m_borrowed[kColumnCount] = {};
};
