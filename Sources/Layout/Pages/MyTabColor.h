#pragma once
// The COLOR page: page 3 ("Color") of the properties panel's book: seven
// colour gains and seven hues, one slider each; what they do comes from the
// COLOR row table.
#include "Layout/Pages/MyEngineTab.h"

class MyTabColor : public MyEngineTab
{
public:
    MyTabColor(wxWindow* book, MyProperties* owner);

private:
    void CreateControls();

    wxFont m_font; // the page's one font
};
