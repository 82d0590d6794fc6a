#pragma once
// What the camera-source table sees of the main frame's windows: the camera
// list's rows and ticks, the tiles with their camera-control slots, and the
// buttons and views that follow a tile coming and going.
//
// The table is made with the frame, before the windows it shows its sources
// in; Attach gives the view those windows once they are built. Until then
// the view takes no cameras.
#include "Connections/SourceTableView.h"

class CameraControl;
class FrameModes;
class MyListCtrl;
class MySimpleWindow;
class wxWindow;

class FrameSourceView : public SourceTableView
{
public:
    // frame: what reports a port that cannot be opened, and is updated after
    // a tile comes or goes.
    void Attach(wxWindow& frame, MyListCtrl& cameraList, MySimpleWindow& video, FrameModes& modes);

    void AppendRow(const MyCameraSource& source, int id) override;
    bool IsRowTicked(long row) const override;
    void ClearTick(long row) override;
    void DeleteRows() override;
    void DeleteRow(long row) override;
    // A selected row's figures are shown again, as its selection shows them.
    void SourceChanged(long row) override;
    bool CanTakeCameras() const override;
    bool OpenPort(MyCameraSource& source) override;
    bool AddTile(MyCameraSource& source) override;
    bool HasTile(const wxString& address) const override;
    void RemoveTile(const wxString& address) override;
    bool StopDrives(const wxString& address) override;
    bool ReleasesAtOnce() const override;
    void TickHandled() override;

private:
    CameraControl* Control() const;

    wxWindow* m_pFrame = nullptr;
    MyListCtrl* m_pCameraList = nullptr;
    MySimpleWindow* m_pVideo = nullptr;
    FrameModes* m_pModes = nullptr;
};
