#include "Common/DebugTrace.h"

#include <wx/log.h>

#include <cstdio>

void DebugTrace(const wxString& text)
{
    if (!wxLog::GetVerbose())
        return;
    fputs(text.utf8_str().data(), stderr);
    fflush(stderr);
}
