#include "Common/Log.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {
std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}
LogTarget* g_logTarget = nullptr;
}

void SetLogTarget(LogTarget* target)
{
    std::lock_guard<std::mutex> hold(LogLock());
    g_logTarget = target;
}

LogTarget* GetLogTarget()
{
    std::lock_guard<std::mutex> hold(LogLock());
    return g_logTarget;
}

void PostLogMessage(wxString text)
{
    {
        std::lock_guard<std::mutex> hold(LogLock());
        if (!g_logTarget)
            return;
        g_logTarget->QueueLogText(text);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
