// The desktop's browser launcher on a machine without one: it says so instead
// of starting a child that only complains on its error output.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "Platform/Browser/SystemBrowserLauncher.h"

TEST(SystemBrowserLauncher, WithoutALauncherOnThePathOpenFails)
{
    const char* before = getenv("PATH");
    const std::string saved = before ? before : "";
    setenv("PATH", "/nonexistent", 1);
    SystemBrowserLauncher launcher;
    EXPECT_FALSE(launcher.Open("http://127.0.0.1"));
    setenv("PATH", saved.c_str(), 1);
}
