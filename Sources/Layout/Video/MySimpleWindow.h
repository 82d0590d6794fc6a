#pragma once
// The video area: a page book with the grid of four tiles ("Grid") and, while
// it is open, the enlarged view of one tile ("Full").
#include <wx/scrolwin.h>

class MyCameraSource;
class MyGridPanel;
class wxSimplebook;
class wxBoxSizer;

class MySimpleWindow : public wxScrolledWindow
{
public:
    MySimpleWindow(wxWindow* parent, const wxString& name);

    // Makes the source's camera current in the tiles: only its tile is selected.
    bool SelectCamera(const MyCameraSource* source);
    // Opens the enlarged view of the tile with that ADDRESS (1) or closes the
    // open one (0).
    int ToggleFullView(const wxString& address);
    bool IsFullViewOpen() const;
    // Closes every tile.
    void ClearAll();
    // Closes the tile of that ADDRESS; false when no tile has it.
    bool RemoveSource(const wxString& address);

    MyGridPanel* m_pGrid = nullptr;

private:
    wxBoxSizer* m_pSizer = nullptr;
    wxSimplebook* m_pBook = nullptr;
};
