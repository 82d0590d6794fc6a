#pragma once
// The behaviour of a page's irregular rows, kept beside its table: each call
// either takes the step over (true) or leaves it to the engine's shared rule
// (false). Ids reaching a hook are the page's own (the id base removed).
#include <wx/string.h>

class SettingRow;
class SettingsEngine;

class RowHooks
{
public:
    virtual ~RowHooks() = default;

    // Any slider event (position never negative, the address set).
    virtual bool OnSlider(SettingsEngine&, int /*id*/, int /*position*/, const wxString& /*reason*/)
    {
        return false;
    }
    // A button that is not one of a switch row's pair (step buttons).
    virtual bool OnButton(SettingsEngine&, int /*id*/) { return false; }
    // Sends the change of a table row itself; *ok is the outcome.
    virtual bool SendChange(SettingsEngine&, const SettingRow&, int /*code*/, bool* /*ok*/)
    {
        return false;
    }
    // After a change was stored (or refused), before the section refresh.
    virtual void AfterChange(SettingsEngine&, const SettingRow&, bool /*ok*/) {}
    // A label click of the row; runs instead of the inquiry of the table.
    virtual bool OnLabel(SettingsEngine&, const SettingRow&) { return false; }
    // Sends the saved value of a differing row itself; *ok is the outcome.
    virtual bool RevertRow(SettingsEngine&, const SettingRow&, int /*saved*/, bool* /*ok*/)
    {
        return false;
    }
    // Shows the row's record value itself.
    virtual bool ShowRow(SettingsEngine&, const SettingRow&) { return false; }
    // After the rows of a section were shown: enabling rules.
    virtual void AfterRefresh(SettingsEngine&, int /*section*/) {}
};
