#pragma once
// The BASIC page: page 0 of the properties panel's book. Its seven sections
// (MOTION, FOCUS, ZOOM, WHITE BALANCE, EXPOSURE, IMAGE, MISCELLANEOUS) are
// drawn here; what every control does comes from the BASIC row table, run by
// the settings engine over this page's controls.
#include <memory>

#include "Layout/Pages/DialogPageServices.h"
#include "Layout/Pages/MyControlTabBase.h"
#include "Layout/Pages/PageControlsView.h"

class MyCombo;
class SettingsEngine;

class MyTabBasic : public MyControlTabBase
{
public:
    // Builds the page as a scrolled child of the book; owner sends its commands.
    MyTabBasic(wxWindow* book, MyProperties* owner);
    ~MyTabBasic() override;

    SettingsEngine& Engine() { return *m_engine; }

protected:
    void ShowRecord() override;
    void OnRevert() override;

private:
    void CreateControls();
    void CreateMotionSection(wxSizer* sizer);
    void CreateFocusSection(wxSizer* sizer);
    void CreateZoomSection(wxSizer* sizer);
    void CreateWhiteBalanceSection(wxSizer* sizer);
    void CreateExposureSection(wxSizer* sizer);
    void CreateImageSection(wxSizer* sizer);
    void CreateMiscellaneousSection(wxSizer* sizer);
    // A label (id - 1) and a read-only box (id).
    MyCombo* AddComboRow(wxSizer* sizer, int id, const wxString& label, const wxArrayString& choices,
                         const wxString& initial, const wxFont& boxFont);
    void BindLabelClicks();

    void OnSliderChanged(wxCommandEvent& event);
    void OnComboSelected(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);

    wxFont m_font;      // titles, labels, buttons, values
    wxFont m_smallFont; // FOCUS MODE box and DIRECTION buttons
    PageControlsView m_view;
    DialogPageServices m_services;
    std::unique_ptr<SettingsEngine> m_engine;
};
