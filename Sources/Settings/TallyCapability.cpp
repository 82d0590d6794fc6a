/*
 * Enables or disables one row's control by the record's tally flag, claiming that row either way
 * so that no other showing follows.
 */
#include "Settings/TallyCapability.h"

#include "Settings/SettingsEngine.h"

TallyCapability::TallyCapability(int rowId)
    : m_rowId(rowId)
{
}

bool TallyCapability::ShowRow(SettingsEngine& engine, const SettingRow& row)
{
    if (row.id != m_rowId)
        return false;
    const bool capable = engine.Record()->m_tallyCapable;
    engine.View().Enable(engine.Id(row.id), capable);
    if (capable)
        engine.ShowRowValue(row);
    return true;
}
