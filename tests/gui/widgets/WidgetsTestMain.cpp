// GUI tests of the widgets and bars.
#include <wx/app.h>
#include <wx/image.h>

#include "support/GuiTestMain.h"

namespace {
class WidgetsTestApp : public wxApp
{
public:
    bool OnInit() override
    {
        // wx starts with only the BMP handler; PNG and the other formats can't be decoded before
        // this call.
        wxInitAllImageHandlers();
        return true;
    }
};

wxAppConsole* CreateApp()
{
    return new WidgetsTestApp;
}

}

int main(int argc, char** argv)
{
    return RunGuiTests(argc, argv, &CreateApp, true);
}
