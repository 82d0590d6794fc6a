/*
 * Describes seven gain and seven hue sliders as one section and supplies the hook that fits them
 * to the connected camera. The table itself is the same for every model: the mapping and text
 * functions, and the hook, look at m_colorAdjustable in the record each time they run. Positions
 * therefore mean different things on the two kinds of model, and range, code and text have to be
 * changed together.
 */
#include "Settings/ColorPage.h"

#include <algorithm>
#include <cmath>

#include "Settings/SettingsEngine.h"

using namespace color;

namespace
{
// The index is the colour number used for the record's arrays, the control ids and the inquiries,
// so the order cannot change on its own.
constexpr const char* kColourNames[CameraInfo::COLOR_COUNT] = {"MASTER", "MAGENTA", "RED", "YELLOW",
                                                               "GREEN", "CYAN", "BLUE"};
constexpr int kSection = 0;
constexpr int kHueCentre = 128;
constexpr int kFixedHueCentre = 7;

// On an adjustable model position 200 becomes code 255; on any other the position is the code, so
// 14 stays 14.
int GainCodeOf(const CameraInfo& record, int position)
{
    return record.m_colorAdjustable ? ColorGainOfPosition(position) : position;
}

int GainPositionOf(const CameraInfo& record, int gain)
{
    return record.m_colorAdjustable ? ColorPositionOfGain(gain) : gain;
}

// An adjustable model shows the bare position. The short scale is spread over 0 to 200 instead:
// position 7 of 14 reads 100, and position 1 gives 14.29 and reads 14.
wxString GainText(const CameraInfo& record, int position)
{
    if (record.m_colorAdjustable)
        return wxString::Format("%d", position);
    const float percent = static_cast<float>(position) * 200.0f / static_cast<float>(FIXED_POSITIONS_MAX);
    return wxString::Format("%d", static_cast<int>(std::lround(percent)));
}

// Hue is shown as an offset from the centre: position 0 reads -128 on an adjustable model and -7
// on any other.
wxString HueText(const CameraInfo& record, int position)
{
    return wxString::Format("%d", position - (record.m_colorAdjustable ? kHueCentre : kFixedHueCentre));
}

class ColorHooks : public RowHooks
{
public:
    // Returns false for ids outside the colour range, leaving those rows to others, and true once
    // it has placed the slider itself.
    bool ShowRow(SettingsEngine& engine, const SettingRow& row) override
    {
        // The table may be joined to another page's rows.
        if (row.id < ID_FIRST_GAIN || row.id >= ID_COLOR_SAVE_REVERT)
            return false;
        const bool adjustable = engine.Record()->m_colorAdjustable;
        const bool gain = row.id < ID_FIRST_HUE;
        const int maximum = !adjustable ? FIXED_POSITIONS_MAX : gain ? GAIN_POSITIONS_MAX : HUE_POSITIONS_MAX;
        // The range is set before the position, so that the knob is not placed against the range
        // of a previously shown model.
        engine.View().SetSliderMaximum(engine.Id(row.id), maximum);
        // A camera without colour adjustment may report values beyond its
        // scale (0x80): the knob goes as far as it can towards them.
        const CameraInfo& record = *engine.Record();
        const int position = row.PositionOfCode(record, row.field.Get(record));
        engine.View().SetSliderPosition(engine.Id(row.id), std::clamp(position, 0, maximum));
        // Index 0 is MASTER, whose enabling is left untouched here. For the other colours the
        // control at id + 1 follows its slider.
        if (row.field.Index() > 0)
        {
            engine.View().Enable(engine.Id(row.id), adjustable);
            engine.View().Enable(engine.Id(row.id + 1), adjustable);
        }
        return true;
    }
};

// Hue rows have no Maps because position and code are the same number; gains need one for the 200
// to 255 scaling.
SettingRow ColourRow(int colour, bool gain)
{
    SettingRow row = gain ? SettingRow::Slider(kColourNames[colour], GainId(colour), kSection,
                                               RecordField(&CameraInfo::m_colorGain, colour), GAIN_POSITIONS_MAX)
                                .Sends(VISCA_COLOR_GAIN_ONE, ParamForm::ColorNibblesInP3P4)
                                .Maps(GainCodeOf, GainPositionOf)
                                .Shows(GainText)
                                .Reads(VISCA_INQ_COLOR_GAIN, ReplyDecode::NibblesAt2And3, colour)
                          : SettingRow::Slider(kColourNames[colour], HueId(colour), kSection,
                                               RecordField(&CameraInfo::m_colorHue, colour), HUE_POSITIONS_MAX)
                                .Sends(VISCA_COLOR_HUE_ONE, ParamForm::ColorNibblesInP3P4)
                                .Shows(HueText)
                                .Reads(VISCA_INQ_COLOR_HUE, ReplyDecode::NibblesAt2And3, colour);
    return row.Succeeds(SuccessRule::ZeroOrMore).Then(AfterChange::RestoreControl);
}
} // namespace

// The step of 3 leaves room for the label at id - 1 and the second control at id + 1. Colour 6
// gets 12018, so the gains end before the first hue at 12021.
int color::GainId(int colour)
{
    return ID_FIRST_GAIN + 3 * colour;
}

int color::HueId(int colour)
{
    return ID_FIRST_HUE + 3 * colour;
}

// Position 100 gives 127.5 and becomes 128; position 2 gives 2.55 and becomes 3.
int ColorGainOfPosition(int position)
{
    return static_cast<int>(std::floor(static_cast<float>(position) * 255.0f / 200.0f + 0.5f));
}

// A position survives the trip to a gain and back, but a gain may not: 2 and 3 both land on
// position 2, which sends 3.
int ColorPositionOfGain(int gain)
{
    return static_cast<int>(std::lround(static_cast<float>(gain) * 200.0f / 255.0f));
}

PageTable MakeColorPage()
{
    PageTable page;
    page.sectionCount = 1;
    page.revertCaption = "Revert color gain and hue";
    page.resetAfterRevert = false;
    for (int c = 0; c < CameraInfo::COLOR_COUNT; ++c)
        page.rows.push_back(ColourRow(c, true));
    for (int c = 0; c < CameraInfo::COLOR_COUNT; ++c)
        page.rows.push_back(ColourRow(c, false));
    // Runs after both loops, since the label ids are derived from the finished rows.
    for (const SettingRow& row : page.rows)
        page.resetLabelIds.push_back(row.id - 1);
    page.hooks.push_back(std::make_unique<ColorHooks>());
    return page;
}
