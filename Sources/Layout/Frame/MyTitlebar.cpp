/*
 * Builds the caption bar and turns mouse input on it into queued events or moves of the frame. The
 * three buttons and a double click only post to the sink, so whatever minimizes, maximizes or
 * closes runs later and not inside the click. A drag goes from press to motion to release: the
 * press records where the frame and the pointer are, each motion adds the pointer's step, and
 * EndDrag clears the state for both a release and a lost capture.
 */
#include "Layout/Frame/MyTitlebar.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "Common/Events.h"
#include "Layout/Frame/BarButton.h"
#include "Layout/Widgets/Artwork.h"
#include "Layout/Widgets/Palette.h"

namespace {
}

MyTitlebar::MyTitlebar(wxWindow* parent, wxEvtHandler* sink, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_pSink(sink)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);

    auto* logo = new wxStaticBitmap(this, wxID_ANY, artwork::Load("titlebar-logo.png"),
                                    wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    auto* title = new wxStaticText(this, wxID_ANY, "VELDRAN Manager", wxDefaultPosition,
                                   wxDefaultSize, 0, "staticText");
    title->SetForegroundColour(palette::kPressed);
    title->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                          "Arial New"));
    m_pMinimizeButton = AddButton("titlebar-minimize", &MyTitlebar::OnMinimize);
    m_pMaximizeButton = AddButton("titlebar-maximize", &MyTitlebar::OnMaximize);
    m_pCloseButton = AddButton("titlebar-close", &MyTitlebar::OnClose);

    const int centred = wxALL | wxALIGN_CENTER_VERTICAL;
    sizer->Add(logo, 0, centred, 2);
    sizer->Add(title, 0, centred, 2);
    // The one item with proportion 1 takes all spare width, which keeps the logo and title at the
    // left and the buttons at the right edge.
    sizer->Add(0, 0, 1, wxALL, 2);
    sizer->Add(m_pMinimizeButton, 0, centred, 2);
    sizer->Add(2, 0, 0, wxALL, 2);
    sizer->Add(m_pMaximizeButton, 0, centred, 2);
    sizer->Add(2, 0, 0, wxALL, 2);
    sizer->Add(m_pCloseButton, 0, centred, 2);
    sizer->Add(4, 0, 0, wxALL, 2);

    SetBackgroundColour(palette::kTitleBar);
    SetName("MyToolbar");
    SetSize(ConvertDialogToPixels(wxSize(500, 50)));
    Fit();

    Bind(wxEVT_MOTION, &MyTitlebar::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &MyTitlebar::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &MyTitlebar::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &MyTitlebar::OnDoubleClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &MyTitlebar::OnCaptureLost, this);
    Bind(wxEVT_SIZE, &MyTitlebar::OnSize, this);
}

MyTitlebar::~MyTitlebar()
{
    // The bar can be destroyed in the middle of a drag, and wxWidgets requires that a window gives
    // up the capture before it goes.
    if (HasCapture())
        ReleaseMouse();
}

wxBitmapButton* MyTitlebar::AddButton(const wxString& image,
                                      void (MyTitlebar::*handler)(wxCommandEvent&))
{
    wxBitmapButton* button = CreateBarButton(this, image, palette::kTitleBar);
    button->Bind(wxEVT_BUTTON, handler, this);
    return button;
}

void MyTitlebar::OnMinimize(wxCommandEvent&)
{
    QueueCommandEvent(m_pSink, MYEVT_TITLEBAR_MINIMIZE);
}

void MyTitlebar::OnMaximize(wxCommandEvent&)
{
    QueueCommandEvent(m_pSink, MYEVT_TITLEBAR_MAXIMIZE);
}

void MyTitlebar::OnClose(wxCommandEvent&)
{
    QueueCommandEvent(m_pSink, MYEVT_TITLEBAR_CLOSE);
}

void MyTitlebar::OnDoubleClick(wxMouseEvent& event)
{
    // The second press of a double click arrives here and not in OnLeftDown, so m_dragging stays
    // false and no drag starts from it.
    QueueCommandEvent(m_pSink, MYEVT_TITLEBAR_MAXIMIZE);
    event.Skip();
}

void MyTitlebar::OnLeftDown(wxMouseEvent& event)
{
    // The window manager may have placed the frame since the last drag.
    if (wxWindow* frame = wxGetTopLevelParent(this))
        m_framePos = frame->GetPosition();
    m_lastMousePos = wxGetMousePosition();
    m_dragging = true;
    event.Skip();
}

void MyTitlebar::OnMotion(wxMouseEvent& event)
{
    auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    if (!frame || frame->IsMaximized() || !event.Dragging() || !m_dragging)
        return;
    // Screen coordinates are needed because the bar moves along with the frame, so positions
    // relative to the bar would shift under the pointer.
    const wxPoint mouse = wxGetMousePosition();
    // With the frame at (100, 80), a pointer going from (300, 90) to (312, 85) moves it to (112,
    // 75).
    m_framePos += mouse - m_lastMousePos;
    frame->Move(m_framePos);
    m_lastMousePos = mouse;
    // From the first step on the bar follows the pointer beyond its own edges.
    if (!m_mouseCaptured)
    {
        CaptureMouse();
        m_mouseCaptured = true;
    }
}

void MyTitlebar::OnLeftUp(wxMouseEvent& event)
{
    EndDrag();
    event.Skip();
}

void MyTitlebar::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is gone already: there is nothing to release.
    m_mouseCaptured = false;
    EndDrag();
}

void MyTitlebar::EndDrag()
{
    m_dragging = false;
    if (m_mouseCaptured)
    {
        m_mouseCaptured = false;
        // The system may have taken the capture before the release arrives, and ReleaseMouse must
        // only be called by the window that holds it.
        if (HasCapture())
            ReleaseMouse();
    }
}

void MyTitlebar::OnSize(wxSizeEvent& event)
{
    Update();
    event.Skip();
}
