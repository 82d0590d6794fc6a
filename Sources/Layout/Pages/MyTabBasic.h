#pragma once
// The BASIC page: page 0 of the properties panel's book. Its seven sections
// (MOTION, FOCUS, ZOOM, WHITE BALANCE, EXPOSURE, IMAGE, MISCELLANEOUS) are
// drawn here; what every control does comes from the BASIC row table, run by
// the settings engine over this page's controls.
#include "Layout/Pages/MyEngineTab.h"

class MyTabBasic : public MyEngineTab
{
public:
    // Builds the page as a scrolled child of the book; owner sends its commands.
    MyTabBasic(wxWindow* book, MyProperties* owner);

private:
    void CreateControls();
    void CreateMotionSection(wxSizer* sizer);
    void CreateFocusSection(wxSizer* sizer);
    void CreateZoomSection(wxSizer* sizer);
    void CreateWhiteBalanceSection(wxSizer* sizer);
    void CreateExposureSection(wxSizer* sizer);
    void CreateImageSection(wxSizer* sizer);
    void CreateMiscellaneousSection(wxSizer* sizer);

    wxFont m_font;      // titles, labels, buttons, values
    wxFont m_smallFont; // FOCUS MODE box and DIRECTION buttons
};
