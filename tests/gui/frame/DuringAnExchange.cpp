#include "DuringAnExchange.h"

#include "Camera/CameraControl.h"

DuringAnExchange::DuringAnExchange(CameraControl& table, std::function<void()> once, std::function<void()> eachTime)
{
    m_timer.Bind(wxEVT_TIMER, [this, &table, once, eachTime](wxTimerEvent&) {
        if (!table.IsBusy())
            return;
        if (eachTime)
            eachTime();
        if (!m_fired)
        {
            m_fired = true;
            once();
        }
    });
    m_timer.Start(5);
}
