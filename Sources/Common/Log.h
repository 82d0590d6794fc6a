#pragma once
// The program-wide log helper. Any thread may log; the text reaches whatever
// target is registered (the main frame's colour log in the program, a recorder
// in tests) and is dropped while none is, except at start-up (HoldLogUntilTarget).
#include <wx/string.h>

#include "Common/LogMessage.h"

class LogTarget
{
public:
    virtual ~LogTarget() = default;
    // Called under the log lock, on the logging thread: must only queue, never block.
    virtual void QueueLogText(const wxString& text) = 0;
    // The same for a line of its kind; a target that shows no kinds takes the text alone.
    virtual void QueueLogLine(const LogMessage& line) { QueueLogText(line.Text()); }
};

// Registers the target (null clears it). Clearing waits for a PostLogMessage
// that is queueing right now, so after it returns nothing reaches the old target.
// A target registered while lines are held receives them first, in order.
void SetLogTarget(LogTarget* target);
LogTarget* GetLogTarget();

// Start-up, before the colour log exists: lines posted without a target are
// kept (the first kHeldLogLines of them, then a line counting the rest) for the
// next target registered, instead of being dropped.
constexpr int kHeldLogLines = 200;
void HoldLogUntilTarget();

// Queues the text to the target as one line of its kind, control characters
// escaped (EscapeOutsideWxText), then sleeps 1 ms on the calling thread: that
// sleep throttles bursts of traffic lines on every thread. A message of
// several lines is posted line by line.
void PostLogMessage(const LogMessage& message);
// A plain line.
void PostLogMessage(wxString text);
