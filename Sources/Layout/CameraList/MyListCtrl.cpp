/*
 * Takes a right click through to a queued event. The selected row's identity is noted, the menu
 * opens once no exchange runs, and the chosen item goes to one dispatcher, which asks the parent
 * by event or first rewrites the row's cells. Identities are item data drawn from a growing
 * counter, and each deferred step turns its identity back into a position just before using it. No
 * row is deleted here; deletion is only asked for.
 */
#include "Layout/CameraList/MyListCtrl.h"
#include <algorithm>

#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <vector>

#include "Common/DebugTrace.h"
#include "Common/Events.h"
#include "Common/Log.h"
#include "Common/OutsideTextWx.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/CameraList/ClassIdCode.h"
#include "Layout/Widgets/OperatorBoxes.h"
#include "Layout/Widgets/Palette.h"

MyListCtrl::MyListCtrl(wxWindow* parent, int id, const wxSize& size)
    : wxListCtrl(parent, id, wxDefaultPosition, size, wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_NONE,
                 wxDefaultValidator, "listCtrl"),
      m_pParent(parent)
{
    SetBackgroundColour(palette::kBackground);
    SetForegroundColour(*wxWHITE);
    SetTextColour(*wxWHITE);
    SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Montserrat"));
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &MyListCtrl::OnContextMenu, this);
}

void MyListCtrl::AddItem(const MyCameraSource* source, int id)
{
    DebugTrace(wxString::Format("AddItem -> NAME: %s\n", EscapeOutsideWxText(source->m_name)));
    const long row = AppendRow(source->m_address);
    SetItem(row, 1, source->m_name);
    if (id < 0)
        return;
    const wxString& name = source->m_name;
    const int colon = name.Find(':');
    // Only a NAME with COM in it and a colon past its first character yields a code: "COM3:12"
    // gives "12", "COM3" gives an empty cell.
    SetItem(row, 2, name.Contains("COM") && colon > 0 ? name.Mid(colon + 1) : wxString());
}

long MyListCtrl::AppendRow(const wxString& text)
{
    // Every new row is the last row, whatever was deleted before.
    const long row = InsertItem(GetItemCount(), text);
    // The counter never steps back, so a deleted row's identity is not handed out again and a late
    // command cannot hit a newer row.
    SetItemData(row, m_nextIdentity++);
    return row;
}

// Searches all rows, as no position can be kept. BuildMenu and RunMenuCommand both refuse the -1,
// so PopUpMenuFor can be given it unchecked.
long MyListCtrl::RowOf(int identity) const
{
    for (long row = 0; row < GetItemCount(); ++row)
        if (IdentityOf(row) == identity)
            return row;
    return -1;
}

std::unique_ptr<wxMenu> MyListCtrl::BuildMenu(long row) const
{
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    if (GetItemText(row, 0).Contains("COM"))
    {
        // AppendSubMenu hands both submenus to the menu, which deletes them with itself.
        auto* classMenu = new wxMenu;
        // The range may hold numbers that are no class items, so each is tested before it gets a
        // label.
        for (int item = kClassItemFirst; item <= kClassItemLast; ++item)
            if (IsClassItem(item))
                classMenu->Append(item, ClassIdItemLabel(item));
        auto* idMenu = new wxMenu;
        for (int item = kIdItemFirst; item <= kIdItemLast; ++item)
            idMenu->Append(item, ClassIdItemLabel(item));
        menu->AppendSubMenu(classMenu, "CLASS");
        menu->AppendSubMenu(idMenu, "ID");
    }
    menu->Append(ID_MENU_DELETE, "DELETE");
    menu->AppendSeparator();
    menu->Append(ID_MENU_FW_UPDATE, "F/W UPDATE");
    return menu;
}

void MyListCtrl::OnContextMenu(wxListEvent&)
{
    // The selection names the row, not the event; the list is single-selection, so there is at
    // most one.
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
        return;
    OperatorBoxes::WhenNoExchange(*this, [this, identity = IdentityOf(row)] { PopUpMenuFor(RowOf(identity)); });
}

void MyListCtrl::PopUpMenuFor(long row)
{
    std::unique_ptr<wxMenu> menu = BuildMenu(row);
    if (!menu)
        return;
    // The popup runs its own loop, in which rows may go.
    menu->Bind(wxEVT_MENU, [this, identity = IdentityOf(row)](wxCommandEvent& event) {
        const long now = RowOf(identity);
        if (now >= 0)
            RunMenuCommand(now, event.GetId());
    });
    // The menu has to live until this returns; its handler is bound to the menu itself and goes
    // with it.
    OperatorBoxes::PopUp(*this, *menu);
}

// DELETE and F/W UPDATE leave the cells alone and end early; only a CLASS or ID item gets as far
// as the address change.
void MyListCtrl::RunMenuCommand(long row, int itemId)
{
    if (row < 0 || row >= GetItemCount())
    {
        PostLogMessage(wxString::Format("Invalid row: %ld", row));
        return;
    }
    const wxString columnCode = ColumnCode(row);
    if (IsItemChecked(row))
    {
        OperatorBoxes::Show("The camera should not be selected.", "Notice", this);
        return;
    }
    if (itemId == ID_MENU_DELETE)
    {
        AskDelete(IdentityOf(row));
        return;
    }
    if (itemId == ID_MENU_FW_UPDATE)
    {
        QueueRowEvent(MYEVT_CAMERA_FW_UPDATE, row, IdDigit(row));
        return;
    }
    if (!IsClassItem(itemId) && !IsIdItem(itemId))
        return;

    const ClassIdCodes codes = CodesForItem(columnCode, itemId);
    std::vector<wxString> names;
    for (long i = 0; i < GetItemCount(); ++i)
        names.push_back(GetItemText(i, 1));
    // Checked before any cell is written, so a refusal leaves the row as it was.
    switch (CheckAddressCode(names, static_cast<size_t>(row), codes.address))
    {
    case ClassIdCheck::InvalidName:
        PostLogMessage("Invalid camera name");
        return;
    case ClassIdCheck::Taken:
        OperatorBoxes::Show("Same ClassID exists.", "Error", this);
        return;
    case ClassIdCheck::Free:
        break;
    }
    SetItem(row, 2, codes.column);
    const wxString address = GetItemText(row, 0);
    // If PortPrefix gives COM3 and the address code is 12, ADDRESS and NAME both become COM3:12,
    // the form AddItem splits at the colon.
    if (address.Contains("COM"))
    {
        const wxString renamed = PortPrefix(address) + ":" + codes.address;
        SetItem(row, 0, renamed);
        SetItem(row, 1, renamed);
    }
    // FrameLists reads the new address from column 0 and not from the event's text, so the cells
    // above must hold it by then.
    QueueRowEvent(MYEVT_CAMERA_ADDRESS_CHANGED, row, codes.address);
}

wxString MyListCtrl::ColumnCode(long row) const
{
    // The property list has no CLASS/ID column.
    return GetColumnCount() > 2 ? GetItemText(row, 2) : wxString();
}

// Code "12" gives "2"; a code of another length gives "0", and so does a list without the third
// column.
wxString MyListCtrl::IdDigit(long row) const
{
    const wxString code = ColumnCode(row);
    return code.length() == 2 ? code.Mid(1, 1) : wxString("0");
}

void MyListCtrl::AskDelete(int identity)
{
    // Its box waits its turn; the row it was asked for may have gone by then,
    // or another may stand where it stood.
    OperatorBoxes::WhenNoExchange(*this, [this, identity] {
        if (RowOf(identity) < 0)
            return;
        if (wxMessageBox("Delete the camera?", "Delete", wxOK | wxCANCEL, this) != wxOK)
            return;
        // The message box runs its own loop, in which the row may go or move, so the first lookup
        // can't be reused.
        const long row = RowOf(identity);
        if (row < 0)
            return;
        QueueRowEvent(MYEVT_CAMERA_DELETE, row, IdDigit(row));
    });
}

void MyListCtrl::QueueRowEvent(wxEventType type, long row, const wxString& text)
{
    QueueCommandEvent(m_pParent, type, text, IdentityOf(row), 0, this);
}

void MyListCtrl::FitColumnToTexts(int column)
{
    // The list's own padding around a cell's text.
    constexpr int kPadding = 16;
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    GetColumn(column, heading);
    // Starts from the heading, then takes the widest cell. A widest text of 90 pixels needs 106: a
    // column of 80 grows to 106, one of 120 stays.
    int needed = GetTextExtent(heading.GetText()).x;
    for (long row = 0; row < GetItemCount(); ++row)
        needed = std::max(needed, GetTextExtent(GetItemText(row, column)).x);
    if (needed + kPadding > GetColumnWidth(column))
        SetColumnWidth(column, needed + kPadding);
}
