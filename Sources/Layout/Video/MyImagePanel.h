#pragma once
// One video tile: the camera source it shows (its own copy) and whether it
// shows the current camera.
#include <wx/panel.h>

#include "Discovery/MyCameraSource.h"

class MyImagePanel : public wxPanel
{
public:
    MyImagePanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // Null clears the tile's record; otherwise the record is copied.
    void SetCameraSource(const MyCameraSource* source);
    // Gives the tile up: its record is cleared.
    void CloseSource();

    MyCameraSource m_source;
    bool m_bSelected = false;
};
