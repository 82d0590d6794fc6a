#include "Layout/Video/MyGridPanel.h"

#include <wx/sizer.h>

#include "Common/Log.h"
#include "Layout/Video/MyImagePanel.h"

MyGridPanel::MyGridPanel(wxWindow* parent, const wxString& name)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxBORDER_NONE, name)
{
    SetBackgroundColour(wxColour(36, 36, 36));
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    auto* grid = new wxGridSizer(2, 2, 4, 4);
    for (MyImagePanel*& tile : m_pTiles)
    {
        tile = new MyImagePanel(this, wxID_ANY, wxDefaultPosition, wxSize(320, 240),
                                wxTAB_TRAVERSAL | wxBORDER_NONE);
        grid->Add(tile, 0, wxEXPAND | wxALL, 1);
    }
    outer->Add(grid, 1, wxFIXED_MINSIZE | wxEXPAND);
    SetSizer(outer);
    SetAutoLayout(true);
    Layout();
    SetScrollRate(10, 10);
}

MyImagePanel* MyGridPanel::FindPanel(const wxString& address) const
{
    // A free tile's empty ADDRESS names no camera.
    if (address.empty())
        return nullptr;
    for (MyImagePanel* tile : m_pTiles)
        if (tile->m_source.m_address == address)
            return tile;
    return nullptr;
}

bool MyGridPanel::AddCamera(const MyCameraSource& source)
{
    if (m_count >= kTileCount)
    {
        PostLogMessage("No more space for a camera.");
        return false;
    }
    for (MyImagePanel* tile : m_pTiles)
    {
        if (!tile->m_source.IsFree())
            continue;
        tile->SetCameraSource(&source);
        tile->Refresh();
        ++m_count;
        return true;
    }
    return false;
}

bool MyGridPanel::RemoveCamera(const wxString& address)
{
    for (MyImagePanel* tile : m_pTiles)
    {
        if (tile->m_source.m_address != address)
            continue;
        tile->CloseSource();
        --m_count;
        return true;
    }
    PostLogMessage("No found the camera source.");
    return false;
}
