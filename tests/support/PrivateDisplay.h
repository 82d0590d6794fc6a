#pragma once
// An Xvfb of the test process's own, so that pointer, keyboard focus and
// screenshots are not shared with tests running in parallel on one display.
#include <sys/types.h>

class PrivateDisplay
{
public:
    // Starts the server and points DISPLAY at it; false when it does not come up.
    bool Start();
    // Stops the server that Start started.
    ~PrivateDisplay();

private:
    pid_t m_pid = -1;
};
