#pragma once
// An Xvfb of the test process's own, so that pointer, keyboard focus and
// screenshots are not shared with tests running in parallel on one display.
#include <sys/types.h>

class PrivateDisplay
{
public:
    // Starts the server and points DISPLAY at it; false when it does not come up.
    bool Start();
    // The screen of servers started from now on, as Xvfb takes it ("1280x800x24").
    static void SetScreen(const char* screen);
    // Stops the server that Start started.
    ~PrivateDisplay();

private:
    pid_t m_pid = -1;
};
