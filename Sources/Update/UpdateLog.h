#pragma once
// Where a transfer writes its progress and its result: the update dialog's
// log pane in the program, a recorder in tests.
#include <wx/string.h>

class UpdateLog
{
public:
    virtual ~UpdateLog() = default;
    // One line; the receiver adds the time stamp.
    virtual void AppendLog(const wxString& text) = 0;
};
