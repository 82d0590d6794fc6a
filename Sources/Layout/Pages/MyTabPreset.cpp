/*
 * Draws the PICTURE settings page, which the book calls "Preset", and hands it to the settings
 * engine. The constructor creates the page, then the save and revert row and six sections from top
 * to bottom, and starts the engine once they all exist. Combo rows go through one helper that adds
 * the id offset and the page's font; slider and switch rows add the offset themselves. The row
 * table from MakePicturePage gives the controls their behaviour.
 */
#include "Layout/Pages/MyTabPreset.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "Layout/Widgets/Palette.h"
#include "Settings/PicturePage.h"

using namespace picture;

MyTabPreset::MyTabPreset(wxWindow* book, MyProperties* owner)
    : m_font(wxFontInfo(8).FaceName("Montserrat SemiBold"))
{
    // Set before any row is built, since every row's id adds it. With 0 the window ids equal the
    // constants, and the engine gets the window ids as they are.
    m_idOffset = 0;
    Create(book, owner);
    CreateControls();
    // ALL_EVENTS because the page has switches and combo boxes besides its sliders; with
    // SLIDERS_ONLY their events would not be forwarded to the engine.
    StartEngine(MakePicturePage(), ALL_EVENTS);
}

void MyTabPreset::CreateControls()
{
    wxBoxSizer* sizer = PageSizer();
    AddSaveRevertRow(sizer, ID_PICTURE_SAVE + m_idOffset, ID_PICTURE_REVERT + m_idOffset, m_font);
    CreateFocusSection(sizer);
    CreateZoomSection(sizer);
    CreateWhiteBalanceSection(sizer);
    CreateExposureSection(sizer);
    CreatePictureSection(sizer);
    CreateImageSection(sizer);
    // D-ZOOM starts at OFF, its second button. It is the one switch given a starting side here;
    // the others are not pressed while the page is built.
    SelectSwitch(ID_D_ZOOM, 1);
    FinishLayout();
}

// Callers pass the bare id and the untranslated label: the offset and the translation are added
// here, so adding either before the call would apply it twice. The initial text should be one of
// the choices, as it is in each call below.
void MyTabPreset::AddCombo(wxSizer* sizer, int id, const wxString& label, const wxArrayString& choices,
                           const wxString& initial)
{
    AddComboRow(sizer, id + m_idOffset, wxGetTranslation(label), choices, initial, m_font, m_font);
}

void MyTabPreset::CreateFocusSection(wxSizer* sizer)
{
    AddTitleRow(sizer, wxGetTranslation("FOCUS"), m_font);
    AddCombo(sizer, ID_FOCUS_MODE, "MODE", PageChoices({"AUTO", "MANUAL", "SEMIAUTO"}), "SEMIAUTO");
    // Starts at position 3 of 0 to 14. The texts of this scale depend on the camera's series, so
    // the value box is sized for the widest text of any series.
    AddSliderRow(sizer, ID_NEAR_LIMIT + m_idOffset, 3, 14, wxGetTranslation("NEAR LIMIT"), palette::kTrack, m_font);
}

void MyTabPreset::CreateZoomSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "ZOOM", m_font);
    // The row's id is followed by its two buttons' ids, plus 1 for ON and plus 2 for OFF, so the
    // next control's id has to leave room for them.
    AddSwitchRow(sizer, ID_D_ZOOM + m_idOffset, "D-ZOOM", "ON", "OFF", m_font, wxNullFont);
    AddSliderRow(sizer, ID_ZOOM_SPEED + m_idOffset, 4, 7, "ZOOM SPEED", palette::kTrack, m_font);
}

void MyTabPreset::CreateWhiteBalanceSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "WHITE BALANCE", m_font);
    // The first refresh puts the modes in code order.
    AddCombo(sizer, ID_WB_MODE, "MODE",
             PageChoices({"AUTO", "SODIUM OUT AUTO", "SODIUM", "SODIUM AUTO", "OUT AUTO", "MANUAL", "ATW",
                          "ONE PUSH", "OUTDOOR", "INDOOR"}),
             "AUTO");
    // Both gains are plain slider rows on this page, opening at 211 of 0 to 255; only the track
    // colour tells them apart at a glance.
    AddSliderRow(sizer, ID_R_GAIN + m_idOffset, 211, 255, "R GAIN", palette::kRedTrack, m_font);
    AddSliderRow(sizer, ID_B_GAIN + m_idOffset, 211, 255, "B GAIN", palette::kBlueTrack, m_font);
}

void MyTabPreset::CreateExposureSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "EXPOSURE", m_font);
    AddCombo(sizer, ID_AE_MODE, "MODE", PageChoices({"FULL AUTO", "BRIGHT", "SHUTTER PRI", "IRIS PRI", "MANUAL"}),
             "FULL AUTO");
    AddSliderRow(sizer, ID_GAIN_LIMIT + m_idOffset, 3, 11, "GAIN LIMIT", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_EXP_COMP + m_idOffset, 7, 256, "EXP. COMP.", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_SHUTTER + m_idOffset, 11, 21, "SHUTTER", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_IRIS + m_idOffset, 5, 13, "IRIS", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_GAIN + m_idOffset, 6, 14, "GAIN", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_BRIGHT + m_idOffset, 9, 17, "BRIGHT", palette::kTrack, m_font);
}

void MyTabPreset::CreatePictureSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "PICTURE", m_font);
    AddSwitchRow(sizer, ID_SLOW_SHUTTER + m_idOffset, "SLOW SHUTTER", "ON", "OFF", m_font, wxNullFont);
    AddSwitchRow(sizer, ID_BLC + m_idOffset, "BLC", "ON", "OFF", m_font, wxNullFont);
    AddSwitchRow(sizer, ID_WDR + m_idOffset, "WDR", "VE", "OFF", m_font, wxNullFont);
    AddSwitchRow(sizer, ID_HR_MODE + m_idOffset, "HR MODE", "ON", "OFF", m_font, wxNullFont);
    AddCombo(sizer, ID_IMAGE_STABILIZER, "IMAGE STABILIZER", PageChoices({"OFF", "ON", "HOLD"}), "OFF");
    AddCombo(sizer, ID_DAY_NIGHT, "DAY/NIGHT", PageChoices({"DAY", "NIGHT", "AUTO"}), "DAY");
    // THRESHOLD opens at the lowest of its positions, 0 to 28.
    AddSliderRow(sizer, ID_THRESHOLD + m_idOffset, 0, 28, "THRESHOLD", palette::kTrack, m_font);
}

void MyTabPreset::CreateImageSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "IMAGE", m_font);
    AddSwitchRow(sizer, ID_IMAGE_FLIP + m_idOffset, "IMAGE FLIP", "ON", "OFF", m_font, wxNullFont);
    AddCombo(sizer, ID_DEFOG, "DEFOG", PageChoices({"OFF", "LOW", "MID", "HIGH"}), "OFF");
    AddCombo(sizer, ID_PICTURE_EFFECT, "PICTURE EFFECT", PageChoices({"OFF", "NEG.ART", "B/W"}), "OFF");
    AddSwitchRow(sizer, ID_HIGH_SENSITIVITY + m_idOffset, "HIGH SENSITIVITY", "ON", "OFF", m_font, wxNullFont);
    AddSliderRow(sizer, ID_NR + m_idOffset, 3, 5, "NR", palette::kTrack, m_font);
    AddSwitchRow(sizer, ID_GAMMA_MODE + m_idOffset, "GAMMA MODE", "STANDARD", "STRAIGHT", m_font, wxNullFont);
    AddSliderRow(sizer, ID_APERTURE + m_idOffset, 10, 15, "APERTURE", palette::kTrack, m_font);
    AddSwitchRow(sizer, ID_FREEZE_IN_PRESET + m_idOffset, "FREEZE IN PRESET", "ON", "OFF", m_font, wxNullFont);
}
