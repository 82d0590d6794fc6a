#pragma once
// At most one command in flight. The reply waits run the event loop, so other
// handlers start commands inside an exchange: the guard turns them away,
// except on a serial line the recalls and the pan-tilt stop, which the camera
// takes while it answers another command. Each send counts as an exchange
// of the idle queue, which runs what must not happen inside one.
// No window code.

#include "Camera/IdleQueue.h"

class ExchangeGuard
{
public:
    explicit ExchangeGuard(IdleQueue& queue)
        : m_queue(queue)
    {
    }

    // One send for as long as it lives; a guarded one also keeps others out.
    class Send
    {
    public:
        Send(ExchangeGuard& guard, bool serial, int id);
        ~Send();
        Send(const Send&) = delete;
        Send& operator=(const Send&) = delete;

    private:
        ExchangeGuard& m_guard;
        bool m_guarded;
        IdleQueue::Running m_running;
    };

    static bool IsExemptOnSerial(int id);
    // Whether a command of this id on this kind of line would be turned away now.
    bool WouldTurnAway(bool serial, int id) const;
    // A guarded command is in flight.
    bool InFlight() const { return m_inFlight > 0; }
    // A send is under way, also an exempt serial one: its transport and
    // the listening socket are in use.
    bool SendUnderWay() const { return m_activeSends > 0; }
    IdleQueue& Queue() const { return m_queue; }

private:
    IdleQueue& m_queue;
    int m_activeSends = 0;
    int m_inFlight = 0;
};
