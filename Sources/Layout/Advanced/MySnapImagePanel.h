#pragma once
// A column's picture detached into a borderless frame that stays on top and
// is dragged about with any mouse button, from where the last left press
// was. It takes no capture of the mouse.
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
    wxPoint m_anchor; // the pointer's screen position at the last left press or drag step

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    MyImagePanel* m_pTile = nullptr;
    MyPictureSurface m_surface;
};
