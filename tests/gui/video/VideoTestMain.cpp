// GUI tests of the video area: an application that can read PNG screenshots.
#include <wx/app.h>
#include <wx/image.h>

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
}

int main(int argc, char** argv)
{
    return RunGuiTests(argc, argv, &CreateApp, true);
}
