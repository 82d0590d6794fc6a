#pragma once
// Developer traces, not part of the user interface: silent unless the
// environment variable VELDRAN_DEBUG_TRACES is set (and not "0") when the
// program starts; then written to standard error. Safe on any thread: unlike
// the toolkit's log it keeps no per-thread state that could outlive a worker.
#include <wx/string.h>

// Reads the environment variable; called at start-up before any thread traces.
void ReadDebugTraceSwitch();

void DebugTrace(const wxString& text);
