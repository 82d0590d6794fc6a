// The program's own application object over the in-process NDI runtime.
#include "App/MyApp.h"
#include "support/GuiTestMain.h"

namespace {
wxAppConsole* CreateMyApp()
{
    return new MyApp;
}
}

int main(int argc, char** argv)
{
    return RunGuiTests(argc, argv, &CreateMyApp, false);
}
