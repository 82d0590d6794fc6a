/*
 * Builds push buttons and toggles through one template, so the two differ only in their class and
 * window name.
 */
#include "Layout/Frame/BarButton.h"

#include <wx/bmpbuttn.h>
#include <wx/tglbtn.h>

#include "Layout/Widgets/Artwork.h"

namespace {
template <typename Button>
Button* Create(wxWindow* bar, const wxString& image, const wxColour& background, const wxString& name)
{
    // Loaded before the button exists, because its size is a constructor argument.
    const wxBitmap normal = artwork::Load(image + "-normal.png");
    // The bar, as parent window, deletes the button, so callers may keep the pointer but must not
    // free it.
    auto* button = new Button(bar, wxID_ANY, normal, wxDefaultPosition, normal.GetSize(),
                              wxBORDER_NONE | wxTRANSPARENT_WINDOW, wxDefaultValidator, name);
    button->SetBitmapCurrent(artwork::Load(image + "-hover.png"));
    button->SetBitmapPressed(artwork::Load(image + "-pressed.png"));
    button->SetBackgroundColour(background);
    return button;
}
}

wxBitmapButton* CreateBarButton(wxWindow* bar, const wxString& image, const wxColour& background)
{
    return Create<wxBitmapButton>(bar, image, background, "button");
}

wxBitmapToggleButton* CreateBarToggle(wxWindow* bar, const wxString& image, const wxColour& background)
{
    return Create<wxBitmapToggleButton>(bar, image, background, "check");
}
