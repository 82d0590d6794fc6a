#pragma once
// Fires every 5 ms while the camera control has an exchange in flight: the
// operator's hand during a camera's wait.
#include <wx/timer.h>

#include <functional>

class CameraControl;

class DuringAnExchange
{
public:
    // once runs at the first tick during an exchange, eachTime at every one.
    DuringAnExchange(CameraControl& control, std::function<void()> once, std::function<void()> eachTime = {});
    bool Fired() const { return m_fired; }

private:
    wxTimer m_timer;
    bool m_fired = false;
};
