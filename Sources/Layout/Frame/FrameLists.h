#pragma once
// The main frame's camera list and property list. What the operator does on
// a camera-list row (select, edit the ADDRESS, delete, update the firmware)
// goes to the camera-source table; the property list shows the figures of
// the table's source on the selected row. Both lists offer the same menu:
// on the property list it deletes the property row, and nothing else acts.
class CameraSourceTable;
class MyListCtrl;
class ToolbarCommands;
class wxCommandEvent;

class FrameLists
{
public:
    FrameLists(MyListCtrl& cameraList, MyListCtrl& propertyList, CameraSourceTable& sources,
               ToolbarCommands& commands);

    // Fills the property list with the figures of the table's source on that row.
    void ShowFigures(long row);
    void ClearFigures();

    // The camera list's rows, as the list tells of them.
    void RowSelected(long row);
    // Told before the row goes: the figures go with a selected row.
    void RowDeleting(long row);

    // The lists' menu and in-place edit (MYEVT_CAMERA_*: the row as the
    // event's number, the list as its object).
    void AddressEdited(const wxCommandEvent& event);
    void DeleteAsked(const wxCommandEvent& event);
    // The row's ADDRESS as edited goes to the table first.
    void UpdateAsked(const wxCommandEvent& event);

private:
    // A camera-list row's edited ADDRESS goes to the table; false for the
    // property list or a row the table has not.
    bool TakeEditedAddress(const wxCommandEvent& event);

    MyListCtrl& m_cameraList;
    MyListCtrl& m_propertyList;
    CameraSourceTable& m_sources;
    ToolbarCommands& m_commands;
};
