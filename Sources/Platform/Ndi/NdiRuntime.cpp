// The NDIlib calls, dispatched to the back end chosen at initialisation.
#include "Platform/Ndi/NdiRuntime.h"

#include <mutex>
#include <string>

#include "Platform/Ndi/NdiBackend.h"
#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NetNdiBackend.h"

// What the opaque finder handle points to. It is allocated only around a finder that exists, so
// the calls below test just the handle.
struct NDIlib_find_instance_type
{
    std::unique_ptr<NdiFinder> finder;
};

struct NDIlib_recv_instance_type
{
    std::unique_ptr<NdiReceiver> receiver;
};

namespace {
// Guards the two pointers below, not the calls made on a back end, finder or receiver.
std::mutex g_runtimeLock;
// The choice made by NdiSelectBackend; it outlives NDIlib_destroy. g_running is set only between
// initialisation and destruction.
std::shared_ptr<NdiBackend> g_selected;
std::shared_ptr<NdiBackend> g_running;

// Constructing a std::string from null is undefined, so null becomes empty, which as a URL means
// disconnect.
std::string Text(const char* s)
{
    return s ? std::string(s) : std::string();
}
}

void NdiSelectBackend(std::shared_ptr<NdiBackend> backend)
{
    std::lock_guard<std::mutex> hold(g_runtimeLock);
    g_selected = std::move(backend);
    // The new choice takes effect at the next NDIlib_initialize; until then no finder or receiver
    // can be created.
    g_running.reset();
}

std::shared_ptr<NdiBackend> NdiCurrentBackend()
{
    std::lock_guard<std::mutex> hold(g_runtimeLock);
    // The copy keeps the back end alive for the caller even if NDIlib_destroy runs meanwhile.
    return g_running;
}

bool NDIlib_initialize()
{
    std::lock_guard<std::mutex> hold(g_runtimeLock);
    // Initialisations are not counted: after several of them a single NDIlib_destroy still stops
    // the runtime.
    if (g_running)
        return true;
    // A selected back end is the same object after each restart, while the default one is built
    // anew and loads its configuration again.
    if (g_selected)
        g_running = g_selected;
    else
        g_running = std::make_shared<NetNdiBackend>(NdiConfig::Load(NdiConfig::DefaultPath()));
    return true;
}

void NDIlib_destroy()
{
    std::lock_guard<std::mutex> hold(g_runtimeLock);
    // Drops only this reference. Finders and receivers already created stay with their callers,
    // who still have to destroy them.
    g_running.reset();
}

NDIlib_find_instance_t NDIlib_find_create_v2(const NDIlib_find_create_t* settings)
{
    std::shared_ptr<NdiBackend> backend = NdiCurrentBackend();
    // Declared at function level because settings may point to it until the end.
    const NDIlib_find_create_t defaults;
    if (!settings)
        settings = &defaults;
    // Groups and extra addresses are refused, not ignored, so a caller never gets a finder that
    // silently lacks them.
    if (!backend || settings->p_groups || settings->p_extra_ips)
        return nullptr;
    std::unique_ptr<NdiFinder> finder = backend->CreateFinder(settings->show_local_sources);
    if (!finder)
        return nullptr;
    return new NDIlib_find_instance_type{std::move(finder)};
}

bool NDIlib_find_wait_for_sources(NDIlib_find_instance_t finder, uint32_t timeoutMs)
{
    return finder && finder->finder->WaitForSources(timeoutMs);
}

const NDIlib_source_t* NDIlib_find_get_current_sources(NDIlib_find_instance_t finder, uint32_t* count)
{
    if (!finder)
    {
        // Zeroed so that a caller looping over the count does not use a stale value.
        if (count)
            *count = 0;
        return nullptr;
    }
    return finder->finder->GetCurrentSources(count);
}

void NDIlib_find_destroy(NDIlib_find_instance_t finder)
{
    // Also frees the list last fetched, so its names and URLs must no longer be in use. A thread
    // waiting on this finder has to be interrupted and return first.
    delete finder;
}

void NdiInterruptFinder(NDIlib_find_instance_t finder)
{
    if (finder)
        finder->finder->Interrupt();
}

void NdiInterruptReceiver(NDIlib_recv_instance_t receiver)
{
    // Lasting: the queue never clears its flag, so this receiver captures nothing afterwards.
    if (receiver)
        receiver->receiver->Frames().Interrupt();
}

NDIlib_recv_instance_t NDIlib_recv_create_v3(const NDIlib_recv_create_v3_t* settings)
{
    std::shared_ptr<NdiBackend> backend = NdiCurrentBackend();
    const NDIlib_recv_create_v3_t defaults;
    if (!settings)
        settings = &defaults;
    // Only one colour format is accepted; any other fails here instead of delivering unexpected
    // pixels.
    if (!backend || settings->color_format != NDIlib_recv_color_format_RGBX_RGBA)
        return nullptr;
    std::unique_ptr<NdiReceiver> receiver = backend->CreateReceiver(settings->bandwidth);
    if (!receiver)
        return nullptr;
    auto* instance = new NDIlib_recv_instance_type{std::move(receiver)};
    // Without a URL the receiver starts idle and waits for NDIlib_recv_connect; a name alone does
    // not connect it.
    if (settings->source_to_connect_to.p_url_address)
        NDIlib_recv_connect(instance, &settings->source_to_connect_to);
    return instance;
}

void NDIlib_recv_connect(NDIlib_recv_instance_t receiver, const NDIlib_source_t* source)
{
    if (!receiver)
        return;
    // A null source and a source with a null URL both end as an empty URL and so disconnect.
    if (source)
        receiver->receiver->Connect(Text(source->p_ndi_name), Text(source->p_url_address));
    else
        receiver->receiver->Connect(std::string(), std::string());
}

NDIlib_frame_type_e NDIlib_recv_capture_v2(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video,
                                           NDIlib_audio_frame_v2_t*, NDIlib_metadata_frame_t*, uint32_t timeoutMs)
{
    if (!receiver)
        return NDIlib_frame_type_none;
    // A null video pointer still takes a waiting frame off the queue, but reports none. Time-out
    // and interruption look the same to the caller.
    return receiver->receiver->Frames().Capture(video, timeoutMs) ? NDIlib_frame_type_video
                                                                   : NDIlib_frame_type_none;
}

void NDIlib_recv_free_video_v2(NDIlib_recv_instance_t receiver, const NDIlib_video_frame_v2_t* video)
{
    if (receiver)
        receiver->receiver->Frames().Release(video);
}

// Capture never hands out audio or metadata, so there is nothing to free.
void NDIlib_recv_free_audio_v2(NDIlib_recv_instance_t, const NDIlib_audio_frame_v2_t*) {}
void NDIlib_recv_free_metadata(NDIlib_recv_instance_t, const NDIlib_metadata_frame_t*) {}

void NDIlib_recv_destroy(NDIlib_recv_instance_t receiver)
{
    // Frames still on loan are freed with the receiver's queue, so every captured p_data becomes
    // invalid here.
    delete receiver;
}

bool NDIlib_recv_ptz_pan_tilt_speed(NDIlib_recv_instance_t receiver, float panSpeed, float tiltSpeed)
{
    // False stands for a null handle as well as for a request the receiver did not take.
    return receiver && receiver->receiver->SendPtz({NdiPtzCall::kPanTiltSpeed, panSpeed, tiltSpeed});
}

bool NDIlib_recv_ptz_zoom_speed(NDIlib_recv_instance_t receiver, float zoomSpeed)
{
    // Zoom and focus use only the first value; the second is fixed at zero, so equal requests
    // compare equal.
    return receiver && receiver->receiver->SendPtz({NdiPtzCall::kZoomSpeed, zoomSpeed, 0.0f});
}

bool NDIlib_recv_ptz_focus(NDIlib_recv_instance_t receiver, float focus)
{
    return receiver && receiver->receiver->SendPtz({NdiPtzCall::kFocus, focus, 0.0f});
}
