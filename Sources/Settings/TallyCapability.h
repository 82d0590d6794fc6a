#pragma once
// The model rule of the TALLY box: a camera without tally shows it disabled
// and leaves its text; one with tally enables it and shows the record.
#include "Settings/RowHooks.h"

class TallyCapability : public RowHooks
{
public:
    explicit TallyCapability(int rowId);

    bool ShowRow(SettingsEngine& engine, const SettingRow& row) override;

private:
    int m_rowId;
};
