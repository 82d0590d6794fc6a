/*
 * Sends each line to the handler or standard error under one lock, so a handler must not call back
 * into these functions.
 */
#include "Platform/Ndi/NdiLog.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_logLock;
NdiLogHandler g_handler;
}

void NdiSetLogHandler(NdiLogHandler handler)
{
    std::lock_guard<std::mutex> hold(g_logLock);
    g_handler = std::move(handler);
}

void NdiLog(const std::string& line)
{
    std::lock_guard<std::mutex> hold(g_logLock);
    if (g_handler)
        g_handler(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}
