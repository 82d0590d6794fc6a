/*
 * Paints and sends frames on one worker thread while other threads steer it through m_options,
 * m_running and m_quit, all guarded by m_lock. Start must succeed before anything is sent. Run
 * copies the options at the top of each frame, so a new size or format shows from the next frame
 * on. Destruction sets m_quit, wakes the worker and joins it.
 */
#include "CamVideoPublisher.h"

#include <chrono>

#include "TestPattern.h"

CamVideoPublisher::CamVideoPublisher(NdiBackend& backend, const CamVideoOptions& options,
                                     std::function<void(const NdiPtzCall&)> onPtz)
    : m_backend(backend), m_onPtz(std::move(onPtz)), m_options(options)
{
}

CamVideoPublisher::~CamVideoPublisher()
{
    {
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    // Not joinable if Start was not called or failed. The join must come before the members go,
    // since Run uses them.
    if (m_thread.joinable())
        m_thread.join();
}

bool CamVideoPublisher::Start(std::string* error)
{
    if (!TestPattern::SizeAllowed(m_options.width, m_options.height))
    {
        *error = "frame size must be 128x72 to 8192x8192";
        return false;
    }
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(m_options.rate > 0 && m_options.rate <= 240))
    {
        *error = "frame rate must be above 0 and at most 240";
        return false;
    }
    NdiSenderSettings settings;
    settings.name = m_options.name;
    settings.host = m_options.host;
    settings.port = m_options.port;
    settings.onPtz = m_onPtz;
    m_sender = m_backend.CreateSender(settings);
    if (!m_sender)
    {
        *error = "cannot publish \"" + m_options.name + "\" at " + m_options.host + ":" + std::to_string(m_options.port);
        return false;
    }
    // Started last, because Run uses m_sender without a check.
    m_thread = std::thread([this] { Run(); });
    return true;
}

std::string CamVideoPublisher::Url() const
{
    return m_sender ? m_sender->Url() : std::string();
}

std::string CamVideoPublisher::SetSize(int width, int height)
{
    if (!TestPattern::SizeAllowed(width, height))
        return "frame size must be 128x72 to 8192x8192";
    std::lock_guard<std::mutex> hold(m_lock);
    m_options.width = width;
    m_options.height = height;
    return std::string();
}

void CamVideoPublisher::SetFormat(NDIlib_frame_format_type_e format)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_options.format = format;
}

void CamVideoPublisher::SetRunning(bool running)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_running = running;
    }
    // Wakes a stopped worker. One waiting for its next frame looks only at m_quit, so it keeps its
    // pace and notices a stop afterwards.
    m_changed.notify_all();
}

void CamVideoPublisher::Run()
{
    using Clock = std::chrono::steady_clock;
    std::vector<uint8_t> pixels;
    uint32_t counter = 0;
    Clock::time_point next = Clock::now();
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_quit)
    {
        if (!m_running)
        {
            m_changed.wait(hold, [this] { return m_quit || m_running; });
            // The schedule restarts here, so the time spent stopped does not count as lateness.
            next = Clock::now();
            continue;
        }
        // Working from a copy keeps one frame consistent and leaves the setters free while it is
        // painted and sent.
        const CamVideoOptions now = m_options;
        hold.unlock();
        pixels.resize(size_t(now.width) * size_t(now.height) * 4);
        TestPattern::Paint(pixels.data(), now.width, now.height, size_t(now.width) * 4, counter);
        NDIlib_video_frame_v2_t frame;
        frame.xres = now.width;
        frame.yres = now.height;
        // The rate is given in thousandths: 12.5 becomes 12500/1000.
        frame.frame_rate_N = int(now.rate * 1000);
        frame.frame_rate_D = 1000;
        frame.frame_format_type = now.format;
        frame.timestamp = counter;
        frame.p_data = pixels.data();
        frame.line_stride_in_bytes = now.width * 4;
        m_sender->SendVideo(frame);
        ++counter;
        ++m_sent;
        // Counted from the last due time, not from now, so the time spent painting and sending
        // does not slow the rate.
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / now.rate));
        // A late frame moves the schedule instead of bursting to catch up.
        if (next < Clock::now())
            next = Clock::now();
        hold.lock();
        m_changed.wait_until(hold, next, [this] { return m_quit; });
    }
}
