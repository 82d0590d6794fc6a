/*
 * Writes traces to standard error behind one atomic flag. The flag is false until
 * ReadDebugTraceSwitch sets it; an unset or empty variable leaves it off.
 */
#include "Common/DebugTrace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
std::atomic<bool> g_tracing{false};
}

void ReadDebugTraceSwitch()
{
    const char* asked = std::getenv("VELDRAN_DEBUG_TRACES");
    g_tracing = asked != nullptr && *asked != '\0' && std::strcmp(asked, "0") != 0;
}

void DebugTrace(const wxString& text)
{
    if (!g_tracing)
        return;
    std::fputs(text.utf8_str().data(), stderr);
    std::fflush(stderr);
}
