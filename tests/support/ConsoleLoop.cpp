/*
 * Gives a test process without a running application an event loop. A Google Test environment
 * initialises wx, makes a console loop the active one and undoes both after the tests. PumpUntil
 * then drives whichever loop is active in short steps, testing its condition between them.
 */
#include "support/ConsoleLoop.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace
{
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE() << "wx assert " << cond << " (" << msg << ") in " << func << " at " << file << ":" << line;
}

class ConsoleLoopEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(wxInitialize());
        wxSetAssertHandler(FailOnAssert);
        m_loop = new wxConsoleEventLoop;
        wxEventLoopBase::SetActive(m_loop);
    }
    void TearDown() override
    {
        // wx must let go of the loop before it is deleted.
        wxEventLoopBase::SetActive(nullptr);
        delete m_loop;
        wxUninitialize();
    }

private:
    wxEventLoopBase* m_loop = nullptr;
};

// Runs during static initialisation, before the tests start; Google Test owns the environment and
// deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ConsoleLoopEnvironment);

void PumpOnce()
{
    // The console loop hands back at once when nothing is due: do not spin.
    if (wxEventLoopBase::GetActive()->DispatchTimeout(5) < 0)
        wxMilliSleep(1);
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->ProcessPendingEvents();
}
} // namespace

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition comes before the deadline, so one that already holds succeeds even with a zero
    // timeout.
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        PumpOnce();
    }
    return true;
}

