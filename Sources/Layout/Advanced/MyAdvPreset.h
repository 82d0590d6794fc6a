#pragma once
// Stand-in for a column's settings editor until the editor itself lands: the
// rows' labels with their ids (base + row label id), so that a comparison has
// labels to paint, and the record it shows.
#include <wx/panel.h>

class CameraInfo;

class MyAdvPreset : public wxPanel
{
public:
    MyAdvPreset(wxWindow* holder, int idBase);

    // Shows the record; null shows nothing.
    void SetCamera(CameraInfo* record);
    CameraInfo* Camera() const { return m_pCamera; }

private:
    CameraInfo* m_pCamera = nullptr;
};
