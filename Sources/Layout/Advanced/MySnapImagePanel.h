#pragma once
// A column's picture detached into a borderless frame that stays on top and
// is dragged about with any mouse button.
//
// It shows the picture of the column's tile, which only borrows it from a grid
// tile: every paint asks that tile for the lender's video and reads it under
// the lender's frame lock. Once the tile has given the picture back (columns
// detached, camera unticked or rescanned) the advanced window hides the
// frame; it would paint black, never a released picture.
#include <wx/frame.h>

#include "Layout/Video/MyPictureSurface.h"

class MyImagePanel;

class MySnapImagePanel : public wxFrame
{
public:
    MySnapImagePanel(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size,
                     const wxString& name);

    // The tile whose picture it shows; null shows none.
    void SetPicture(MyImagePanel* tile);
    MyImagePanel* Picture() const { return m_pTile; }
    // Where it stands on the screen.
    void PlaceAt(const wxPoint& position);
    // Shown, it stands where it was last placed.
    bool Show(bool show = true) override;

    wxPoint m_position;
    wxPoint m_anchor; // the pointer's last screen position in a drag

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnButtonDown(wxMouseEvent& event);
    void OnButtonUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    MyImagePanel* m_pTile = nullptr;
    MyPictureSurface m_surface;
};
