// Main of GUI test executables that need no application object of their own.
#include <wx/app.h>

#include "support/GuiTestMain.h"

namespace {
class HarnessApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
wxAppConsole* CreateHarnessApp()
{
    return new HarnessApp;
}
}

int main(int argc, char** argv)
{
    return RunGuiTests(argc, argv, &CreateHarnessApp, true);
}
