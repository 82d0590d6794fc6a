#pragma once
// The white-balance section of BASIC: the mode box with the model rule ("ZQK"
// series cameras offer the first six modes only), the R and B gain rows that
// work in MANUAL only, their one-step buttons, and the gain re-read that
// follows every mode change and mode label click.
#include "Settings/PageTable.h"
#include "Settings/RowHooks.h"

struct WhiteBalanceIds
{
    int section;
    int mode;      // the combo
    int redGain;   // sliders; their ">" buttons at id + 2, "<" at id + 3
    int blueGain;
};

class WhiteBalanceRows : public RowHooks
{
public:
    explicit WhiteBalanceRows(const WhiteBalanceIds& ids);

    bool OnButton(SettingsEngine& engine, int id) override;
    void AfterChange(SettingsEngine& engine, const SettingRow& row, bool ok) override;
    bool OnLabel(SettingsEngine& engine, const SettingRow& row) override;
    bool ShowRow(SettingsEngine& engine, const SettingRow& row) override;
    void AfterRefresh(SettingsEngine& engine, int section) override;

private:
    void ReadGains(SettingsEngine& engine);
    // One step up or down; nothing at the end of the range.
    void Step(SettingsEngine& engine, int sliderId, int delta);

    WhiteBalanceIds m_ids;
};

// Appends the mode box and the R and B gain rows to the table; the page adds
// the hooks above itself.
void AddWhiteBalanceRows(PageTable& table, const WhiteBalanceIds& ids);
