#pragma once
// Small pieces shared by the tests of the camera-control core.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/timer.h>

#include "CamsimProcess.h"
#include "Common/Log.h"

// Runs fn once from a timer, that is from inside whatever waits on the loop then.
class OneShot : public wxEvtHandler
{
public:
    OneShot(int afterMs, std::function<void()> fn);

private:
    wxTimer m_timer;
    std::function<void()> m_fn;
};

// What the simulator received, in order.
std::vector<veldran::test::CamsimLogRecord> Received(const veldran::test::CamsimProcess& camera);
// The same as hexadecimal text.
std::vector<std::string> Sent(const veldran::test::CamsimProcess& camera);

// Records when each line was logged, to time the sender from its own side.
class TimedLog : public LogTarget
{
public:
    using Clock = std::chrono::steady_clock;
    TimedLog();
    ~TimedLog() override;
    void QueueLogText(const wxString& text) override;
    // When the lines containing the fragment were logged, in order.
    std::vector<Clock::time_point> TimesOf(const wxString& fragment) const;

private:
    mutable std::mutex m_lock;
    std::vector<std::pair<Clock::time_point, wxString>> m_lines;
};
