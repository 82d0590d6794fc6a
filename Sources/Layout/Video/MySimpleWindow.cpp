#include "Layout/Video/MySimpleWindow.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

#include "Common/Log.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"

wxBEGIN_EVENT_TABLE(MySimpleWindow, wxScrolledWindow)
wxEND_EVENT_TABLE()

MySimpleWindow::MySimpleWindow(wxWindow* parent, const wxString& name)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, name)
{
    CreateControls();
    SetBackgroundColour(wxColour(120, 120, 120));
    Bind(wxEVT_SIZE, &MySimpleWindow::OnSize, this);
    Bind(wxEVT_PAINT, &MySimpleWindow::OnPaint, this);
    Bind(wxEVT_TIMER, &MySimpleWindow::OnTimer, this, ID_UI_READY_TIMER);
    m_pReadyTimer = new wxTimer(this, ID_UI_READY_TIMER);
    m_pReadyTimer->Start(kReadyMs);
    SetMinSize(wxSize(640, 480));
}

MySimpleWindow::~MySimpleWindow()
{
    if (m_pReadyTimer)
    {
        m_pReadyTimer->Stop();
        delete m_pReadyTimer;
    }
    m_pGrid->CloseAll();
}

void MySimpleWindow::CreateControls()
{
    Show();
    m_pSizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(m_pSizer);
    m_pBook = new wxSimplebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_pBook->SetName("MySimpleBook");
    m_pGrid = new MyGridPanel(m_pBook, "MyGridPanel");
    m_pGrid->Init();
    m_pBook->AddPage(m_pGrid, _("Grid"), true);
    m_pSizer->Add(m_pBook, 1, wxFIXED_MINSIZE | wxEXPAND | wxALL, 4);
    SetAutoLayout(true);
    Layout();
    SetScrollRate(10, 10);
}

// The scrolled window lays itself out.
void MySimpleWindow::OnSize(wxSizeEvent& event)
{
    event.Skip();
}

void MySimpleWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.Clear();
}

void MySimpleWindow::OnTimer(wxTimerEvent&)
{
    const wxSize size = GetSize();
    if (size.x < 100 || size.y < 100)
    {
        PostLogMessage(wxString::Format("UI is not ready yet. Wait one more second: %d %d", size.x, size.y));
        return;
    }
    m_pReadyTimer->Stop();
    delete m_pReadyTimer;
    m_pReadyTimer = nullptr;
}

void MySimpleWindow::ClearAll()
{
    m_pGrid->CloseAll();
}

bool MySimpleWindow::RemoveSource(const wxString& address)
{
    return m_pGrid->RemoveCamera(address);
}
