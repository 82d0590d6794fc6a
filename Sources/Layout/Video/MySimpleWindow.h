#pragma once
// The video area: a page book with the grid of four tiles ("Grid") and, while
// it is open, the enlarged view of one tile ("Full"). Once the area has room
// for the properties panel (its first 200 ms tick at 100 x 100 pixels or
// more), it makes the camera control that the panel holds.
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "Camera/CameraControl.h"

class MyCameraSource;
class MyGridPanel;
class MyProperties;
class wxSimplebook;
class wxBoxSizer;

constexpr int ID_UI_READY_TIMER = 6999;

class MySimpleWindow : public wxScrolledWindow
{
public:
    static constexpr int kReadyMs = 200;

    // The camera control listens on and sends to the two VISCA ports.
    MySimpleWindow(wxWindow* parent, const wxString& name, unsigned short viscaListenPort = VISCA_UDP_PORT,
                   unsigned short viscaCameraPort = VISCA_UDP_PORT);
    // Closes the four tiles.
    ~MySimpleWindow() override;

    // Makes the source's camera current in the camera control and frames its
    // tile (each tile steers its own camera whichever is selected). False
    // without a camera table, and with "%s doesn't support VISCA over IP"
    // when the table refuses the camera.
    bool SelectCamera(const MyCameraSource* source);
    // Closes the open enlarged view (0), or opens that of the tile with the
    // ADDRESS (1, also when no tile has it or the tile has one already); the
    // caller takes the result as its view mode.
    int ToggleFullView(const wxString& address);
    bool IsFullViewOpen() const;
    // The enlarged view is open and shows the tile with the ADDRESS.
    bool IsFullViewOf(const wxString& address) const;
    // Closes every tile (asking all receive threads to stop before waiting
    // for any), then releases the whole camera control.
    void ClearAll();
    // Closes the tile of that ADDRESS and releases its camera; false when no
    // tile has it.
    bool RemoveSource(const wxString& address);

    // The camera control the properties panel holds; null until the panel exists.
    CameraControl* Control() const;
    MyProperties* GetProperties() const { return m_pProperties; }

    MyGridPanel* m_pGrid = nullptr;

private:
    void CreateControls();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxBoxSizer* m_pSizer = nullptr;
    wxSimplebook* m_pBook = nullptr;
    wxTimer* m_pReadyTimer = nullptr;
    MyProperties* m_pProperties = nullptr;
    const unsigned short m_viscaListenPort;
    const unsigned short m_viscaCameraPort;

    wxDECLARE_EVENT_TABLE();
};
