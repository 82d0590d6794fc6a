#pragma once
// A settings page as data: its rows in screen order (which is also REVERT's
// order), its sections, the labels a reset paints white, REVERT's caption and
// wait, and the hooks of its irregular rows.
#include <memory>
#include <vector>

#include <wx/string.h>

#include "Settings/RowHooks.h"
#include "Settings/SettingRow.h"

struct PageTable
{
    std::vector<SettingRow> rows;
    int sectionCount = 0;
    std::vector<int> resetLabelIds;
    wxString revertCaption = "Revert values";
    int revertGapMs = 0; // waited before each REVERT send
    // Whether REVERT ends by showing the record with every label white; a page
    // without it shows each row it sent back (white when it went, red when not)
    // and leaves the other labels as they were.
    bool resetAfterRevert = true;
    std::vector<std::unique_ptr<RowHooks>> hooks;

    const SettingRow* Row(int id) const;
};
