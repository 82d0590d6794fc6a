// GUI tests of the video area: an application that can read PNG screenshots.
#include <wx/app.h>
#include <wx/image.h>

#include "support/GuiTestMain.h"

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
