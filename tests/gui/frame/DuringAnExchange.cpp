/*
 * Polls the control from a repeating timer and passes only the busy ticks on to the callbacks.
 */
#include "DuringAnExchange.h"

#include "Camera/CameraControl.h"

DuringAnExchange::DuringAnExchange(CameraControl& control, std::function<void()> once, std::function<void()> eachTime)
{
    m_timer.Bind(wxEVT_TIMER, [this, &control, once, eachTime](wxTimerEvent&) {
        if (!control.IsBusy())
            return;
        if (eachTime)
            eachTime();
        if (!m_fired)
        {
            // Set before the call: if once pumps events, a nested tick must not run it again.
            m_fired = true;
            once();
        }
    });
    m_timer.Start(5);
}
