#pragma once
// The enlarged view: one grid tile's picture over the whole video area,
// painted when the tile passes on its receive thread's notice, with its own
// 10 ms timer that follows the picture's size, the tile's layout over the view's size and the same
// PTZ overlay, driven through NDI only, and the same keyboard PTZ over VISCA.
// It reaches the picture, the locks and the receiver through the tile.
//
// Its rules differ from the tile's: a press selects unless it starts a
// joystick or zoom drag; a focus drag moves the focus value only while there
// is a receiver; a double click anywhere returns to the grid.
#include <wx/timer.h>

#include "Layout/Video/MyPtzPanel.h"

class MyImagePanel;

constexpr int ID_FULL_VIEW_TIMER = 6100;

class MyFullImagePanel : public MyPtzPanel
{
public:
    static constexpr int kRepaintMs = 10;

    MyFullImagePanel(wxWindow* parent, MyImagePanel* tile, const wxPoint& pos, const wxSize& size);
    ~MyFullImagePanel() override;

    // Draws the picture and the overlay; nothing while the tile has no picture.
    void Render(wxDC& dc) override;
    // The tile has a new picture: painted at once.
    void ShowNewPicture();

    // The tile's camera: its record, the camera control and the tile's ADDRESS.
    MyPtzTarget Target() const override;

    MyImagePanel* const m_pSourceTile;
    wxTimer* m_pTimer = nullptr;

private:
    // The tile's, once its picture size is known.
    MyTileVideo* CoveringVideo() override;
    void ReleaseKnobs() override;
    void OnSize(wxSizeEvent& event) override;
    void OnLeftDClick(wxMouseEvent& event) override;
    void OnMotion(wxMouseEvent& event) override;
    void OnLeftDown(wxMouseEvent& event) override;
    void OnTimer(wxTimerEvent& event);

    // The tile's layout over the view's size, once the tile's picture size is known.
    void CalcLayout();
    // Takes up a new picture size of the tile; true when it changed.
    bool FollowImageSize();

    int m_imageWidth = 0;
    int m_imageHeight = 0;
};
