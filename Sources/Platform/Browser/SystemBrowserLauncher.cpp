#include "Platform/Browser/SystemBrowserLauncher.h"

#include <wx/filefn.h>
#include <wx/utils.h>

bool SystemBrowserLauncher::Open(const wxString& url)
{
    // A missing launcher would only be reported by the child, on its error output.
    wxPathList path;
    path.AddEnvList("PATH");
    if (path.FindAbsoluteValidPath("xdg-open").empty())
        return false;
    const wxScopedCharBuffer utf8 = url.utf8_str();
    const char* const argv[] = {"xdg-open", utf8.data(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC) > 0;
}
