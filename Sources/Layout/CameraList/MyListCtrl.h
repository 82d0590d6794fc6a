#pragma once
// A list of the main frame (the camera list, the property list) with the
// context menu of camera commands: CLASS and ID for a serial camera, DELETE and
// F/W UPDATE. Commands are reported to the panel that holds the list as queued
// MYEVT_CAMERA_* events (integer: the row's identity; event object: this
// list), which travel up the window tree to the frame; the frame deletes a row
// when its source is gone. Rows move up when one above them goes, so a command
// that waits or travels names its row by the identity it got when it was
// added, never by its position, and finds it again when it runs.
//
// The menu, like a box, never opens inside a camera's wait: it waits its turn.
#include <wx/listctrl.h>

#include <memory>

class MyCameraSource;
class wxMenu;

class MyListCtrl : public wxListCtrl
{
public:
    static constexpr int ID_MENU_DELETE = 100;
    static constexpr int ID_MENU_FW_UPDATE = 101;

    MyListCtrl(wxWindow* parent, int id, const wxSize& size);

    // Appends the source's row: ADDRESS, NAME and, for id 0 or more, the text
    // after the colon of a serial NAME as its CLASS/ID code.
    void AddItem(const MyCameraSource* source, int id);
    // Appends a row with its first column's text and an identity of its own.
    long AppendRow(const wxString& text);
    // The row's identity, which no other row of this list ever has.
    int IdentityOf(long row) const { return static_cast<int>(GetItemData(row)); }
    // The row with that identity now; -1 when it has gone.
    long RowOf(int identity) const;

    // Widens the column, never narrows it, so its texts and heading show whole.
    void FitColumnToTexts(int column);

    // The menu for the row; null when there is no such row.
    std::unique_ptr<wxMenu> BuildMenu(long row) const;
    // Runs the command of a menu item chosen for the row. A ticked row refuses
    // every command with a message box.
    void RunMenuCommand(long row, int itemId);

private:
    void OnContextMenu(wxListEvent& event);
    void PopUpMenuFor(long row);
    void AskDelete(int identity);
    wxString ColumnCode(long row) const;
    wxString IdDigit(long row) const;
    void QueueRowEvent(wxEventType type, long row, const wxString& text);

    wxWindow* m_pParent;
    int m_nextIdentity = 1;
};
