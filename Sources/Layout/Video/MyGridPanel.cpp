/*
 * Hands cameras to a fixed set of video tiles and starts and stops the work of those tiles. Init
 * has to run first: until then the tile pointers are null and AddCamera finds no place. Whether a
 * tile is free is decided by its own source, while m_count only tallies the used ones, so both
 * must change together. CloseAll empties the tiles but keeps their windows for reuse; the
 * destructor deletes them.
 */
#include "Layout/Video/MyGridPanel.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include "Common/Log.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/UncoveredFill.h"
#include "Layout/Widgets/Palette.h"

wxBEGIN_EVENT_TABLE(MyGridPanel, wxScrolledWindow)
wxEND_EVENT_TABLE()

MyGridPanel::MyGridPanel(wxWindow* parent, const wxString& name)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxBORDER_NONE, name)
{
}

MyGridPanel::~MyGridPanel()
{
    // Closing all tiles first lets their threads end side by side; deleting the tiles alone would
    // wait for one thread after another.
    CloseAll();
    for (MyImagePanel*& tile : m_pTiles)
    {
        delete tile;
        tile = nullptr;
    }
}

void MyGridPanel::Init()
{
    Show();
    SetBackgroundColour(palette::kBackground);
    // With this style the system does not erase the background, so OnPaint has to fill whatever
    // the tiles leave uncovered.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    auto* grid = new wxGridSizer(2, 2, 4, 4);
    outer->Add(grid, 1, wxFIXED_MINSIZE | wxEXPAND);
    for (MyImagePanel*& tile : m_pTiles)
    {
        tile = new MyImagePanel(this, wxID_ANY, wxDefaultPosition, wxSize(320, 240), wxTAB_TRAVERSAL | wxBORDER_NONE);
        grid->Add(tile, 0, wxEXPAND | wxALL, 1);
    }
    SetSizer(outer);
    SetAutoLayout(true);
    Layout();
    SetScrollRate(10, 10);
    Refresh();
    Bind(wxEVT_SIZE, &MyGridPanel::OnSize, this);
    Bind(wxEVT_PAINT, &MyGridPanel::OnPaint, this);
    m_count = 0;
}

void MyGridPanel::OnSize(wxSizeEvent& event)
{
    event.Skip();
}

// The gaps between the tiles only: each tile paints itself.
void MyGridPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    FillUncovered(*this, dc);
}

MyImagePanel* MyGridPanel::FindPanel(const wxString& address) const
{
    for (MyImagePanel* tile : m_pTiles)
        if (tile && tile->m_source.m_address == address)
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
    // Searched from the start rather than indexed by m_count, because removal leaves holes: with
    // tiles 0, 1 and 2 in use and 1 closed, the next camera goes to tile 1, not 3.
    MyImagePanel* free = nullptr;
    for (MyImagePanel* tile : m_pTiles)
        if (tile && !tile->HasSource())
        {
            free = tile;
            break;
        }
    if (!free)
        return false;
    // The source goes in first: CalcLayout does nothing without one, and StartRecvThread takes
    // address, bandwidth and name from it.
    free->SetCameraSource(&source);
    if (source.m_type == CAMERA_TYPE_IP)
    {
        free->CalcLayout();
        free->StartRecvThread();
        free->StartRepaintTimer();
    }
    else
    {
        free->CalcLayout();
    }
    free->Refresh();
    ++m_count;
    return true;
}

bool MyGridPanel::RemoveCamera(const wxString& address)
{
    for (MyImagePanel* tile : m_pTiles)
        if (tile && tile->m_source.m_address == address)
        {
            tile->CloseSource();
            --m_count;
            return true;
        }
    PostLogMessage("No found the camera source.");
    return false;
}

void MyGridPanel::CloseAll()
{
    for (MyImagePanel* tile : m_pTiles)
        if (tile)
            tile->RequestRecvThreadStop();
    for (MyImagePanel* tile : m_pTiles)
        if (tile)
            tile->CloseSource();
    m_count = 0;
}
