/*
 * Counts the source frames that reach an X window by reading the frame number drawn in each
 * picture back from the server. A thread with its own display connection waits for damage, samples
 * every watched picture and updates its count. Watch hands over the rectangles and resets the
 * counts, so it begins a measurement, and Counts copies the results out; both share m_lock with
 * the thread. Nothing is counted until Start has succeeded.
 */
#include "ScreenFrameCounter.h"

#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

namespace {
constexpr int kCounterBits = 32;

Display* Dpy(void* d)
{
    return static_cast<Display*>(d);
}
} // namespace

ScreenFrameCounter::~ScreenFrameCounter()
{
    Stop();
}

bool ScreenFrameCounter::Start(unsigned long window)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    int error = 0;
    if (!XDamageQueryExtension(d, &m_damageEvent, &error))
    {
        XCloseDisplay(d);
        return false;
    }
    m_display = d;
    m_window = window;
    // Raw rectangles give an event for each drawing operation, rather than only when the damaged
    // area grows.
    m_damage = XDamageCreate(d, window, XDamageReportRawRectangles);
    XFlush(d);
    m_quit = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void ScreenFrameCounter::Stop()
{
    if (!m_display)
        return;
    // The thread must be gone before its connection closes; its poll times out after 50 ms, so the
    // join is short. The null m_display makes a second Stop, such as the destructor's, do nothing.
    m_quit = true;
    m_thread.join();
    XDamageDestroy(Dpy(m_display), m_damage);
    XCloseDisplay(Dpy(m_display));
    m_display = nullptr;
}

void ScreenFrameCounter::Watch(const std::vector<ScreenRect>& pictures)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pictures = pictures;
    m_counts.assign(pictures.size(), Count());
}

std::vector<ScreenFrameCounter::Count> ScreenFrameCounter::Counts()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_counts;
}

// The band's 32 cells, most significant left, white 1 and black 0; a row
// caught between two frames (a cell neither white nor black) is no reading,
// and neither is a picture without the pattern's grey background (a black
// tile before its first frame).
bool ScreenFrameCounter::ReadCounter(const ScreenRect& p, uint32_t* value)
{
    if (p.width < kCounterBits || p.height < 8)
        return false;
    XImage* background = XGetImage(Dpy(m_display), m_window, p.x + p.width / 4, p.y + p.height / 4, 1, 1, AllPlanes,
                                   ZPixmap);
    if (!background)
        return false;
    // Bits 8 to 15 of the pixel, its green byte. Both black (0) and white (255) fall outside 40 to
    // 200.
    const int grey = int(XGetPixel(background, 0, 0) >> 8 & 0xFF);
    XDestroyImage(background);
    if (grey < 40 || grey > 200)
        return false;
    XImage* image = XGetImage(Dpy(m_display), m_window, p.x, p.y + p.height / 2, unsigned(p.width), 1, AllPlanes,
                              ZPixmap);
    if (!image)
        return false;
    uint32_t v = 0;
    bool clean = true;
    for (int i = 0; i < kCounterBits && clean; ++i)
    {
        // The middle of cell i, away from blurred edges: at width 640, cell 0 is read at x = 10
        // and cell 31 at x = 630.
        const int x = int((2 * int64_t(i) + 1) * p.width / (2 * kCounterBits));
        const unsigned long pixel = XGetPixel(image, x, 0);
        const int green = int(pixel >> 8 & 0xFF);
        if (green > 192)
            v |= 1u << (kCounterBits - 1 - i);
        else if (green >= 48)
            clean = false;
    }
    XDestroyImage(image);
    *value = v;
    return clean;
}

void ScreenFrameCounter::Run()
{
    Display* d = Dpy(m_display);
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    while (!m_quit)
    {
        // XPending comes first because events already in Xlib's queue no longer wake poll. The
        // timeout lets m_quit be noticed on a still screen.
        if (!XPending(d) && poll(&fd, 1, 50) <= 0)
            continue;
        bool damaged = false;
        // Draining the queue makes a burst of damage cost one reading.
        while (XPending(d))
        {
            XEvent event;
            XNextEvent(d, &event);
            damaged |= event.type == m_damageEvent + XDamageNotify;
        }
        if (!damaged)
            continue;
        XDamageSubtract(d, m_damage, None, None);
        std::vector<ScreenRect> pictures;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // Copied so that the slow server reads below run without holding the lock.
            pictures = m_pictures;
        }
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            uint32_t value = 0;
            if (!ReadCounter(pictures[i], &value))
                continue;
            std::lock_guard<std::mutex> hold(m_lock);
            // Watch may have changed the number of pictures during the read, and then index i no
            // longer fits.
            if (i >= m_counts.size() || m_pictures.size() != pictures.size())
                break;
            Count& c = m_counts[i];
            if (!c.any)
            {
                c.any = true;
                c.first = c.newest = value;
                c.shown = 1;
            }
            else if (value > c.newest && value - c.newest < 1000)
            {
                // From 100 to 103 adds one shown frame, not three. A repeated or lower number, or
                // a jump of 1000 or more, changes nothing.
                c.newest = value;
                ++c.shown;
            }
        }
    }
}
