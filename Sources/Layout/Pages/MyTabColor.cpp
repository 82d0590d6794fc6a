/*
 * Draws the COLOR settings page as two loops of sliders, gains first and hues second, and starts
 * the engine over them. One colour index picks the id, label and track colour of each row.
 */
#include "Layout/Pages/MyTabColor.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "Camera/CameraInfo.h"
#include "Layout/Widgets/Palette.h"
#include "Settings/ColorPage.h"

using namespace color;

namespace
{
// The order has to match the colour index used by GainId, HueId and palette::kColourTracks; index
// 2 is RED in all of them.
const char* const kColours[CameraInfo::COLOR_COUNT] = {"MASTER", "MAGENTA", "RED", "YELLOW",
                                                       "GREEN",  "CYAN",    "BLUE"};
} // namespace

MyTabColor::MyTabColor(wxWindow* book, MyProperties* owner)
    : m_font(wxFontInfo(8).FaceName("Montserrat SemiBold"))
{
    m_idOffset = 0;
    Create(book, owner);
    CreateControls();
    StartEngine(MakeColorPage(), SLIDERS_ONLY);
}

void MyTabColor::CreateControls()
{
    wxBoxSizer* sizer = PageSizer();
    // Both buttons get the same id, so an id alone cannot tell them apart.
    AddSaveRevertRow(sizer, ID_COLOR_SAVE_REVERT + m_idOffset, ID_COLOR_SAVE_REVERT + m_idOffset, m_font);
    AddTitleRow(sizer, "COLOR GAIN", m_font);
    for (int c = 0; c < CameraInfo::COLOR_COUNT; ++c)
        AddSliderRow(sizer, GainId(c) + m_idOffset, 100, GAIN_POSITIONS_MAX, wxGetTranslation(kColours[c]),
                     palette::kColourTracks[c], m_font);
    AddTitleRow(sizer, "COLOR HUE", m_font);
    for (int c = 0; c < CameraInfo::COLOR_COUNT; ++c)
        AddSliderRow(sizer, HueId(c) + m_idOffset, 128, HUE_POSITIONS_MAX, wxGetTranslation(kColours[c]),
                     palette::kColourTracks[c], m_font);
    FinishLayout();
}
