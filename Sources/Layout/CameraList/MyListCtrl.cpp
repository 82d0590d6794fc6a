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
    // Every new row is the last row, whatever was deleted before.
    const long row = InsertItem(GetItemCount(), source->m_address);
    SetItem(row, 1, source->m_name);
    if (id < 0)
        return;
    const wxString& name = source->m_name;
    const int colon = name.Find(':');
    SetItem(row, 2, name.Contains("COM") && colon > 0 ? name.Mid(colon + 1) : wxString());
}

std::unique_ptr<wxMenu> MyListCtrl::BuildMenu(long row) const
{
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    if (GetItemText(row, 0).Contains("COM"))
    {
        auto* classMenu = new wxMenu;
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
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    std::unique_ptr<wxMenu> menu = BuildMenu(row);
    if (!menu)
        return;
    menu->Bind(wxEVT_MENU, [this, row](wxCommandEvent& event) { RunMenuCommand(row, event.GetId()); });
    PopupMenu(menu.get());
}

void MyListCtrl::RunMenuCommand(long row, int itemId)
{
    if (row < 0 || row >= GetItemCount())
    {
        PostLogMessage(wxString::Format("Invalid row: %ld", row));
        return;
    }
    // The property list has no CLASS/ID column.
    const wxString columnCode = GetColumnCount() > 2 ? GetItemText(row, 2) : wxString();
    const wxString idDigit = columnCode.length() == 2 ? columnCode.Mid(1, 1) : wxString("0");
    if (IsItemChecked(row))
    {
        OperatorBoxes::Show("The camera should not be selected.", "Notice", this);
        return;
    }
    if (itemId == ID_MENU_DELETE)
    {
        // Its box must not open inside a camera's wait: the whole command
        // waits, and then finds its row again by the ADDRESS.
        if (OperatorBoxes::ExchangeRuns())
        {
            const wxString address = GetItemText(row, 0);
            OperatorBoxes::WhenNoExchange(*this, [this, address, itemId] {
                const long now = FindItem(-1, address);
                if (now >= 0)
                    RunMenuCommand(now, itemId);
            });
            return;
        }
        if (wxMessageBox("Delete the camera?", "Delete", wxOK | wxCANCEL, this) != wxOK)
            return;
        QueueRowEvent(MYEVT_CAMERA_DELETE, row, idDigit);
        return;
    }
    if (itemId == ID_MENU_FW_UPDATE)
    {
        QueueRowEvent(MYEVT_CAMERA_FW_UPDATE, row, idDigit);
        return;
    }
    if (!IsClassItem(itemId) && !IsIdItem(itemId))
        return;

    const ClassIdCodes codes = CodesForItem(columnCode, itemId);
    std::vector<wxString> names;
    for (long i = 0; i < GetItemCount(); ++i)
        names.push_back(GetItemText(i, 1));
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
    if (address.Contains("COM"))
    {
        const wxString renamed = PortPrefix(address) + ":" + codes.address;
        SetItem(row, 0, renamed);
        SetItem(row, 1, renamed);
    }
    QueueRowEvent(MYEVT_CAMERA_ADDRESS_CHANGED, row, codes.address);
}

void MyListCtrl::QueueRowEvent(wxEventType type, long row, const wxString& text)
{
    QueueCommandEvent(m_pParent, type, text, static_cast<int>(row), 0, this);
}

void MyListCtrl::FitColumnToTexts(int column)
{
    // The list's own padding around a cell's text.
    constexpr int kPadding = 16;
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    GetColumn(column, heading);
    int needed = GetTextExtent(heading.GetText()).x;
    for (long row = 0; row < GetItemCount(); ++row)
        needed = std::max(needed, GetTextExtent(GetItemText(row, column)).x);
    if (needed + kPadding > GetColumnWidth(column))
        SetColumnWidth(column, needed + kPadding);
}
