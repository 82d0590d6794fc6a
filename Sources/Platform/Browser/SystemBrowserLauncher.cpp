#include "Platform/Browser/SystemBrowserLauncher.h"

#include <wx/utils.h>

bool SystemBrowserLauncher::Open(const wxString& url)
{
    const wxScopedCharBuffer utf8 = url.utf8_str();
    const char* const argv[] = {"xdg-open", utf8.data(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC) > 0;
}
