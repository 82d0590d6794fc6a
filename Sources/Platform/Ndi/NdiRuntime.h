#pragma once
// The NDI calls the program makes, under the runtime's own names, served by our
// own runtime (no vendor library). Two back ends sit behind these calls: the
// network runtime (the default) and an in-process fake for tests
// (NdiSelectBackend).
//
// The network runtime finds sources by UDP queries and announcements and
// carries video and PTZ over one TCP connection per receiver. By default it
// looks only on this machine (127.0.0.1) and sends nothing beyond loopback.
// Further hosts and subnets come from its own configuration file, read by the
// first NDIlib_initialize after start or after NDIlib_destroy:
//   the file named by the environment variable VELDRAN_NDI_CONFIG, else
//   $XDG_CONFIG_HOME/veldran/ndi.conf, else $HOME/.config/veldran/ndi.conf.
// Lines of "key = value", '#' starts a comment:
//   host = 10.1.2.3         query this IPv4 host by unicast (repeatable)
//   subnet = 10.1.2.0/24    query this subnet by broadcast into it (repeatable)
//   group = studio          see only sources of this group (default "public")
//   serial = /dev/pts/3     offer this device in the serial port list too
//                           (repeatable; read by SerialPortList, not the runtime)
// A missing file means the defaults; a bad line is logged and skipped.
#include <cstdint>

struct NDIlib_source_t
{
    const char* p_ndi_name = nullptr;    // UTF-8
    const char* p_url_address = nullptr; // "host:port"
};

struct NDIlib_find_create_t
{
    // False hides the sources this process publishes itself.
    bool show_local_sources = true;
    // Groups and further hosts come from the configuration file: both must be
    // null, or no finder is made.
    const char* p_groups = nullptr;
    const char* p_extra_ips = nullptr;
};

// Fixed underlying types: any value a caller gives is one that can be checked.
enum NDIlib_recv_color_format_e : int
{
    NDIlib_recv_color_format_RGBX_RGBA = 2, // the only one this runtime delivers
};

enum NDIlib_recv_bandwidth_e : int
{
    NDIlib_recv_bandwidth_lowest = 0, // a half-size proxy picture
    NDIlib_recv_bandwidth_highest = 100,
};

enum NDIlib_frame_type_e : int
{
    NDIlib_frame_type_none = 0,
    NDIlib_frame_type_video = 1,
    NDIlib_frame_type_audio = 2,
    NDIlib_frame_type_metadata = 3,
};

enum NDIlib_frame_format_type_e : int
{
    NDIlib_frame_format_type_interleaved = 0,
    NDIlib_frame_format_type_progressive = 1,
    NDIlib_frame_format_type_field_0 = 2,
    NDIlib_frame_format_type_field_1 = 3,
};

constexpr uint32_t NdiFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t NDIlib_FourCC_type_RGBX = NdiFourCC('R', 'G', 'B', 'X');
constexpr uint32_t NDIlib_FourCC_type_RGBA = NdiFourCC('R', 'G', 'B', 'A');

struct NDIlib_recv_create_v3_t
{
    NDIlib_source_t source_to_connect_to; // null name and URL: connect later
    NDIlib_recv_color_format_e color_format = NDIlib_recv_color_format_RGBX_RGBA;
    NDIlib_recv_bandwidth_e bandwidth = NDIlib_recv_bandwidth_highest;
    // Frames always arrive as sent: fields are never merged or split.
    bool allow_video_fields = true;
    const char* p_ndi_recv_name = nullptr;
};

// A captured frame: 4 bytes a pixel (R, G, B, X), rows top first, no gaps on
// receive (line_stride_in_bytes == xres * 4). The data stays valid until
// NDIlib_recv_free_video_v2. On sending, any stride of at least xres * 4.
struct NDIlib_video_frame_v2_t
{
    int xres = 0;
    int yres = 0;
    uint32_t FourCC = NDIlib_FourCC_type_RGBX;
    int frame_rate_N = 30000;
    int frame_rate_D = 1001;
    NDIlib_frame_format_type_e frame_format_type = NDIlib_frame_format_type_progressive;
    int64_t timestamp = 0; // the sender's, carried unchanged
    uint8_t* p_data = nullptr;
    int line_stride_in_bytes = 0;
};

// This runtime carries no audio or metadata; capture never returns them.
struct NDIlib_audio_frame_v2_t
{
    int sample_rate = 0;
    int no_channels = 0;
    int no_samples = 0;
    float* p_data = nullptr;
};

struct NDIlib_metadata_frame_t
{
    int length = 0;
    char* p_data = nullptr;
};

struct NDIlib_find_instance_type;
using NDIlib_find_instance_t = NDIlib_find_instance_type*;
struct NDIlib_recv_instance_type;
using NDIlib_recv_instance_t = NDIlib_recv_instance_type*;

// May be called any number of times; true when the runtime can run.
bool NDIlib_initialize();
// Once, at exit, after every finder and receiver is gone.
void NDIlib_destroy();

// Several finders may live at once, each used from one thread.
NDIlib_find_instance_t NDIlib_find_create_v2(const NDIlib_find_create_t* settings);
// True as soon as the list differs from what this finder last fetched; false
// once the time-out has passed.
bool NDIlib_find_wait_for_sources(NDIlib_find_instance_t finder, uint32_t timeoutMs);
// The array stays valid until the next call on the same finder.
const NDIlib_source_t* NDIlib_find_get_current_sources(NDIlib_find_instance_t finder, uint32_t* count);
void NDIlib_find_destroy(NDIlib_find_instance_t finder);

// Null for a colour format other than RGBX/RGBA.
NDIlib_recv_instance_t NDIlib_recv_create_v3(const NDIlib_recv_create_v3_t* settings);
// Copies the source and connects to its URL in the background, reconnecting
// after a loss; null (or no URL) disconnects.
void NDIlib_recv_connect(NDIlib_recv_instance_t receiver, const NDIlib_source_t* source);
// Waits up to the time-out for a frame; a receiver keeps only the newest two.
NDIlib_frame_type_e NDIlib_recv_capture_v2(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video,
                                           NDIlib_audio_frame_v2_t* audio, NDIlib_metadata_frame_t* metadata,
                                           uint32_t timeoutMs);
void NDIlib_recv_free_video_v2(NDIlib_recv_instance_t receiver, const NDIlib_video_frame_v2_t* video);
void NDIlib_recv_free_audio_v2(NDIlib_recv_instance_t receiver, const NDIlib_audio_frame_v2_t* audio);
void NDIlib_recv_free_metadata(NDIlib_recv_instance_t receiver, const NDIlib_metadata_frame_t* metadata);
void NDIlib_recv_destroy(NDIlib_recv_instance_t receiver);

// PTZ requests go to the connected sender as given (never clamped). They never
// block; false when no connection is up or the request could not be queued.
bool NDIlib_recv_ptz_pan_tilt_speed(NDIlib_recv_instance_t receiver, float panSpeed, float tiltSpeed);
bool NDIlib_recv_ptz_zoom_speed(NDIlib_recv_instance_t receiver, float zoomSpeed);
bool NDIlib_recv_ptz_focus(NDIlib_recv_instance_t receiver, float focus);
