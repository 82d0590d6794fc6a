#include "Layout/Pages/MyTabBasic.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Common/Events.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Settings/BasicPage.h"
#include "Settings/SettingsEngine.h"

using namespace basic;

namespace
{
const wxColour kTrack(128, 128, 128);
const wxColour kRedTrack(255, 0, 0);
const wxColour kBlueTrack(0, 0, 255);
const wxColour kLabelGrey(220, 220, 220);
const wxColour kBoxBackground(120, 120, 120);

wxArrayString Items(std::initializer_list<const char*> texts)
{
    wxArrayString items;
    for (const char* text : texts)
        items.Add(text);
    return items;
}
} // namespace

MyTabBasic::MyTabBasic(wxWindow* book, MyProperties* owner)
    : m_font(wxFontInfo(8).FaceName("Montserrat SemiBold"))
    , m_smallFont(wxFontInfo(7).FaceName("Montserrat").Weight(wxFONTWEIGHT_BOLD))
    , m_view(*this)
    , m_services(this)
{
    m_idOffset = 0;
    Create(book, owner);
    CreateControls();
    m_engine = std::make_unique<SettingsEngine>(MakeBasicPage(), owner->Cameras(), m_view, m_services,
                                                PageState{m_address, m_pCamera, m_saved});
    RegisterLabels(m_engine->Table().resetLabelIds);
    BindLabelClicks();
    Bind(MYEVT_SLIDER, &MyTabBasic::OnSliderChanged, this);
    Bind(wxEVT_COMBOBOX, &MyTabBasic::OnComboSelected, this);
    Bind(wxEVT_BUTTON, &MyTabBasic::OnButton, this);
}

MyTabBasic::~MyTabBasic() = default;

void MyTabBasic::CreateControls()
{
    wxBoxSizer* sizer = PageSizer();
    AddSaveRevertRow(sizer, ID_BASIC_SAVE + m_idOffset, ID_BASIC_REVERT + m_idOffset, m_font);
    CreateMotionSection(sizer);
    CreateFocusSection(sizer);
    CreateZoomSection(sizer);
    CreateWhiteBalanceSection(sizer);
    CreateExposureSection(sizer);
    CreateImageSection(sizer);
    CreateMiscellaneousSection(sizer);
    for (int id : {ID_IMAGE_FLIP + 2, ID_D_ZOOM + 2, ID_DIRECTION + 1})
        static_cast<MyButton*>(FindControl(id))->Select();
    FinishLayout();
}

void MyTabBasic::CreateMotionSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "MOTION", m_font);
    AddSwitchRow(sizer, ID_IMAGE_FLIP, "IMAGE FLIP", "ON", "OFF", m_font, wxNullFont);
    AddSliderRow(sizer, ID_PT_SPEED, 9, 18, "PT SPEED", kTrack, m_font);
    AddSwitchRow(sizer, ID_DIRECTION, "DIRECTION", "NORMAL", "INVERSE", m_font, m_smallFont);
}

void MyTabBasic::CreateFocusSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "FOCUS", m_font);
    AddComboRow(sizer, ID_FOCUS_MODE, "MODE", Items({"AUTO", "MANUAL", "SEMIAUTO"}), "SEMIAUTO", m_smallFont);
    AddSliderRow(sizer, ID_FOCUS_SPEED, 4, 7, "FOCUS SPEED", kTrack, m_font);
    AddFocusJogRow(sizer, "N", "F", kTrack, m_font);
}

void MyTabBasic::CreateZoomSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "ZOOM", m_font);
    AddSliderRow(sizer, ID_ZOOM_SPEED, 4, 7, "ZOOM SPEED", kTrack, m_font);
    AddZoomJogRow(sizer, "T", "W", kTrack, m_font);
    AddSwitchRow(sizer, ID_D_ZOOM, "D-ZOOM", "ON", "OFF", m_font, wxNullFont);
}

void MyTabBasic::CreateWhiteBalanceSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "WHITE BALANCE", m_font);
    // The first refresh puts the modes in code order.
    AddComboRow(sizer, ID_WB_MODE, "MODE",
                Items({"AUTO", "SODIUM OUT AUTO", "SODIUM", "SODIUM AUTO", "OUT AUTO", "MANUAL", "ATW",
                       "ONE PUSH", "OUTDOOR", "INDOOR"}),
                "AUTO", m_font);
    AddGainRow(sizer, ID_R_GAIN, "R GAIN", kRedTrack, m_font);
    AddGainRow(sizer, ID_B_GAIN, "B GAIN", kBlueTrack, m_font);
}

void MyTabBasic::CreateExposureSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "EXPOSURE", m_font);
    AddComboRow(sizer, ID_AE_MODE, "MODE", Items({"FULL AUTO", "BRIGHT", "SHUTTER PRI", "IRIS PRI", "MANUAL"}),
                "FULL AUTO", m_font);
    AddSliderRow(sizer, ID_GAIN_LIMIT, 3, 11, "GAIN LIMIT", kTrack, m_font);
    AddSliderRow(sizer, ID_EXP_COMP, 7, 256, "EXP. COMP.", kTrack, m_font);
    AddSliderRow(sizer, ID_SHUTTER, 11, 21, "SHUTTER", kTrack, m_font);
    AddSliderRow(sizer, ID_IRIS, 5, 13, "IRIS", kTrack, m_font);
    AddSliderRow(sizer, ID_GAIN, 6, 14, "GAIN", kTrack, m_font);
    AddSliderRow(sizer, ID_BRIGHT, 9, 17, "BRIGHT", kTrack, m_font);
}

void MyTabBasic::CreateImageSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "IMAGE", m_font);
    AddSliderRow(sizer, ID_NR, 3, 5, "NR", kTrack, m_font);
    AddSliderRow(sizer, ID_APERTURE, 10, 15, "APERTURE", kTrack, m_font);
}

void MyTabBasic::CreateMiscellaneousSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "MISCELLANEOUS", m_font);
    AddComboRow(sizer, ID_TALLY, "TALLY", Items({"ENABLE", "ALWAYS ON", "ALWAYS OFF"}), "ENABLE", m_font);
    AddComboRow(sizer, ID_DISPLAY, "DISPLAY ALL", Items({"AUTO", "ON", "OFF"}), "AUTO", m_font);
}

MyCombo* MyTabBasic::AddComboRow(wxSizer* sizer, int id, const wxString& label, const wxArrayString& choices,
                                 const wxString& initial, const wxFont& boxFont)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxStaticText(this, id - 1, label, wxDefaultPosition, wxSize(110, 24), 0, "staticText");
    text->SetForegroundColour(kLabelGrey);
    text->SetFont(m_font);
    row->Add(text, 0, wxLEFT, 4);
    auto* combo = new MyCombo(this, id, initial, wxDefaultPosition, wxSize(152, 20), choices,
                              wxCB_READONLY | wxBORDER_NONE, wxDefaultValidator, "comboBox");
    combo->SetBackgroundColour(kBoxBackground);
    combo->SetForegroundColour(kLabelGrey);
    combo->SetFont(boxFont);
    row->Add(combo, 0, wxLEFT | wxRIGHT, 2);
    sizer->Add(row, 0, wxEXPAND | wxALL, 2);
    return combo;
}

void MyTabBasic::BindLabelClicks()
{
    for (const SettingRow& row : m_engine->Table().rows)
    {
        if (!row.labelClickable)
            continue;
        const int labelId = row.id - 1 + m_idOffset;
        if (wxWindow* label = FindControl(labelId))
            label->Bind(wxEVT_LEFT_DOWN, [this, labelId](wxMouseEvent& event) {
                m_engine->OnLabelClicked(labelId);
                event.Skip();
            });
    }
}

void MyTabBasic::ShowRecord()
{
    m_engine->ShowRecord();
}

void MyTabBasic::OnRevert()
{
    m_engine->Revert();
}

void MyTabBasic::OnSliderChanged(wxCommandEvent& event)
{
    m_engine->OnSlider(event.GetId(), event.GetInt(), event.GetString());
}

void MyTabBasic::OnComboSelected(wxCommandEvent& event)
{
    m_engine->OnCombo(event.GetId(), event.GetString());
}

void MyTabBasic::OnButton(wxCommandEvent& event)
{
    m_engine->OnButton(event.GetId());
}
