/*
 * Builds one column's keypad from the shared KeypadControls in a grey look without the NUMBER box.
 * The logic gets no stored camera or sender but a callback to Target(), which reads the column's
 * public fields afresh, so a change the column makes there counts from the next query on.
 */
#include "Layout/Keypad/MyKeypad.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include "Advanced/OperationGuard.h"
#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Layout/Widgets/Palette.h"

namespace
{
KeypadLook ColumnLook()
{
    KeypadLook look;
    look.keySize = wxSize(80, 20);
    look.face = palette::kMidGrey;
    look.label = palette::kKeyText;
    look.pressed = palette::kPressed;
    look.numberSize = wxSize(80, 20);
    look.numberBackground = palette::kMidGrey;
    look.numberText = palette::kKeyText;
    // Its cell stays empty.
    look.numberShown = false;
    look.bankSize = wxSize(120, 20);
    look.bankBackground = palette::kMidGrey;
    look.bankText = palette::kKeyText;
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
    SetBackgroundColour(palette::kBackground);
    Hide();
    Bind(wxEVT_SIZE, &MyKeypad::OnSize, this);
    Bind(wxEVT_PAINT, &MyKeypad::OnPaint, this);
}

MyKeypad::~MyKeypad() = default;

KeypadTarget MyKeypad::Target() const
{
    KeypadTarget target;
    target.sender = m_pControl;
    if (m_pGuard && m_pGuard->IsBusy())
        target.sender = nullptr;
    // The record is a slot: once another camera took it, it is not the column's.
    if (m_pCamera != nullptr && m_pCamera->m_address == m_address)
        target.camera = OperationCamera(m_pCamera);
    // Taken from the pointer alone, so a slot that another camera has taken still gives true while
    // target.camera is left unset: the logic can tell that case from a column without a record.
    target.hasRecord = m_pCamera != nullptr;
    return target;
}

void MyKeypad::OnSize(wxSizeEvent& event)
{
    // A resize may expose only a strip; this repaints the whole panel.
    Refresh();
    event.Skip();
}

void MyKeypad::OnPaint(wxPaintEvent& event)
{
    // Draws into a bitmap that reaches the screen when dc goes out of scope.
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    event.Skip();
}
