#pragma once
// Counts the test-pattern frames that reached the X screen: it watches one
// top-level window for damage (XDamage) on a connection and thread of its own
// and, after each damage, reads the frame counter band of every picture it
// was told about back from the server (XGetImage of one row across the band).
// A paint-handler counter counts calls; this counts what the user saw.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct ScreenRect
{
    int x = 0; // relative to the watched window
    int y = 0;
    int width = 0;
    int height = 0;
};

class ScreenFrameCounter
{
public:
    struct Count
    {
        uint64_t shown = 0;  // distinct frame numbers seen, each newer than the last
        uint32_t first = 0;  // first and newest frame number seen
        uint32_t newest = 0;
        bool any = false;
        // Frames the source sent from the first seen to the newest.
        uint64_t Sent() const { return any ? uint64_t(newest - first) + 1 : 0; }
    };

    ~ScreenFrameCounter();

    // Opens its own connection to DISPLAY and watches the window (an X id).
    bool Start(unsigned long window);
    void Stop();

    // The pictures to read, in window coordinates; counting starts afresh.
    void Watch(const std::vector<ScreenRect>& pictures);
    std::vector<Count> Counts();

private:
    void Run();
    bool ReadCounter(const ScreenRect& picture, uint32_t* value);

    void* m_display = nullptr; // Display*
    unsigned long m_window = 0;
    unsigned long m_damage = 0;
    int m_damageEvent = 0;
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<ScreenRect> m_pictures;
    std::vector<Count> m_counts;
};
