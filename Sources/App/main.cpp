// Program entry: the toolkit's standard entry with its assertion handler off
// and its log level at Info, on the X11 backend so the borderless frame can
// be placed and dragged.
#include <cstdlib>

#include <wx/log.h>

#include "App/MyApp.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 1);
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    const int rc = wxEntry(argc, argv);
    return MyApp::HelpWasShown() ? 0 : rc;
}
