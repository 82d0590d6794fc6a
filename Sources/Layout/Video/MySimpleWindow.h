#pragma once
// The video area: a page book with the grid of four tiles ("Grid") and, while
// it is open, the enlarged view of one tile ("Full").
#include <wx/scrolwin.h>
#include <wx/timer.h>

class MyCameraSource;
class MyGridPanel;
class wxSimplebook;
class wxBoxSizer;

constexpr int ID_UI_READY_TIMER = 6999;

class MySimpleWindow : public wxScrolledWindow
{
public:
    static constexpr int kReadyMs = 200;

    MySimpleWindow(wxWindow* parent, const wxString& name);
    // Closes the four tiles.
    ~MySimpleWindow() override;

    // Closes every tile (asking all receive threads to stop before waiting).
    void ClearAll();
    // Closes the tile of that ADDRESS; false when no tile has it.
    bool RemoveSource(const wxString& address);

    MyGridPanel* m_pGrid = nullptr;

private:
    void CreateControls();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxBoxSizer* m_pSizer = nullptr;
    wxSimplebook* m_pBook = nullptr;
    wxTimer* m_pReadyTimer = nullptr;

    wxDECLARE_EVENT_TABLE();
};
