#pragma once
// One video tile. Empty, serial (the ADDRESS text on black) or network: then
// its receive thread fills the tile's frame store and queues a notice for
// each new picture, which the tile (or the enlarged view, or a borrowing
// tile showing it) paints at once, scaled to fit. The 10 ms timer follows
// changes of the picture's size.
//
// The mouse steers the camera through the PTZ overlay (a network camera by
// NDI's PTZ calls, a serial one by VISCA drives), the arrow keys by VISCA; a
// press selects the camera (MYEVT_SELECT_CAMERA, handled by the application
// before the press returns, so the input after it goes to that camera), a
// double click asks for the enlarged view (MYEVT_FULL_VIEW, queued).
//
// A tile may show another tile's picture (the advanced mode borrows grid
// tiles): it then reaches the picture, its locks and the receiver only through
// the lending tile, and never stops or frees what it borrowed.
#include <cstdint>
#include <vector>

#include <wx/font.h>
#include <wx/timer.h>

#include "Discovery/MyCameraSource.h"
#include "Layout/Video/MyPtzPanel.h"
#include "Layout/Video/MyTileVideo.h"

class CameraControl;
class wxGraphicsContext;
class MyFullImagePanel;

constexpr int ID_TILE_REPAINT_TIMER = 24998;

// A borrowing tile gave its picture back (detached, or the lender's camera
// went); sent up from the borrowing tile at once.
wxDECLARE_EVENT(MYEVT_TILE_PICTURE_RETURNED, wxCommandEvent);

class MyImagePanel : public MyPtzPanel
{
public:
    static constexpr int kRepaintMs = 10;

    // The panel always gets id -1.
    MyImagePanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    // Unless borrowing: stops the receive thread and frees the frame store.
    ~MyImagePanel() override;

    // Null clears the tile's source; otherwise the record is copied.
    void SetCameraSource(const MyCameraSource* source);
    bool HasSource() const { return !m_source.IsFree(); }
    bool IsNetworkSource() const { return HasSource() && m_source.m_type == CAMERA_TYPE_IP; }

    // Picture rectangle and overlay geometry from the tile's size and the
    // image size; only with a source, and for a network source only once the
    // image size is known.
    void CalcLayout();
    // Stops the receive thread and the timer, frees the picture (unless
    // borrowed) and clears the source. Whoever borrows from this tile is
    // detached first.
    void CloseSource();

    // The receive thread of a network tile (a borrowing tile has none of its own).
    bool StartRecvThread();
    // Asks the thread to end without waiting, so several tiles can be stopped
    // together; StopRecvThread (and CloseSource) then wait.
    void RequestRecvThreadStop();
    void StopRecvThread();
    void StartRepaintTimer();

    // Draws the tile: picture, overlay, serial text, selection frame.
    void Render(wxDC& dc) override;

    // Shows the lender's picture until ReturnPicture, and steers the lender's
    // camera. Returning it sends MYEVT_TILE_PICTURE_RETURNED.
    void BorrowPicture(MyImagePanel* lender);
    void ReturnPicture();
    // The video this tile shows: its own or its lender's; null for a borrowing
    // tile that has returned its picture.
    MyTileVideo* Video();
    // Tells the tile's video how big this window draws it.
    void ShowPictureAt(int width, int height);
    // Paints the new picture wherever it is shown: this tile, its enlarged
    // view, the tiles that borrow it.
    void ShowNewPicture();

    // Where this tile's VISCA commands go: its own camera (the lender's for a
    // borrowing tile), whichever camera is selected.
    MyPtzTarget Target() const override { return MyPtzTarget(m_pControl, m_source.m_address); }

    MyCameraSource m_source;
    CameraControl* m_pControl = nullptr; // the camera control: the record it steers with and the sender
    bool m_bSelected = false;
    MyFullImagePanel* m_pFullView = nullptr;
    wxTimer* m_pTimer = nullptr;
    bool m_bBorrowed = false;
    int m_imageWidth = 0; // the picture's size as the layout last saw it
    int m_imageHeight = 0;

private:
    bool ShowsCamera() const override { return HasSource(); }
    // A network tile's.
    MyTileVideo* CoveringVideo() override { return IsNetworkSource() ? Video() : nullptr; }
    void ReleaseKnobs() override;
    void OnSize(wxSizeEvent& event) override;
    void OnLeftDClick(wxMouseEvent& event) override;
    void OnMotion(wxMouseEvent& event) override;
    void OnLeftDown(wxMouseEvent& event) override;
    void OnRepaintTimer(wxTimerEvent& event);
    void OnPictureNotice(wxThreadEvent& event);
    // The overlay, the serial tile's ADDRESS (address) and the selection frame.
    void DrawOverPicture(wxGraphicsContext& gc, bool address);

    // Takes up a new image size seen in the video; true when it changed.
    bool FollowImageSize();
    void StopRepaintTimer();
    void DetachBorrowers();

    MyTileVideo m_video;
    MyImagePanel* m_pLender = nullptr;
    std::vector<MyImagePanel*> m_borrowers;
    wxFont m_textFont;

    wxDECLARE_EVENT_TABLE();
};
