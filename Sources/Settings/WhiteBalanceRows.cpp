/*
 * Keeps the white-balance mode and its two gains in step between camera, record and controls. The
 * engine calls the hooks: a button steps a gain, a mode change or mode label click reads the gains
 * back, and a refresh redraws the rows. The record is the shared state: the hooks store into it
 * only after the camera has answered, and showing reads from it alone. The table must hold rows
 * with the same ids as the hooks, since stepping looks its row up there.
 */
#include "Settings/WhiteBalanceRows.h"

#include <vector>

#include "Settings/LabelTable.h"
#include "Settings/SettingsEngine.h"

namespace
{
constexpr int kWbManual = 5;
// Covers codes 0 to 5, so MANUAL, code 5, is still offered and the gains stay settable.
constexpr int kZqkModeCount = 6;
constexpr int kGainMax = 255;

bool KnownMode(int code)
{
    return code >= 0 && code < WhiteBalanceModes.Size();
}
} // namespace

WhiteBalanceRows::WhiteBalanceRows(const WhiteBalanceIds& ids)
    : m_ids(ids)
{
}

void WhiteBalanceRows::Step(SettingsEngine& engine, int sliderId, int delta)
{
    const SettingRow* row = engine.Table().Row(sliderId);
    const int gain = row->field.Get(*engine.Record());
    // The range is judged by the record, not the camera: at 255 a step up sends nothing, at 254 it
    // sends one and stores 255.
    if ((delta > 0 && gain >= kGainMax) || (delta < 0 && gain <= 0))
        return;
    const bool red = sliderId == m_ids.redGain;
    const ViscaCommandId command = red ? (delta > 0 ? VISCA_WB_RGAIN_UP : VISCA_WB_RGAIN_DN)
                                       : (delta > 0 ? VISCA_WB_BGAIN_UP : VISCA_WB_BGAIN_DN);
    // The step command carries no value, so the record counts along, and only on a positive
    // result. Record() is asked for again because the camera may have gone during the send.
    if (engine.Send(command) > 0)
        row->field.Set(*engine.Record(), gain + delta);
    engine.RefreshSection(m_ids.section);
}

bool WhiteBalanceRows::OnButton(SettingsEngine& engine, int id)
{
    for (int slider : {m_ids.redGain, m_ids.blueGain})
    {
        // With a slider id of 100, button 102 steps up and 103 steps down; a press at the end of
        // the range is still claimed.
        if (id == slider + 2)
            Step(engine, slider, +1);
        else if (id == slider + 3)
            Step(engine, slider, -1);
        else
            continue;
        return true;
    }
    return false;
}

void WhiteBalanceRows::ReadGains(SettingsEngine& engine)
{
    // The record after each wait: the camera may have gone meanwhile.
    int gain = 0;
    if (engine.Inquire(VISCA_INQ_RGAIN, ReplyDecode::NibblesAt4And5, &gain))
        engine.Record()->m_redGain = gain;
    if (engine.Inquire(VISCA_INQ_BGAIN, ReplyDecode::NibblesAt4And5, &gain))
        engine.Record()->m_blueGain = gain;
}

void WhiteBalanceRows::AfterChange(SettingsEngine& engine, const SettingRow& row, bool)
{
    // A new mode (or a refused one) may have moved the gains.
    if (row.id == m_ids.mode)
        ReadGains(engine);
}

bool WhiteBalanceRows::OnLabel(SettingsEngine& engine, const SettingRow& row)
{
    if (row.id != m_ids.mode)
        return false;
    int mode = 0;
    // An unanswered click is still claimed, and record and controls stay as they were.
    if (!engine.Inquire(VISCA_INQ_WB_MODE, ReplyDecode::Byte2, &mode))
        return true;
    engine.Record()->m_wbMode = mode;
    ReadGains(engine);
    engine.RefreshSection(m_ids.section);
    return true;
}

bool WhiteBalanceRows::ShowRow(SettingsEngine& engine, const SettingRow& row)
{
    if (row.id != m_ids.mode && row.id != m_ids.redGain && row.id != m_ids.blueGain)
        return false;
    const CameraInfo& record = *engine.Record();
    // A mode code without a text leaves the whole section as it was.
    if (!KnownMode(record.m_wbMode))
        return true;
    if (row.id == m_ids.mode)
    {
        const int offered = IsZqkSeries(record) ? kZqkModeCount : WhiteBalanceModes.Size();
        std::vector<wxString> modes;
        for (int code = 0; code < offered; ++code)
            modes.push_back(WhiteBalanceModes.At(code));
        // The choices go in first because setting the text selects the matching one. A ZQK camera
        // reporting code 7 gets six choices and an empty text, since 7 is not below 6.
        engine.View().SetComboChoices(engine.Id(row.id), modes);
        engine.View().SetComboText(engine.Id(row.id), record.m_wbMode < offered ? WhiteBalanceModes.At(record.m_wbMode)
                                                                               : wxString());
        return true;
    }
    // The gains only follow the record while they can be set.
    if (record.m_wbMode == kWbManual)
        engine.ShowRowValue(row);
    return true;
}

void WhiteBalanceRows::AfterRefresh(SettingsEngine& engine, int section)
{
    if (section != m_ids.section || !KnownMode(engine.Record()->m_wbMode))
        return;
    const bool manual = engine.Record()->m_wbMode == kWbManual;
    for (int slider : {m_ids.redGain, m_ids.blueGain})
    {
        // The slider and the control at id + 1 are switched together.
        engine.View().Enable(engine.Id(slider), manual);
        engine.View().Enable(engine.Id(slider + 1), manual);
    }
}

void AddWhiteBalanceRows(PageTable& table, const WhiteBalanceIds& ids)
{
    std::vector<SettingRow>& rows = table.rows;
    // The number in each entry is the code kept in m_wbMode, so MANUAL's 5 has to agree with
    // kWbManual.
    rows.push_back(SettingRow::Combo("WB MODE", ids.mode, ids.section, &CameraInfo::m_wbMode,
                                     {{"AUTO", 0, VISCA_WB_AUTO},
                                      {"INDOOR", 1, VISCA_WB_INDOOR},
                                      {"OUTDOOR", 2, VISCA_WB_OUTDOOR},
                                      {"ONE PUSH", 3, VISCA_WB_ONE_PUSH},
                                      {"ATW", 4, VISCA_WB_ATW},
                                      {"MANUAL", 5, VISCA_WB_MANUAL},
                                      {"OUT AUTO", 6, VISCA_WB_OUT_AUTO},
                                      {"SODIUM AUTO", 7, VISCA_WB_SDM_AUTO},
                                      {"SODIUM", 8, VISCA_WB_SODIUM},
                                      {"SODIUM OUT AUTO", 9, VISCA_WB_SDM_O_AUTO}})
                       .Reads(VISCA_INQ_WB_MODE, ReplyDecode::Byte2));
    // The 255 has to match kGainMax, or slider and step buttons would end at different gains.
    rows.push_back(SettingRow::Slider("R GAIN", ids.redGain, ids.section, &CameraInfo::m_redGain, 255)
                       .Sends(VISCA_WB_RGAIN_DRT, ParamForm::NibblesInP1P2)
                       .LabelInert());
    rows.push_back(SettingRow::Slider("B GAIN", ids.blueGain, ids.section, &CameraInfo::m_blueGain, 255)
                       .Sends(VISCA_WB_BGAIN_DRT, ParamForm::NibblesInP1P2)
                       .LabelInert());
}
