#pragma once
// The one queue of work that must not run inside an exchange with a camera.
// The reply waits run the event loop, so any handler may run in the middle of
// an exchange; what would pull the camera table or a window from under it, or
// open a box, a menu or a dialog that would hold it, asks here instead. The
// work runs from an event posted when the last exchange ends (never while an
// exchange runs), in the order it was asked.
//
// An exchange runs while a send is under way, and for the whole of an
// operation whose pauses let handlers run in between (a read or an apply of
// the advanced window, a step that chains inquiries): ExchangeRuns is the one
// test of it.
//
// Two kinds of work. The operator's (a command, a box, a menu, a dialog, a
// step of the main window) runs one at a time: while one has a box open,
// the next waits for it to close. The camera core's own (a stop kept during
// an exchange, a release) must not wait for a box the operator leaves open,
// or a released key would leave its camera moving: it runs as soon as no
// exchange runs, also while an operator's box is open, before the operator's
// work that waits. It never runs inside the caller, which may still use what
// a release takes away; the operator's runs at once when nothing runs or
// waits, as a handler would have, and so does what the operator's work that
// runs asks for itself (not from the loop of a box it has open).
// No window code; GUI thread only.
#include <deque>
#include <functional>

class wxEventLoopBase;

class IdleQueue
{
public:
    // How the queue hands its run to the event loop.
    using Post = std::function<void(std::function<void()>)>;

    enum class Kind
    {
        Operator,
        Camera,
    };

    explicit IdleQueue(Post post) : m_post(std::move(post)) {}
    IdleQueue(const IdleQueue&) = delete;
    IdleQueue& operator=(const IdleQueue&) = delete;

    // The program's queue: every camera table and window asks this one.
    static IdleQueue& Program();

    // Counts an exchange for as long as it lives.
    class Running
    {
    public:
        explicit Running(IdleQueue& queue) : m_queue(queue) { ++m_queue.m_running; }
        ~Running() { m_queue.Ended(); }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        IdleQueue& m_queue;
    };

    bool ExchangeRuns() const { return m_running > 0; }

    // A menu open, for as long as it lives. A popup menu on GTK runs the loop
    // with no event loop of its own, so what its loop asks for would pass for
    // what the work that opened it asks itself: while one is open, the
    // operator's work waits for it to close.
    class MenuOpen
    {
    public:
        explicit MenuOpen(IdleQueue& queue) : m_queue(queue) { ++m_queue.m_menusOpen; }
        ~MenuOpen() { m_queue.MenuClosed(); }
        MenuOpen(const MenuOpen&) = delete;
        MenuOpen& operator=(const MenuOpen&) = delete;

    private:
        IdleQueue& m_queue;
    };

    // Runs work once no exchange runs and the work asked before it (of its
    // kind, and the camera core's of both) has run. owner tags it for Forget.
    void Ask(Kind kind, const void* owner, std::function<void()> work);
    // Drops the work of an owner that goes (a camera table, a window).
    void Forget(const void* owner);
    std::size_t Waiting() const { return m_operator.size() + m_camera.size(); }

private:
    struct Work
    {
        const void* owner;
        std::function<void()> run;
    };

    void Ended();
    void MenuClosed();
    void PostRun();
    void RunWaiting();
    bool RunFront(std::deque<Work>& queue);
    void RunOperatorWork(const std::function<void()>& work);

    Post m_post;
    int m_running = 0;
    int m_menusOpen = 0;
    bool m_posted = false;
    bool m_operatorRuns = false;
    // The event loop that was running when the operator's work started.
    const wxEventLoopBase* m_operatorLoop = nullptr;
    bool m_cameraRuns = false;
    std::deque<Work> m_operator;
    std::deque<Work> m_camera;
};
