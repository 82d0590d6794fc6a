#pragma once
// The grid of four video tiles: top left, top right, bottom left, bottom
// right. A camera takes the first free tile; the tiles are made once.
#include <wx/scrolwin.h>

class MyCameraSource;
class MyImagePanel;

class MyGridPanel : public wxScrolledWindow
{
public:
    static constexpr int kTileCount = 4;

    MyGridPanel(wxWindow* parent, const wxString& name);
    ~MyGridPanel() override;

    // Shows itself and makes the four tiles in their sizers.
    void Init();

    // The tile whose source has that ADDRESS, or null.
    MyImagePanel* FindPanel(const wxString& address) const;
    // Gives the source the first free tile (a network source's tile starts its
    // receive thread and repaint timer); false, with "No more space for a
    // camera." when four are in use.
    bool AddCamera(const MyCameraSource& source);
    // Closes the first tile with that ADDRESS; false, with "No found the
    // camera source.", when none has it.
    bool RemoveCamera(const wxString& address);
    // Closes every tile, asking all receive threads to stop before waiting
    // for any, so the wait is one thread's at most.
    void CloseAll();

    MyImagePanel* m_pTiles[kTileCount] = {};
    int m_count = 0; // tiles that hold a source

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxDECLARE_EVENT_TABLE();
};
