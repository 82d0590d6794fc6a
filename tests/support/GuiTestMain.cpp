/*
 * Runs a test executable's whole life around one RUN_ALL_TESTS call: a private X server, then the
 * toolkit, then an active event loop. Listing tests returns before any of that is started. The
 * display object outlives wxEntryCleanup, so the server stops only after the toolkit has let go of
 * it.
 */
#include "support/GuiTestMain.h"

#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdlib>
#include <memory>

namespace {
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE() << "wx assertion at " << file << ":" << line << " in " << func << ": " << cond
                  << " " << msg;
}
}

int RunGuiTests(int argc, char** argv, wxAppConsole* (*createApp)(), bool callOnInit)
{
    testing::InitGoogleTest(&argc, argv);
    // Test discovery at build time lists the tests without a display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Pointer, focus and screenshots are not shared with tests running in parallel.
    PrivateDisplay display;
    if (!display.Start())
    {
        fprintf(stderr, "cannot start a private Xvfb\n");
        return 2;
    }
    // Has to come before wxEntryStart, because GTK picks its backend while it initialises.
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(createApp());
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
    {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    wxSetAssertHandler(FailOnAssert);
    // No main loop runs here, so the tests need an active loop to dispatch events through. It is
    // deactivated before it is destroyed, so the active pointer never dangles.
    auto loop = std::make_unique<wxGUIEventLoop>();
    wxEventLoopBase::SetActive(loop.get());
    if (callOnInit && !wxTheApp->CallOnInit())
        return 2;
    const int rc = RUN_ALL_TESTS();
    if (callOnInit)
        wxTheApp->OnExit();
    wxEventLoopBase::SetActive(nullptr);
    loop.reset();
    wxEntryCleanup();
    return rc;
}
