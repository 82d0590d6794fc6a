// The program's own application object, started by each test.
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
