#include "Update/UpdateLog.h"

#include "Common/Log.h"
#include "Common/OutsideTextWx.h"

void PostUpdateFailure(UpdateLog* log, const wxString& text)
{
    // A path or a peer's text in the line never starts a line of its own.
    if (log)
        log->AppendLog(EscapeOutsideWxText(text));
    PostLogMessage(text);
}
