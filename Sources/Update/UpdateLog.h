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

// Why an update failed, or an attempt of it: the operator reads it in the
// update log, where there is one (in front of everything while the update
// dialog is shown), and it goes to the colour log as well.
void PostUpdateFailure(UpdateLog* log, const wxString& text);
