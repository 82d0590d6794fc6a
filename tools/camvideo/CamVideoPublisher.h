#pragma once
// Publishes the test pattern as an NDI source at a steady rate, frame n
// carrying n in its pixels and as its timestamp. Size, frame format and
// running can be changed while it streams; PTZ requests go to a handler.
// Every frame is full size whatever its format: the field formats change only
// the frame's format flag.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Ndi/NdiBackend.h"

struct CamVideoOptions
{
    std::string name = "CAMSIM";
    std::string host = "127.0.0.1";
    uint16_t port = 0;
    int width = 1280;
    int height = 720;
    double rate = 30.0; // frames per second
    NDIlib_frame_format_type_e format = NDIlib_frame_format_type_progressive;
};

class CamVideoPublisher
{
public:
    // The handler runs on a runtime thread.
    CamVideoPublisher(NdiBackend& backend, const CamVideoOptions& options,
                      std::function<void(const NdiPtzCall&)> onPtz);
    ~CamVideoPublisher();

    // Publishes the source and starts the video; false (with a reason) when
    // the options are refused or the source cannot be published.
    bool Start(std::string* error);
    std::string Url() const;

    // Empty when done, else why not.
    std::string SetSize(int width, int height);
    void SetFormat(NDIlib_frame_format_type_e format);
    // The source stays published while its video is stopped.
    void SetRunning(bool running);
    uint64_t FramesSent() const { return m_sent; }

private:
    void Run();

    NdiBackend& m_backend;
    std::function<void(const NdiPtzCall&)> m_onPtz;
    std::unique_ptr<NdiSender> m_sender;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    CamVideoOptions m_options;
    bool m_running = true;
    bool m_quit = false;
    std::atomic<uint64_t> m_sent{0};
    std::thread m_thread;
};
