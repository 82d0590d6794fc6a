#pragma once
// At most one command in flight. The reply waits run the event loop, so other
// handlers start commands inside an exchange: the guard turns them away,
// except on a serial line the recalls and the pan-tilt stop, which the camera
// takes while it answers another command. Whatever must not happen inside an
// exchange (a release, a kept stop) asks to run once no send is under way.
// No window code.
#include <functional>
#include <vector>

class ExchangeGuard
{
public:
    // How the guard hands "once idle" work to the event loop: after the
    // handler that made the send has finished with its transport.
    using Post = std::function<void(std::function<void()>)>;

    explicit ExchangeGuard(Post post)
        : m_post(std::move(post))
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
    };

    static bool IsExemptOnSerial(int id);
    // Whether a command of this id on this kind of line would be turned away now.
    bool WouldTurnAway(bool serial, int id) const;
    // A guarded command is in flight.
    bool InFlight() const { return m_inFlight > 0; }
    // A send is under way, also an exempt serial one: whoever would delete a
    // transport waits until it is false.
    bool IsBusy() const { return m_activeSends > 0; }

    // Runs fn from the event loop once no send is under way; at once, too,
    // when none is, but never inside the caller. Calls keep their order.
    void WhenIdle(std::function<void()> fn);

private:
    void SendEnded();
    void RunIdleWork();

    Post m_post;
    int m_activeSends = 0;
    int m_inFlight = 0;
    bool m_runScheduled = false;
    std::vector<std::function<void()>> m_idleWork;
};
