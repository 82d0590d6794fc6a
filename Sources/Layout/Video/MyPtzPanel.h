#pragma once
// What a grid tile and the enlarged view share: a black window that shows a
// camera's picture with the PTZ overlay over it, steered with the pointer and
// the keyboard. Letting go of the button or leaving the window releases the
// knob held, and losing the keyboard focus releases the keys held; the right
// button and the wheel do nothing. Each kind says how
// it draws, sizes, and answers a press, a drag and a double click.
//
// Whoever closes the window, hides it or takes its camera releases both
// first (ReleaseHeld).
#include <cstdint>

#include <wx/panel.h>

#include "Layout/Video/MyOverlayDrawing.h"
#include "Layout/Video/MyPictureSurface.h"
#include "Layout/Video/MyPtzKeys.h"
#include "Layout/Video/MyPtzOverlay.h"
#include "Layout/Video/MyPtzTarget.h"
#include "Layout/Widgets/ControlHolder.h"

class MyTileVideo;
class wxGraphicsContext;

class MyPtzPanel : public wxPanel, public ControlHolder
{
public:
    // Draws the picture and the overlay.
    virtual void Render(wxDC& dc) = 0;
    // Where the window's VISCA commands go.
    virtual MyPtzTarget Target() const = 0;
    // The knob and the keys held, each ended in its stop.
    void ReleaseHeld() override;

    // Pictures painted that had not been painted before.
    uint64_t ShownFrameCount() const { return m_shownFrames; }

    MyPtzOverlay m_overlay;
    MyPtzKeys m_keys;

protected:
    MyPtzPanel(wxWindow* parent, const wxPoint& pos, const wxSize& size, long style);

    // Paints video's picture into the overlay's picture rectangle; its frames
    // locked and ready.
    void PaintPicture(wxGraphicsContext& gc, MyTileVideo& video);

    MyPictureSurface m_surface;
    MyOverlayDrawing m_drawing;

private:
    // False while the window shows no camera: it then paints black only and
    // a key release stops nothing.
    virtual bool ShowsCamera() const { return true; }
    // The video whose picture, once ready, fills the picture rectangle; null
    // when none does.
    virtual MyTileVideo* CoveringVideo() = 0;
    // Lets go of the knob held and stops what it drove.
    virtual void ReleaseKnobs() = 0;
    virtual void OnSize(wxSizeEvent& event) = 0;
    virtual void OnLeftDClick(wxMouseEvent& event) = 0;
    virtual void OnMotion(wxMouseEvent& event) = 0;
    virtual void OnLeftDown(wxMouseEvent& event) = 0;

    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    // Where a key release's stop goes: nowhere while the window shows no camera.
    MyPtzTarget StopTarget() const;
    void OnIgnoredMouse(wxMouseEvent& event);
    bool PictureCoversItsRect();

    uint64_t m_shownFrames = 0;
};
