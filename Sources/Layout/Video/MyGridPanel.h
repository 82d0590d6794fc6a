#pragma once
// The grid of four video tiles (top left, top right, bottom left, bottom right).
#include <wx/scrolwin.h>

class MyCameraSource;
class MyImagePanel;

class MyGridPanel : public wxScrolledWindow
{
public:
    static constexpr int kTileCount = 4;

    MyGridPanel(wxWindow* parent, const wxString& name);

    // The tile whose source has that ADDRESS, or null.
    MyImagePanel* FindPanel(const wxString& address) const;
    // Gives the source the first free tile; false (with a log line) when all are in use.
    bool AddCamera(const MyCameraSource& source);
    // Closes the first tile with that ADDRESS; false (with a log line) when none has it.
    bool RemoveCamera(const wxString& address);

    MyImagePanel* m_pTiles[kTileCount] = {};
    int m_count = 0; // tiles that hold a source
};
