#pragma once
// The video area: a page book with the grid of four tiles ("Grid") and, while
// it is open, the enlarged view of one tile ("Full"). Once the area has room
// for the properties panel (its first 200 ms tick at 100 x 100 pixels or
// more), it makes the camera table that the panel will hold.
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <memory>

#include "Camera/CameraControl.h"

constexpr int ID_UI_READY_TIMER = 6999;

class MyCameraSource;
class MyGridPanel;
class wxSimplebook;
class wxBoxSizer;

class MySimpleWindow : public wxScrolledWindow
{
public:
    // The camera table listens on and sends to the two VISCA ports.
    MySimpleWindow(wxWindow* parent, const wxString& name, unsigned short viscaListenPort,
                   unsigned short viscaCameraPort);
    ~MySimpleWindow() override;

    // Makes the source's camera current in the camera table and the tiles
    // (only its tile is selected). False without a camera table, and with a
    // log line when the table refuses the camera.
    bool SelectCamera(const MyCameraSource* source);
    // Opens the enlarged view of the tile with that ADDRESS (1) or closes the
    // open one (0).
    int ToggleFullView(const wxString& address);
    bool IsFullViewOpen() const;
    // Closes every tile and releases the whole camera table.
    void ClearAll();
    // Closes the tile of that ADDRESS and releases its camera; false when no tile has it.
    bool RemoveSource(const wxString& address);

    // The camera table; null until the area has room for the properties panel.
    CameraControl* GetCameraTable() const { return m_pCameraTable.get(); }

    MyGridPanel* m_pGrid = nullptr;

private:
    void OnTimer(wxTimerEvent& event);

    std::unique_ptr<CameraControl> m_pCameraTable;
    std::unique_ptr<wxTimer> m_pReadyTimer;
    unsigned short m_viscaListenPort;
    unsigned short m_viscaCameraPort;
    wxBoxSizer* m_pSizer = nullptr;
    wxSimplebook* m_pBook = nullptr;
};
