#include "Layout/Video/MySimpleWindow.h"

#include <wx/simplebook.h>
#include <wx/sizer.h>

#include "Discovery/MyCameraSource.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"

MySimpleWindow::MySimpleWindow(wxWindow* parent, const wxString& name)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, name)
{
    m_pSizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(m_pSizer);
    m_pBook = new wxSimplebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_pBook->SetName("MySimpleBook");
    m_pGrid = new MyGridPanel(m_pBook, "MyGridPanel");
    m_pBook->AddPage(m_pGrid, _("Grid"), true);
    m_pSizer->Add(m_pBook, 1, wxFIXED_MINSIZE | wxEXPAND | wxALL, 4);
    SetAutoLayout(true);
    Layout();
    SetScrollRate(10, 10);
    SetBackgroundColour(wxColour(120, 120, 120));
    SetMinSize(wxSize(640, 480));
}

bool MySimpleWindow::SelectCamera(const MyCameraSource* source)
{
    for (MyImagePanel* tile : m_pGrid->m_pTiles)
        tile->m_bSelected = !tile->m_source.IsFree() && tile->m_source.m_address == source->m_address;
    m_pGrid->Refresh();
    m_pGrid->Update();
    return true;
}

int MySimpleWindow::ToggleFullView(const wxString& address)
{
    if (IsFullViewOpen())
    {
        m_pBook->DeletePage(1);
        m_pBook->SetSelection(0);
        return 0;
    }
    if (m_pGrid->FindPanel(address))
    {
        auto* view = new wxPanel(m_pBook, wxID_ANY);
        view->SetBackgroundColour(*wxBLACK);
        m_pBook->AddPage(view, _("Full"), true);
    }
    return 1;
}

bool MySimpleWindow::IsFullViewOpen() const
{
    return m_pBook->GetPageCount() > 1 && m_pBook->GetSelection() == 1;
}

void MySimpleWindow::ClearAll()
{
    for (MyImagePanel* tile : m_pGrid->m_pTiles)
        tile->CloseSource();
    m_pGrid->m_count = 0;
}

bool MySimpleWindow::RemoveSource(const wxString& address)
{
    return m_pGrid->RemoveCamera(address);
}
