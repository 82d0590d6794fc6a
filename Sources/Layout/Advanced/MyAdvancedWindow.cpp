/*
 * Builds the camera columns in order into a one-row grid and links them to the main grid's
 * pictures. Attaching first builds whatever is missing, then ties each column to its slot and has
 * its tile borrow a picture; detaching returns the pictures and hides the window but keeps the
 * columns. m_built is both the number of finished entries in m_columns and the index of the next
 * one to fill.
 */
#include "Layout/Advanced/MyAdvancedWindow.h"

#include <wx/sizer.h>

#include "Camera/CameraControl.h"
#include "Layout/Advanced/MyAdvancedPanel.h"
#include "Layout/Advanced/MySnapImagePanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Widgets/Palette.h"

MyAdvancedWindow::MyAdvancedWindow(wxWindow* parent, const wxPoint&, const wxSize&, const wxString& name)
    : IdleWhileShown(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, name)
{
    Hide();
    SetScrollRate(10, 10);
    SetFont(wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Montserrat"));
    SetBackgroundColour(palette::kBackground);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    m_pGrid = new wxGridSizer(1, kColumnCount, 1, 1);
    outer->Add(m_pGrid, 1, wxEXPAND | wxALL, 2);
    SetSizer(outer);
    Bind(wxEVT_PAINT, &MyAdvancedWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &MyAdvancedWindow::OnSize, this);
    Bind(MYEVT_TILE_PICTURE_RETURNED, &MyAdvancedWindow::OnPictureReturned, this);
}

bool MyAdvancedWindow::BuildNextColumn()
{
    if (ColumnsBuilt())
        return false;
    const int i = m_built;
    ColumnRecord& column = m_columns[i];
    column.tile = new MyImagePanel(this, wxID_ANY, wxDefaultPosition, wxSize(420, 236), wxBORDER_SUNKEN);
    column.panel = new MyAdvancedPanel(this, i, m_operations, "scrolledWindow");
    column.sizer = new wxBoxSizer(wxVERTICAL);
    column.sizer->Add(column.tile, 0, wxEXPAND | wxFIXED_MINSIZE | wxALL, 3);
    // The tile has proportion 0 and keeps its height of 236; the panel has proportion 1 and takes
    // the height that is left.
    column.sizer->Add(column.panel, 1, wxEXPAND | wxFIXED_MINSIZE | wxALL, 3);
    m_pGrid->Add(column.sizer, 0, wxEXPAND | wxALL, 3);
    ++m_built;
    // The call that adds the last column sizes the scroll area and already returns false, which
    // ends the loop in BuildColumns.
    if (ColumnsBuilt())
        FitInside();
    return !ColumnsBuilt();
}

void MyAdvancedWindow::BuildColumns()
{
    while (BuildNextColumn())
    {
    }
}

// The index is not checked: it must lie between 0 and kColumnCount - 1.
MyImagePanel* MyAdvancedWindow::ColumnTile(int column)
{
    BuildColumns();
    return m_columns[column].tile;
}

MyAdvancedPanel* MyAdvancedWindow::Column(int column)
{
    BuildColumns();
    return m_columns[column].panel;
}

// The children are deleted here, not left to the base window, because m_operations is destroyed
// before the base destructor runs and the columns hold a reference to it.
MyAdvancedWindow::~MyAdvancedWindow()
{
    // The panels first: their snapshot frames paint from the tiles.
    for (ColumnRecord& column : m_columns)
    {
        delete column.panel;
        column.panel = nullptr;
    }
    for (ColumnRecord& column : m_columns)
    {
        delete column.tile;
        column.tile = nullptr;
    }
}

void MyAdvancedWindow::AttachCameras(MyImagePanel* const (&tiles)[kColumnCount], CameraControl* control)
{
    BuildColumns();
    for (int i = 0; i < kColumnCount; ++i)
    {
        // Without a control every slot is null, yet Attach still runs so that each column is told
        // it has no camera.
        CameraInfo* slot = control ? &control->Slot(i) : nullptr;
        const bool identified = slot && slot->m_identified;
        m_borrowed[i] = identified ? tiles[i] : nullptr;
        m_columns[i].panel->Attach(i, slot, control, m_columns[i].tile);
        if (identified && tiles[i])
            m_columns[i].tile->BorrowPicture(tiles[i]);
    }
    Show();
    Layout();
    FitInside();
    Update();
}

void MyAdvancedWindow::DetachCameras()
{
    for (int i = 0; i < kColumnCount; ++i)
    {
        // Tiles are null until their column is built, so detaching before that only clears the
        // pointers.
        if (m_columns[i].tile)
            m_columns[i].tile->ReturnPicture();
        m_borrowed[i] = nullptr;
    }
    Hide();
}

// The event's object picks out the column whose tile gave up its picture. In the destructor the
// panel pointers are cleared before the tiles go, so an event arriving then finds no frame to
// hide.
void MyAdvancedWindow::OnPictureReturned(wxCommandEvent& event)
{
    // A frame left up would float over the main window with a dead picture.
    for (const ColumnRecord& column : m_columns)
        if (column.panel && column.tile == event.GetEventObject())
            column.panel->Snap()->Hide();
}

void MyAdvancedWindow::OnPaint(wxPaintEvent& event)
{
    event.Skip();
}

void MyAdvancedWindow::OnSize(wxSizeEvent& event)
{
    Refresh();
    event.Skip();
}
