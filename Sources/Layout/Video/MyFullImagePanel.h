#pragma once
// The enlarged view: one grid tile's picture over the whole video area, with
// its own repaint timer, the tile's layout over the view's size and the same
// PTZ overlay, driven through NDI only, and the same keyboard PTZ over VISCA.
// It reaches the picture, the locks and the receiver through the tile.
//
// Its rules differ from the tile's: a press selects unless it starts a
// joystick or zoom drag; a focus drag moves the focus value only while there
// is a receiver; a double click anywhere returns to the grid.
#include <cstdint>

#include <wx/panel.h>
#include <wx/timer.h>

#include "Layout/Video/MyOverlayDrawing.h"
#include "Layout/Video/MyPictureSurface.h"
#include "Layout/Video/MyPtzKeys.h"
#include "Layout/Video/MyPtzOverlay.h"
#include "Layout/Video/MyPtzTarget.h"

class MyImagePanel;

constexpr int ID_FULL_VIEW_TIMER = 6100;

class MyFullImagePanel : public wxPanel
{
public:
    static constexpr int kRepaintMs = 10;

    MyFullImagePanel(wxWindow* parent, MyImagePanel* tile, const wxPoint& pos, const wxSize& size);
    ~MyFullImagePanel() override;

    // Draws the picture and the overlay; nothing while the tile has no picture.
    void Render(wxDC& dc);

    uint64_t ShownFrameCount() const { return m_shownFrames; }
    // The tile's camera: its record, the camera table and the tile's ADDRESS.
    MyPtzTarget Target() const;

    MyImagePanel* const m_pSourceTile;
    MyPtzOverlay m_overlay;
    MyPtzKeys m_keys;
    wxTimer* m_pTimer = nullptr;

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnIgnoredMouse(wxMouseEvent& event);

    // The tile's layout over the view's size, once the tile's picture size is known.
    void CalcLayout();
    void ReleaseKnobs();

    int m_imageWidth = 0;
    int m_imageHeight = 0;
    MyPictureSurface m_surface;
    MyOverlayDrawing m_drawing;
    uint64_t m_shownFrames = 0;
    uint64_t m_seenSequence = 0;

    wxDECLARE_EVENT_TABLE();
};
