#pragma once
// Developer traces, not part of the user interface: written to standard error
// only when the program runs with --verbose. Safe on any thread: unlike the
// toolkit's log it keeps no per-thread state that could outlive a worker.
#include <wx/string.h>

void DebugTrace(const wxString& text);
