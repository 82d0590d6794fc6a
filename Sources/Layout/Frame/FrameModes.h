#pragma once
// The main frame's view modes: the grid of tiles, one camera enlarged, and
// advanced mode (the advanced window over the frame's body, with the tiles'
// pictures lent to its columns); the selected camera's on-screen menu; and
// the tool-bar buttons that follow the selection and the mode. The OSD,
// enter-advanced, exit-advanced and full-view buttons are bound when the
// modes are made; what they ask waits in the pending steps while an
// exchange runs.
#include <wx/string.h>

class CameraSourceTable;
class MyAdvancedWindow;
class MyCameraSource;
class MySimpleWindow;
class MyToolbar;
class PendingSteps;
class wxFrame;
class wxWindow;

class FrameModes
{
public:
    enum LayoutMode
    {
        LAYOUT_MODE_GRID = 0,
        LAYOUT_MODE_FULL = 1,
        LAYOUT_MODE_ADVANCED = 2,
    };

    // body is what advanced mode covers (the frame's splitters).
    FrameModes(wxFrame& frame, wxWindow& body, MyToolbar& toolbar, MySimpleWindow& video, MyAdvancedWindow& advanced,
               CameraSourceTable& sources, PendingSteps& pending);

    int Mode() const { return m_mode; }

    // A camera was selected on a tile: it becomes current and the buttons that
    // need a current camera are enabled.
    void CameraSelected(MyCameraSource* source);
    // The last tile is gone: the buttons that act on a camera wait for the next.
    void CamerasGone();
    // The selected camera's tile is gone: the buttons that act on the selected
    // camera wait for the next selection.
    void SelectionGone();
    // A tick was handled: advanced mode may be asked for (it tells when no
    // camera is there).
    void OfferAdvancedMode();

    // Opens or closes the enlarged view of the source (not in advanced mode).
    void ToggleFullView(MyCameraSource* source);
    // The same once no exchange runs (PendingSteps::Step::FullView): the
    // view may be the window whose handler waits.
    void AskFullView(const MyCameraSource* source);
    // The step: the view asked for, while its source is listed.
    void ToggleAskedFullView();
    void CloseFullView();
    // From the grid only, with a camera on a tile.
    void EnterAdvancedMode();
    void LeaveAdvancedMode();
    // What a rescan and a close both take down first: the enlarged view
    // closes, advanced mode is left (the columns give the tiles' pictures
    // back before the tiles close), every tile closes and the buttons that
    // act on a camera wait for the next.
    void CloseAllTiles();
    // The operator's way out: leaves advanced mode, and the page beside the
    // video reads its camera again, which the columns may have changed.
    // Runs an exchange with the camera.
    void ExitAdvancedMode();
    // Opens or closes the current camera's on-screen menu; the keypad follows
    // only what the camera took. Runs an exchange with the camera.
    void ToggleCameraMenu();

private:
    void BindToolbar();
    void AskFullViewOfCurrent();

    wxFrame& m_frame;
    wxWindow& m_body;
    MyToolbar& m_toolbar;
    MySimpleWindow& m_video;
    MyAdvancedWindow& m_advanced;
    CameraSourceTable& m_sources;
    PendingSteps& m_pending;
    int m_mode = LAYOUT_MODE_GRID;
    wxString m_fullViewAddress; // the source whose enlarged view was asked for
};
