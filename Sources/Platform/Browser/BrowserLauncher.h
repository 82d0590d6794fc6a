#pragma once
// Starts the desktop's web browser on a URL. Replaceable, so a test can see
// the URL without a browser being started.
#include <wx/string.h>

class BrowserLauncher
{
public:
    virtual ~BrowserLauncher() = default;
    // Starts the browser without waiting for it; false when it could not be started.
    virtual bool Open(const wxString& url) = 0;
};
