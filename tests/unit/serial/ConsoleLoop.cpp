#include "ConsoleLoop.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace
{
// Once per process: wx keeps global state that is not meant to be torn down and rebuilt.
struct WxBase
{
    WxBase() { wxInitialize(); }
    ~WxBase() { wxUninitialize(); }
};
} // namespace

ConsoleLoop::ConsoleLoop()
{
    static WxBase base;
    m_loop.reset(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
    m_activator.reset(new wxEventLoopActivator(m_loop.get()));
}

ConsoleLoop::~ConsoleLoop()
{
    m_activator.reset();
    m_loop.reset();
}

bool ConsoleLoop::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        // The console loop hands back at once when nothing is due: do not spin.
        if (m_loop->DispatchTimeout(5) < 0)
            wxMilliSleep(1);
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    return true;
}
