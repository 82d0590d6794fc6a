/*
 * Draws the BASIC settings page and puts the settings engine in charge of it. The constructor
 * creates the scrolled page, adds a save and revert row and seven sections, presses the switches'
 * starting buttons and only then starts the engine with the table from MakeBasicPage. The starting
 * texts and positions are for display until the engine refreshes the page from a camera's record.
 */
#include "Layout/Pages/MyTabBasic.h"

#include <wx/sizer.h>

#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/Palette.h"
#include "Settings/BasicPage.h"

using namespace basic;

MyTabBasic::MyTabBasic(wxWindow* book, MyProperties* owner)
    : m_font(wxFontInfo(8).FaceName("Montserrat SemiBold"))
    , m_smallFont(wxFontInfo(7).FaceName("Montserrat").Weight(wxFONTWEIGHT_BOLD))
{
    // Only the save and revert ids add this offset; the section rows use their constants bare, so
    // it has to be 0 on this page.
    m_idOffset = 0;
    Create(book, owner);
    CreateControls();
    // Has to follow CreateControls: it measures the value boxes and binds the labels that the
    // sections have put on the page.
    StartEngine(MakeBasicPage(), ALL_EVENTS);
}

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
    // A switch row's buttons have the row's id plus 1 and plus 2, so this shows IMAGE FLIP and
    // D-ZOOM at OFF and DIRECTION at NORMAL. The cast is unchecked: each id must belong to a
    // MyButton that a section above has already made.
    for (int id : {ID_IMAGE_FLIP + 2, ID_D_ZOOM + 2, ID_DIRECTION + 1})
        static_cast<MyButton*>(FindControl(id))->Select();
    FinishLayout();
}

void MyTabBasic::CreateMotionSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "MOTION", m_font);
    AddSwitchRow(sizer, ID_IMAGE_FLIP, "IMAGE FLIP", "ON", "OFF", m_font, wxNullFont);
    AddSliderRow(sizer, ID_PT_SPEED, 9, 18, "PT SPEED", palette::kTrack, m_font);
    AddSwitchRow(sizer, ID_DIRECTION, "DIRECTION", "NORMAL", "INVERSE", m_font, m_smallFont);
}

void MyTabBasic::CreateFocusSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "FOCUS", m_font);
    // The row's label takes the id just below the box's, so ID_FOCUS_MODE - 1 has to stay free for
    // it.
    AddComboRow(sizer, ID_FOCUS_MODE, "MODE", PageChoices({"AUTO", "MANUAL", "SEMIAUTO"}), "SEMIAUTO", m_font,
                m_smallFont);
    AddSliderRow(sizer, ID_FOCUS_SPEED, 4, 7, "FOCUS SPEED", palette::kTrack, m_font);
    AddFocusJogRow(sizer, "N", "F", palette::kTrack, m_font);
}

void MyTabBasic::CreateZoomSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "ZOOM", m_font);
    AddSliderRow(sizer, ID_ZOOM_SPEED, 4, 7, "ZOOM SPEED", palette::kTrack, m_font);
    AddZoomJogRow(sizer, "T", "W", palette::kTrack, m_font);
    AddSwitchRow(sizer, ID_D_ZOOM, "D-ZOOM", "ON", "OFF", m_font, wxNullFont);
}

void MyTabBasic::CreateWhiteBalanceSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "WHITE BALANCE", m_font);
    // The first refresh puts the modes in code order.
    AddComboRow(sizer, ID_WB_MODE, "MODE",
                PageChoices({"AUTO", "SODIUM OUT AUTO", "SODIUM", "SODIUM AUTO", "OUT AUTO", "MANUAL", "ATW",
                             "ONE PUSH", "OUTDOOR", "INDOOR"}),
                "AUTO", m_font, m_font);
    // Unlike the slider rows, the gain rows name no starting or highest position here; AddGainRow
    // settles both.
    AddGainRow(sizer, ID_R_GAIN, "R GAIN", palette::kRedTrack, m_font);
    AddGainRow(sizer, ID_B_GAIN, "B GAIN", palette::kBlueTrack, m_font);
}

void MyTabBasic::CreateExposureSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "EXPOSURE", m_font);
    AddComboRow(sizer, ID_AE_MODE, "MODE",
                PageChoices({"FULL AUTO", "BRIGHT", "SHUTTER PRI", "IRIS PRI", "MANUAL"}), "FULL AUTO", m_font,
                m_font);
    // GAIN LIMIT opens at position 3 of 0 to 11. Its value box has the slider's id plus 1, which
    // the next control's id must not reuse.
    AddSliderRow(sizer, ID_GAIN_LIMIT, 3, 11, "GAIN LIMIT", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_EXP_COMP, 7, 256, "EXP. COMP.", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_SHUTTER, 11, 21, "SHUTTER", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_IRIS, 5, 13, "IRIS", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_GAIN, 6, 14, "GAIN", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_BRIGHT, 9, 17, "BRIGHT", palette::kTrack, m_font);
}

void MyTabBasic::CreateImageSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "IMAGE", m_font);
    AddSliderRow(sizer, ID_NR, 3, 5, "NR", palette::kTrack, m_font);
    AddSliderRow(sizer, ID_APERTURE, 10, 15, "APERTURE", palette::kTrack, m_font);
}

void MyTabBasic::CreateMiscellaneousSection(wxSizer* sizer)
{
    AddTitleRow(sizer, "MISCELLANEOUS", m_font);
    AddComboRow(sizer, ID_TALLY, "TALLY", PageChoices({"ENABLE", "ALWAYS ON", "ALWAYS OFF"}), "ENABLE", m_font,
                m_font);
    AddComboRow(sizer, ID_DISPLAY, "DISPLAY ALL", PageChoices({"AUTO", "ON", "OFF"}), "AUTO", m_font, m_font);
}
