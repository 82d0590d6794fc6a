#pragma once
// The ADVANCED page: page 2 ("Advanced") of the properties panel's book. Its
// four sections (COLOR, MOTION, AUDIO, MISCELLANEOUS) are drawn here; what
// every control does comes from the ADVANCED row table.
#include "Layout/Pages/MyEngineTab.h"

class MyTabAdvanced : public MyEngineTab
{
public:
    MyTabAdvanced(wxWindow* book, MyProperties* owner);

private:
    void CreateControls();
    void CreateColorSection(wxSizer* sizer);
    void CreateMotionSection(wxSizer* sizer);
    void CreateAudioSection(wxSizer* sizer);
    void CreateMiscSection(wxSizer* sizer);

    wxFont m_font; // titles, labels, buttons, most boxes
};
