/*
 * Counts calls in windows of one second and refuses those after the fifth.
 */
#include "Platform/Ndi/NdiLogThrottle.h"

bool NdiLogThrottle::Allow()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_windowStart >= std::chrono::seconds(1))
    {
        m_windowStart = now;
        m_lines = 0;
    }
    return m_lines++ < kLinesPerSecond;
}
