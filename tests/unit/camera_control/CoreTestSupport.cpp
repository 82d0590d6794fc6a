/*
 * Lets a test act while the core is waiting and compare what the simulator received with when the
 * core logged it.
 */
#include "CoreTestSupport.h"

#include "UdpTestPeer.h"

using namespace veldran::test;

OneShot::OneShot(int afterMs, std::function<void()> fn)
    : m_timer(this)
    , m_fn(std::move(fn))
{
    // Bound before the timer starts; it fires only while an event loop runs.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_fn(); });
    m_timer.StartOnce(afterMs);
}

std::vector<CamsimLogRecord> Received(const CamsimProcess& camera)
{
    return camera.ReceivedSince();
}

std::vector<std::string> Sent(const CamsimProcess& camera)
{
    std::vector<std::string> hex;
    for (const CamsimLogRecord& r : Received(camera))
        hex.push_back(HexText(r.bytes));
    return hex;
}

TimedLog::TimedLog()
{
    SetLogTarget(this);
}

TimedLog::~TimedLog()
{
    // Leaves no log target at all, not the one set before.
    SetLogTarget(nullptr);
}

void TimedLog::QueueLogText(const wxString& text)
{
    // Lines may come from another thread while a test reads them.
    std::lock_guard<std::mutex> hold(m_lock);
    m_lines.emplace_back(Clock::now(), text);
}

std::vector<TimedLog::Clock::time_point> TimedLog::TimesOf(const wxString& fragment) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<Clock::time_point> times;
    for (const auto& [when, text] : m_lines)
        if (text.Contains(fragment))
            times.push_back(when);
    return times;
}
