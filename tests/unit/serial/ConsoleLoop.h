#pragma once
// wx without a display: the base library, an active console event loop (timers
// and queued calls work, yields see a loop) for the life of the object.
#include <chrono>
#include <functional>
#include <memory>

class wxEventLoopBase;
class wxEventLoopActivator;

class ConsoleLoop
{
public:
    ConsoleLoop();
    ~ConsoleLoop();
    ConsoleLoop(const ConsoleLoop&) = delete;
    ConsoleLoop& operator=(const ConsoleLoop&) = delete;

    // Runs timers and queued calls until done() holds or the timeout passes; done().
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    std::unique_ptr<wxEventLoopBase> m_loop;
    std::unique_ptr<wxEventLoopActivator> m_activator;
};
