/*
 * Assembles the editor's table by taking over rows and hooks from the page tables and then
 * overriding some of their rules. The order of the steps decides which rows an override reaches:
 * the rule for switches and combos is applied while only the PICTURE rows are present, and the one
 * for labels and REVERT after everything has been added. Rows keep their page ids, so the hooks
 * that came with them still recognise them.
 */
#include "Settings/EditorTable.h"

#include "Settings/AdvancedPage.h"
#include "Settings/ColorPage.h"
#include "Settings/SettingsEngine.h"

using namespace picture;

namespace
{
constexpr int kWbManual = 5;
// Modes 0 to 9 count as known.
constexpr int kWbModeCount = 10;

// The gains take input in MANUAL only; a mode the section does not list
// leaves the whole section, enabling included, as it was.
class EditorWhiteBalance : public RowHooks
{
public:
    // Returning true claims the row without drawing it, so its control stays as it was.
    bool ShowRow(SettingsEngine& engine, const SettingRow& row) override
    {
        return row.section == WHITE_BALANCE && !KnownMode(engine);
    }

    // The result of the send is ignored: enabling follows the mode in the record, whether or not
    // the camera took the change.
    void AfterChange(SettingsEngine& engine, const SettingRow& row, bool) override
    {
        if (row.id == ID_WB_MODE)
            EnableGains(engine);
    }

    void AfterRefresh(SettingsEngine& engine, int section) override
    {
        if (section == WHITE_BALANCE)
            EnableGains(engine);
    }

private:
    static bool KnownMode(SettingsEngine& engine)
    {
        const int mode = engine.Record()->m_wbMode;
        return mode >= 0 && mode < kWbModeCount;
    }

    static void EnableGains(SettingsEngine& engine)
    {
        if (!KnownMode(engine))
            return;
        const bool manual = engine.Record()->m_wbMode == kWbManual;
        engine.View().Enable(engine.Id(ID_R_GAIN), manual);
        engine.View().Enable(engine.Id(ID_B_GAIN), manual);
    }
};

// Turning off rereadsBlock makes the exposure hook ask for single values, and in that path
// gainBrightWaitMs is not consulted. With enablesOnRefresh off, the exposure sliders are enabled
// or disabled only after an AE MODE choice.
PictureOptions EditorPicture()
{
    PictureOptions options;
    options.blcNeedsFullAuto = false;
    options.pageWhiteBalance = false;
    ExposureOptions& exposure = options.exposure;
    exposure.gainBrightWaitMs = 0;
    exposure.blockCarriesExpCompFlag = true;
    exposure.aeModeRereads = false;
    exposure.rereadsBlock = false;
    exposure.enablesOnRefresh = false;
    exposure.manualEnablesBright = true;
    return options;
}

// Takes the source by value so that its rows and hooks can be moved out. Only those two are
// carried over; captions, gaps and reset labels of the source are dropped. A negative section
// keeps each row's own number.
void Append(PageTable& to, PageTable from, int section)
{
    for (SettingRow& row : from.rows)
    {
        if (section >= 0)
            row.section = section;
        to.rows.push_back(std::move(row));
    }
    for (auto& hooks : from.hooks)
        to.hooks.push_back(std::move(hooks));
}
} // namespace

// Builds a complete table just to read its ids, so the labels follow any change to the rows.
std::vector<int> editor::LabelIds()
{
    std::vector<int> ids;
    for (const SettingRow& row : MakeEditorTable().rows)
        ids.push_back(row.id - 1);
    return ids;
}

PageTable MakeEditorTable()
{
    PageTable table;
    table.sectionCount = editor::SECTION_COUNT;
    Append(table, MakePicturePage(EditorPicture()), -1);
    // Must run before the colour and speed rows are appended, as it would otherwise reach any
    // switch or combo among them.
    for (SettingRow& row : table.rows)
    {
        if (row.kind == RowKind::Switch || row.kind == RowKind::Combo)
            row.Succeeds(SuccessRule::ZeroOrMore).Then(AfterChange::RestoreControl).Unknown(UnknownCode::KeepsText);
    }
    table.hooks.push_back(std::make_unique<EditorWhiteBalance>());

    // The colour rows keep the page's rules.
    Append(table, MakeColorPage(), editor::COLOR);
    table.rows.push_back(PresetSpeedRow(editor::MOTION)
                             .Succeeds(SuccessRule::AboveZero)
                             .Then(AfterChange::RefreshSection));
    // No label clicks and no REVERT here.
    for (SettingRow& row : table.rows)
        row.LabelInert().NotReverted();
    return table;
}
