/*
 * Hosts the camera grid, the enlarged view and the properties panel, and connects them to the
 * camera control. The grid is built at once, but the panel, which owns the control, is added only
 * when a timer finds the window large enough. Until then Control gives null, and the methods here
 * that use it check for that. The book holds the grid as page 0 and the enlarged view, while open,
 * as page 1.
 */
#include "Layout/Video/MySimpleWindow.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

#include "Common/CameraTypes.h"
#include "Common/Log.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Video/MyFullImagePanel.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/UncoveredFill.h"
#include "Layout/Widgets/ControlHolder.h"
#include "Layout/Widgets/Palette.h"

wxBEGIN_EVENT_TABLE(MySimpleWindow, wxScrolledWindow)
wxEND_EVENT_TABLE()

MySimpleWindow::MySimpleWindow(wxWindow* parent, const wxString& name, unsigned short viscaListenPort,
                               unsigned short viscaCameraPort)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, name),
      m_viscaListenPort(viscaListenPort), m_viscaCameraPort(viscaCameraPort)
{
    CreateControls();
    SetBackgroundColour(palette::kMidGrey);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, &MySimpleWindow::OnSize, this);
    Bind(wxEVT_PAINT, &MySimpleWindow::OnPaint, this);
    Bind(wxEVT_TIMER, &MySimpleWindow::OnTimer, this, ID_UI_READY_TIMER);
    m_pReadyTimer = new wxTimer(this, ID_UI_READY_TIMER);
    // Started as a repeating timer, so OnTimer tries again every kReadyMs until the size is
    // usable.
    m_pReadyTimer->Start(kReadyMs);
    SetMinSize(wxSize(640, 480));
}

MySimpleWindow::~MySimpleWindow()
{
    // Still set only if the window goes before it was ready. A wxTimer is not a child window, so
    // nothing else deletes it.
    if (m_pReadyTimer)
    {
        m_pReadyTimer->Stop();
        delete m_pReadyTimer;
    }
    // The camera control goes with the window: nothing is sent any more.
    for (MyImagePanel* tile : m_pGrid->m_pTiles)
        tile->m_pControl = nullptr;
    // The grid still exists here: child windows are destroyed later, by the base class destructor.
    m_pGrid->CloseAll();
}

void MySimpleWindow::CreateControls()
{
    Show();
    m_pSizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(m_pSizer);
    // A wxSimplebook shows no tabs, so the user cannot change pages; code does it.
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

// The border around the book only: the book's pages paint themselves.
void MySimpleWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    FillUncovered(*this, dc);
}

void MySimpleWindow::OnTimer(wxTimerEvent&)
{
    const wxSize size = GetSize();
    // Both sides must reach 100 pixels: 90 x 700 still waits.
    if (size.x < 100 || size.y < 100)
    {
        PostLogMessage(wxString::Format("UI is not ready yet. Wait one more second: %d %d", size.x, size.y));
        return;
    }
    m_pReadyTimer->Stop();
    delete m_pReadyTimer;
    // Null tells the destructor that the timer is already gone. With the timer stopped, the setup
    // below runs only once.
    m_pReadyTimer = nullptr;
    // Holds back repaints until the panel is in place, so the half-built layout does not show.
    Freeze();
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_pSizer->Add(column, 0, wxEXPAND | wxALL, 0);
    // From here on Control returns the panel's control instead of null.
    m_pProperties = new MyProperties(this, wxSize(300, -1), m_viscaListenPort, m_viscaCameraPort);
    column->Add(m_pProperties, 1, wxEXPAND | wxALL, 4);
    m_pProperties->Show();
    Thaw();
    Layout();
    Update();
    // A tile steers its own camera from its tick on, before any selection.
    for (MyImagePanel* tile : m_pGrid->m_pTiles)
        tile->m_pControl = &m_pProperties->Control();
}

CameraControl* MySimpleWindow::Control() const
{
    return m_pProperties ? &m_pProperties->Control() : nullptr;
}

bool MySimpleWindow::SelectCamera(const MyCameraSource* source)
{
    CameraControl* control = Control();
    if (!control || !source)
        return false;
    // On failure the tiles keep their earlier selection, since the marks change only further down.
    if (!control->SelectCamera(source->m_address))
    {
        // Not the camera's fault while its replies cannot reach us.
        const wxString unheard =
            source->m_type == CAMERA_TYPE_IP ? control->CannotAnswerNotice(source->m_address) : wxString();
        // An empty notice means nothing is known to block the replies, so the general message is
        // logged instead.
        PostLogMessage(unheard.empty() ? wxString::Format("%s doesn't support VISCA over IP", source->m_address)
                                       : unheard);
        return false;
    }
    // Visits every tile, so the old selection is cleared in the same pass that sets the new one.
    for (MyImagePanel* tile : m_pGrid->m_pTiles)
        tile->m_bSelected = tile->HasSource() && tile->m_source.m_address == source->m_address;
    m_pGrid->Refresh();
    // Refresh only marks the grid for repainting; Update paints it now.
    m_pGrid->Update();
    Layout();
    Update();
    return true;
}

// Closes the enlarged view if one is open, whatever the address, and otherwise opens one for the
// tile with that address. Returns 0 after closing and 1 otherwise, also when no tile matches and
// nothing opens.
int MySimpleWindow::ToggleFullView(const wxString& address)
{
    if (IsFullViewOpen())
    {
        auto* view = static_cast<MyFullImagePanel*>(m_pBook->GetPage(1));
        // A key held in the view gets no release once the view is gone.
        ControlHolder::ReleaseAllIn(*view);
        // The stop's wait may have let the view go already.
        if (!IsFullViewOpen() || m_pBook->GetPage(1) != view)
            return 0;
        // Fetched before the view is destroyed, because the tile is reached only through it.
        MyImagePanel* tile = view->m_pSourceTile;
        // RemovePage takes the page out of the book without deleting the window, hence the Destroy
        // that follows.
        m_pBook->RemovePage(1);
        view->Destroy();
        tile->m_pFullView = nullptr;
        m_pBook->SetSelection(0);
        // The tile draws its picture itself again.
        tile->CalcLayout();
        return 0;
    }
    MyImagePanel* tile = m_pGrid->FindPanel(address);
    if (tile && !tile->m_pFullView)
    {
        auto* view = new MyFullImagePanel(m_pBook, tile, wxDefaultPosition, wxDefaultSize);
        tile->m_pFullView = view;
        // Key events go to the focused window, so the view needs the focus to steer by keyboard.
        view->SetFocus();
        m_pBook->AddPage(view, _("Full"), true);
    }
    return 1;
}

bool MySimpleWindow::IsFullViewOpen() const
{
    // The page count is tested too, so callers may use GetPage(1) whenever this is true.
    return m_pBook->GetPageCount() > 1 && m_pBook->GetSelection() == 1;
}

bool MySimpleWindow::IsFullViewOf(const wxString& address) const
{
    if (!IsFullViewOpen())
        return false;
    const auto* view = static_cast<const MyFullImagePanel*>(m_pBook->GetPage(1));
    return view->m_pSourceTile->m_source.m_address == address;
}

void MySimpleWindow::ClearAll()
{
    // The tiles are closed while the control still has its cameras; only then are these released.
    m_pGrid->CloseAll();
    if (CameraControl* control = Control())
        control->ReleaseAllCameras();
}

bool MySimpleWindow::RemoveSource(const wxString& address)
{
    // When the grid removes nothing, the control is left untouched.
    if (!m_pGrid->RemoveCamera(address))
        return false;
    // Before the properties panel exists there is no control, and removing the camera from the
    // grid is enough.
    if (CameraControl* control = Control())
        control->ReleaseCamera(address);
    return true;
}
