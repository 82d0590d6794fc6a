/*
 * Hands log lines to the registered target, or keeps them while holding is on and no target
 * exists. One mutex guards the target, the flag, the held lines and their overflow count. It stays
 * locked while the target is called, so a target must not log from inside its queueing methods.
 */
#include "Common/Log.h"

#include "Common/OutsideTextWx.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Built on first use, so code that logs during static initialisation finds the mutex ready.
std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}
LogTarget* g_logTarget = nullptr;

// Under the log lock.
bool g_holding = false;
std::vector<LogMessage>& HeldLines()
{
    static std::vector<LogMessage> lines;
    return lines;
}
int g_notHeld = 0;
}

void SetLogTarget(LogTarget* target)
{
    std::lock_guard<std::mutex> hold(LogLock());
    g_logTarget = target;
    if (!target || !g_holding)
        return;
    // The held lines go out under the lock, so a line another thread posts meanwhile comes after
    // them.
    g_holding = false;
    for (const LogMessage& line : HeldLines())
        target->QueueLogLine(line);
    if (g_notHeld > 0)
        target->QueueLogText(wxString::Format("%d more lines from before the log existed were dropped.", g_notHeld));
    HeldLines().clear();
    g_notHeld = 0;
}

LogTarget* GetLogTarget()
{
    std::lock_guard<std::mutex> hold(LogLock());
    return g_logTarget;
}

void HoldLogUntilTarget()
{
    std::lock_guard<std::mutex> hold(LogLock());
    g_holding = g_logTarget == nullptr;
}

void PostLogMessage(const LogMessage& message)
{
    // Whatever a caller let through, a line feed in it never starts a line of its own.
    LogMessage line(EscapeOutsideWxText(message.Text()), message.Kind());
    {
        std::lock_guard<std::mutex> hold(LogLock());
        if (!g_logTarget)
        {
            if (g_holding && HeldLines().size() < static_cast<size_t>(kHeldLogLines))
                HeldLines().push_back(std::move(line));
            else if (g_holding)
                ++g_notHeld;
            // Lines held or dropped return here without the throttling sleep.
            return;
        }
        g_logTarget->QueueLogLine(line);
    }
    // The lock is released by now, so one thread's sleep does not hold up the others.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PostLogMessage(wxString text)
{
    PostLogMessage(LogMessage(std::move(text)));
}
