#pragma once
// The PICTURE page: page 1 ("Preset") of the properties panel's book. Its six
// sections (FOCUS, ZOOM, WHITE BALANCE, EXPOSURE, PICTURE, IMAGE) are drawn
// here; what every control does comes from the PICTURE row table.
#include "Layout/Pages/MyEngineTab.h"

class MyTabPreset : public MyEngineTab
{
public:
    MyTabPreset(wxWindow* book, MyProperties* owner);

private:
    void CreateControls();
    void CreateFocusSection(wxSizer* sizer);
    void CreateZoomSection(wxSizer* sizer);
    void CreateWhiteBalanceSection(wxSizer* sizer);
    void CreateExposureSection(wxSizer* sizer);
    void CreatePictureSection(wxSizer* sizer);
    void CreateImageSection(wxSizer* sizer);
    void AddCombo(wxSizer* sizer, int id, const wxString& label, const wxArrayString& choices,
                  const wxString& initial);

    wxFont m_font; // the page's one font
};
