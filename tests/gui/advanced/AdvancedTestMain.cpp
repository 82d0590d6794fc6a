// GUI tests of the advanced-mode window: an application with the program's fonts.
#include <wx/app.h>
#include <wx/image.h>

#include "Layout/PrivateFonts.h"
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
class AdvancedTestApp : public wxApp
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
    return new AdvancedTestApp;
}
} // namespace

int main(int argc, char** argv)
{
    // Four columns side by side.
    PrivateDisplay::SetScreen("1920x1080x24");
    return RunGuiTests(argc, argv, &CreateApp, true);
}
