// Main of GUI test executables of the program's own windows: an application
// with the program's fonts. VELDRAN_TEST_SCREEN, when defined, sizes the
// private display ("1920x1080x24" for windows wider than the default).
#include <wx/app.h>
#include <wx/image.h>

#include "Layout/Widgets/PrivateFonts.h"
#include "support/GuiTestMain.h"
#include "support/PrivateDisplay.h"

#if defined(__SANITIZE_ADDRESS__)
// Font, D-Bus and GLib caches live until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\n";
}
#endif

namespace
{
class FontsTestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        AddPrivateFonts();
        return true;
    }
};

wxAppConsole* CreateApp()
{
    return new FontsTestApp;
}
} // namespace

int main(int argc, char** argv)
{
#ifdef VELDRAN_TEST_SCREEN
    PrivateDisplay::SetScreen(VELDRAN_TEST_SCREEN);
#endif
    return RunGuiTests(argc, argv, &CreateApp, true);
}
