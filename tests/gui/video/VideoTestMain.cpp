// GUI tests of the video area, each process on a display of its own, so
// pointer, keyboard focus and screenshots are not shared with other tests.
#include <wx/app.h>
#include <wx/image.h>

#include <cstdio>
#include <cstring>

#include "PrivateDisplay.h"
#include "support/GuiTestMain.h"

#if defined(__SANITIZE_ADDRESS__)
// Font, D-Bus and GLib caches live until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\n";
}
#endif

namespace {
class VideoTestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

wxAppConsole* CreateApp()
{
    return new VideoTestApp;
}

bool ListingTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
}

int main(int argc, char** argv)
{
    PrivateDisplay display;
    if (!ListingTests(argc, argv) && !display.Start())
    {
        std::fprintf(stderr, "cannot start a private Xvfb\n");
        return 2;
    }
    return RunGuiTests(argc, argv, &CreateApp, true);
}
