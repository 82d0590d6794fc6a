#pragma once
// The desktop's own browser: xdg-open, given the URL as its one argument (no shell).
#include "Platform/Browser/BrowserLauncher.h"

class SystemBrowserLauncher : public BrowserLauncher
{
public:
    bool Open(const wxString& url) override;
};
