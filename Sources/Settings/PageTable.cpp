/*
 * Finds a row by id; growing rows invalidates the returned pointer.
 */
#include "Settings/PageTable.h"

const SettingRow* PageTable::Row(int id) const
{
    for (const SettingRow& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}
