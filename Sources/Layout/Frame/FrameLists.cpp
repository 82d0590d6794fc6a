/*
 * Carries what happens on the two lists to the source table and fills the property list from it. A
 * camera row and a table entry are matched by position, so a row found by identity is checked with
 * HasRow before the table is read. The event's object decides who acts: the camera list changes
 * the table, the property list loses only its own row.
 */
#include "Layout/Frame/FrameLists.h"

#include <utility>

#include "Connections/CameraSourceTable.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/ToolbarCommands.h"
#include "Layout/Widgets/OperatorBoxes.h"

FrameLists::FrameLists(MyListCtrl& cameraList, MyListCtrl& propertyList, CameraSourceTable& sources,
                       ToolbarCommands& commands)
    : m_cameraList(cameraList), m_propertyList(propertyList), m_sources(sources), m_commands(commands)
{
}

// The row is not checked here; RowSelected does that with HasRow before calling.
void FrameLists::ShowFigures(long row)
{
    const MyCameraSource& source = m_sources.At(static_cast<int>(row));
    m_propertyList.DeleteAllItems();
    const std::pair<const char*, wxString> rows[] = {
        {"Name", source.m_name},
        {"URL", source.m_url},
        {"Video width", wxString::Format("%d", source.m_videoWidth)},
        {"Video height", wxString::Format("%d", source.m_videoHeight)},
        {"Audio channel", wxString::Format("%d", source.m_audioChannels)},
        {"Audio bits_per_sample", wxString::Format("%d", source.m_audioBitsPerSample)},
        {"Audio sample rate", wxString::Format("%d", source.m_audioSampleRate)},
    };
    for (const auto& [property, value] : rows)
    {
        // AppendRow gives property rows an identity as well, which DeleteAsked needs to find one
        // again.
        const long item = m_propertyList.AppendRow(property);
        m_propertyList.SetItem(item, 1, value);
    }
    m_propertyList.FitColumnToTexts(0);
}

void FrameLists::ClearFigures()
{
    m_propertyList.DeleteAllItems();
}

void FrameLists::RowSelected(long row)
{
    if (m_sources.HasRow(row))
        ShowFigures(row);
}

void FrameLists::RowDeleting(long row)
{
    if (m_cameraList.GetItemState(row, wxLIST_STATE_SELECTED) != 0)
        ClearFigures();
}

bool FrameLists::TakeEditedAddress(const wxCommandEvent& event)
{
    const long row = m_cameraList.RowOf(event.GetInt());
    // Each list counts its identities from 1, so a property row's number may also match a camera
    // row. The event's object is therefore tested before the row found is used.
    if (event.GetEventObject() != &m_cameraList || !m_sources.HasRow(row))
        return false;
    m_sources.Readdress(static_cast<int>(row), m_cameraList.GetItemText(row, 0));
    return true;
}

void FrameLists::AddressEdited(const wxCommandEvent& event)
{
    TakeEditedAddress(event);
}

void FrameLists::DeleteAsked(const wxCommandEvent& event)
{
    MyListCtrl& list = event.GetEventObject() == &m_cameraList ? m_cameraList : m_propertyList;
    const long row = list.RowOf(event.GetInt());
    if (row < 0)
        return;
    // For a camera only the table is told; the list row is not touched here.
    if (&list == &m_cameraList)
        m_sources.Remove(static_cast<int>(row));
    else
        m_propertyList.DeleteItem(row);
}

void FrameLists::UpdateAsked(const wxCommandEvent& event)
{
    if (!TakeEditedAddress(event))
        return;
    // The dialog is modal: it opens once no exchange runs, for the row it
    // was asked for, wherever that row stands by then.
    OperatorBoxes::WhenNoExchange(m_cameraList, [this, identity = event.GetInt()] {
        // RowOf gives -1 for a row deleted during the wait, so the table is asked again before At.
        const long row = m_cameraList.RowOf(identity);
        if (m_sources.HasRow(row))
            m_commands.UpdateCamera(m_sources.At(static_cast<int>(row)));
    });
}
