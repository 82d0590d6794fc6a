/*
 * Draws the ADVANCED settings page and hands its controls to the settings engine. The constructor
 * creates the page, builds the rows section by section from top to bottom, and starts the engine
 * last, over controls that already exist. The choices and positions given to the rows are only
 * what the page shows at first; the row table from MakeAdvancedPage decides what the controls do.
 */
#include "Layout/Pages/MyTabAdvanced.h"

#include <wx/sizer.h>

#include "Layout/Widgets/Palette.h"
#include "Settings/AdvancedPage.h"

using namespace advanced;

MyTabAdvanced::MyTabAdvanced(wxWindow* book, MyProperties* owner)
    : m_font(wxFontInfo(8).FaceName("Montserrat SemiBold"))
{
    // Events reach the engine with their window ids unchanged, so an offset of 0 keeps each id
    // equal to the constant it is built from.
    m_idOffset = 0;
    Create(book, owner);
    CreateControls();
    StartEngine(MakeAdvancedPage(), ALL_EVENTS);
}

void MyTabAdvanced::CreateControls()
{
    wxBoxSizer* sizer = PageSizer();
    AddSaveRevertRow(sizer, ID_ADVANCED_SAVE + m_idOffset, ID_ADVANCED_REVERT + m_idOffset, m_font);
    CreateColorSection(sizer);
    CreateMotionSection(sizer);
    CreateAudioSection(sizer);
    CreateMiscSection(sizer);
    FinishLayout();
}

void MyTabAdvanced::CreateColorSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "COLOR", m_font);
    AddComboRow(sizer, ID_CHROMA_SUPPRESS + m_idOffset, "CHROMA SUPPRESS", PageChoices({"OFF", "1", "2", "3"}), "OFF",
                m_font, m_font);
    // The two numbers are the starting position and the highest one: this slider runs from 0 to
    // 81.
    AddSliderRow(sizer, ID_GAMMA_OFFSET + m_idOffset, GAMMA_OFFSET_ZERO, 81, "GAMMA OFFSET", palette::kTrack, m_font);
}

void MyTabAdvanced::CreateMotionSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "MOTION", m_font);
    AddSwitchRow(sizer, ID_ACTION_LOCK + m_idOffset, "ACTION LOCK", "ON", "OFF", m_font, wxNullFont);
    // Index 0 is the button named first and 1 the second, so ACTION LOCK starts at OFF and, below,
    // SMART FLIP at ON. The row has to be built before its button can be pressed.
    SelectSwitch(ID_ACTION_LOCK, 1);
    AddComboRow(sizer, ID_POWER_UP_ACTION + m_idOffset, "POWER UP ACTION",
                PageChoices({"OFF", "ON", "HOME", "PRESET1"}), "OFF", m_font, wxNullFont);
    AddSwitchRow(sizer, ID_SMART_FLIP + m_idOffset, "SMART FLIP", "ON", "OFF", m_font, wxNullFont);
    SelectSwitch(ID_SMART_FLIP, 0);
    AddSwitchRow(sizer, ID_DIRECTION + m_idOffset, "DIRECTION", "NORMAL", "INVERSE", m_font, wxNullFont);
    SelectSwitch(ID_DIRECTION, 0);
    // A slider row takes its highest position, not a count, hence one less than the number of
    // positions.
    AddSliderRow(sizer, ID_PRESET_SPEED + m_idOffset, 9, PRESET_SPEED_POSITIONS - 1, "PRESET SPEED", palette::kTrack,
                 m_font);
    AddSliderRow(sizer, ID_PT_MAX_SPEED + m_idOffset, 9, 18, "PT MAX SPEED", palette::kTrack, m_font);
    AddSwitchRow(sizer, ID_PT_WITH_ZOOM + m_idOffset, "PT WITH ZOOM", "ON", "OFF", m_font, wxNullFont);
    SelectSwitch(ID_PT_WITH_ZOOM, 1);
    AddComboRow(sizer, ID_ACCELERATION + m_idOffset, "ACCELLERATION", PageChoices({"LOW", "MIDDLE", "HIGH"}), "HIGH",
                m_font, wxNullFont);
}

void MyTabAdvanced::CreateAudioSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "AUDIO", m_font);
    AddComboRow(sizer, ID_AUDIO_INPUT + m_idOffset, "INPUT", PageChoices({"OFF", "LINE", "MIC"}), "OFF", m_font,
                m_font);
    AddSliderRow(sizer, ID_LINE_VOLUME + m_idOffset, 1, 32, "LINE VOL.", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_MIC_VOLUME + m_idOffset, 1, 32, "MIC VOL.", palette::kTrack, m_font);
}

void MyTabAdvanced::CreateMiscSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "MISCELLANEOUS", m_font);
    AddComboRow(sizer, ID_TALLY + m_idOffset, "TALLY", PageChoices({"ENABLE", "ALWAYS ON", "ALWAYS OFF"}),
                "ALWAYS ON", m_font, m_font);
}
