#include "Layout/Keypad/MyKeypad.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include "Advanced/OperationGuard.h"
#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"

namespace
{
KeypadLook ColumnLook()
{
    KeypadLook look;
    look.keySize = wxSize(80, 20);
    look.face = wxColour(120, 120, 120);
    look.label = wxColour(232, 232, 232);
    look.pressed = wxColour(190, 190, 190);
    look.numberSize = wxSize(80, 20);
    look.numberBackground = wxColour(120, 120, 120);
    look.numberText = wxColour(232, 232, 232);
    // Its cell stays empty.
    look.numberShown = false;
    look.bankSize = wxSize(120, 20);
    look.bankBackground = wxColour(120, 120, 120);
    look.bankText = wxColour(232, 232, 232);
    look.bankCentred = true;
    return look;
}
} // namespace

MyKeypad::MyKeypad(wxWindow* column, const wxSize& size)
    : wxPanel(column, wxID_ANY, wxDefaultPosition, size, wxBORDER_NONE | wxTAB_TRAVERSAL, "panel"),
      m_pColumn(column)
{
    SetDoubleBuffered(true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_pControls = std::make_unique<KeypadControls>(this, ColumnLook(), KeypadLogic::Host::Column,
                                                   [this] { return Target(); });
    sizer->Add(m_pControls->Grid(), 0, wxEXPAND | wxALL, 1);
    SetBackgroundColour(wxColour(36, 36, 36));
    Hide();
    Bind(wxEVT_SIZE, &MyKeypad::OnSize, this);
    Bind(wxEVT_PAINT, &MyKeypad::OnPaint, this);
}

MyKeypad::~MyKeypad() = default;

KeypadTarget MyKeypad::Target() const
{
    KeypadTarget target;
    target.sender = m_pSender;
    if (m_pGuard && m_pGuard->IsBusy())
        target.sender = nullptr;
    target.transport = m_pCamera ? m_pCamera->m_transport : nullptr;
    target.address = m_address;
    target.hasRecord = m_pCamera != nullptr;
    return target;
}

void MyKeypad::OnSize(wxSizeEvent& event)
{
    Refresh();
    event.Skip();
}

void MyKeypad::OnPaint(wxPaintEvent& event)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    event.Skip();
}
