#include "Layout/Video/MySimpleWindow.h"

#include <wx/simplebook.h>
#include <wx/sizer.h>

#include "Common/Log.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"

MySimpleWindow::MySimpleWindow(wxWindow* parent, const wxString& name, unsigned short viscaListenPort,
                               unsigned short viscaCameraPort)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, name),
      m_viscaListenPort(viscaListenPort), m_viscaCameraPort(viscaCameraPort)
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
    Bind(wxEVT_TIMER, &MySimpleWindow::OnTimer, this, ID_UI_READY_TIMER);
    m_pReadyTimer = std::make_unique<wxTimer>(this, ID_UI_READY_TIMER);
    m_pReadyTimer->Start(200);
    SetMinSize(wxSize(640, 480));
}

MySimpleWindow::~MySimpleWindow()
{
    ClearAll();
}

void MySimpleWindow::OnTimer(wxTimerEvent&)
{
    const wxSize size = GetSize();
    if (size.x < 100 || size.y < 100)
    {
        PostLogMessage(wxString::Format("UI is not ready yet. Wait one more second: %d %d", size.x, size.y));
        return;
    }
    m_pReadyTimer.reset();
    m_pCameraTable = std::make_unique<CameraControl>(m_viscaListenPort, m_viscaCameraPort);
}

bool MySimpleWindow::SelectCamera(const MyCameraSource* source)
{
    if (!m_pCameraTable)
        return false;
    if (!m_pCameraTable->SelectCamera(source->m_address))
    {
        PostLogMessage(wxString::Format("%s doesn't support VISCA over IP", source->m_address));
        return false;
    }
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
    if (m_pCameraTable)
        m_pCameraTable->ReleaseAllCameras();
}

bool MySimpleWindow::RemoveSource(const wxString& address)
{
    if (!m_pGrid->RemoveCamera(address))
        return false;
    if (m_pCameraTable)
        m_pCameraTable->ReleaseCamera(address);
    return true;
}
