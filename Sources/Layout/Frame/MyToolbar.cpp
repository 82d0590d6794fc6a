/*
 * Creates the tool bar's buttons in the member initialisers, disables the ones that need a camera
 * or a view first, and then places them all in one horizontal sizer. Creation order and sizer
 * order are separate, so moving a button on screen does not change its place in the keyboard
 * order.
 */
#include "Layout/Frame/MyToolbar.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include <initializer_list>

#include "Layout/Frame/BarButton.h"
#include "Layout/Widgets/Palette.h"

namespace {
}

// The button fields are const pointers and can only be set here; the panel base is built before
// them, so it can already serve as their parent.
MyToolbar::MyToolbar(wxWindow* parent, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_pRescanButton(MakeButton("rescan")),
      m_pSerialButton(MakeButton("serial")),
      m_pFirmwareButton(MakeButton("firmware")),
      m_pWebButton(MakeButton("web")),
      m_pHighToggle(CreateBarToggle(this, "toolbar-high", palette::kMidGrey)),
      m_pSourcePaneButton(MakeButton("source-pane")),
      m_pLogPaneButton(MakeButton("log-pane")),
      m_pOsdButton(MakeButton("osd")),
      m_pEnterAdvancedButton(MakeButton("enter-advanced")),
      m_pExitAdvancedButton(MakeButton("exit-advanced")),
      m_pFullViewButton(MakeButton("full-view")),
      m_pInfoButton(MakeButton("info"))
{
    // Nothing to do with these until a camera is selected or the view changes.
    for (wxWindow* idle : std::initializer_list<wxWindow*>{m_pWebButton, m_pOsdButton, m_pEnterAdvancedButton,
                                                           m_pExitAdvancedButton, m_pFullViewButton})
        idle->Disable();

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    const auto button = [sizer](wxWindow* window) { sizer->Add(window, 0, wxALL, 3); };
    const auto gap = [sizer](int width, int proportion = 0) { sizer->Add(width, 0, proportion, wxALL, 3); };
    sizer->Add(20, 0, 0, wxEXPAND | wxALL, 1);
    button(m_pRescanButton);
    gap(4);
    button(m_pSerialButton);
    // The only stretching gap: rescan and serial stay at the left, everything after it moves to
    // the right as the bar widens.
    gap(20, 1);
    button(m_pFirmwareButton);
    gap(4);
    button(m_pWebButton);
    button(m_pHighToggle);
    button(m_pOsdButton);
    gap(10);
    button(m_pSourcePaneButton);
    button(m_pLogPaneButton);
    button(m_pEnterAdvancedButton);
    button(m_pExitAdvancedButton);
    button(m_pFullViewButton);
    gap(10);
    button(m_pInfoButton);
    gap(20);
    SetSizer(sizer);

    SetBackgroundColour(palette::kMidGrey);
    SetName("MyToolbar");
    SetSize(ConvertDialogToPixels(wxSize(500, 22)));
    Fit();

    Bind(wxEVT_SIZE, &MyToolbar::OnSize, this);
}

wxBitmapButton* MyToolbar::MakeButton(const wxString& image)
{
    // The short name becomes the artwork name, so "rescan" asks for "toolbar-rescan".
    return CreateBarButton(this, "toolbar-" + image, palette::kMidGrey);
}

void MyToolbar::OnSize(wxSizeEvent& event)
{
    Update();
    event.Skip();
}
