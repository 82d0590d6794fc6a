#pragma once
// The text commands that steer a running publisher (a line each), and the
// traffic-log line of a PTZ request.
#include <cstdint>
#include <string>

#include "CamVideoPublisher.h"

class CamVideoControl
{
public:
    // "video size WxH", "video format progressive|interleaved|field0|field1",
    // "video stop", "video start". Empty when done, else the error.
    static std::string Apply(CamVideoPublisher& publisher, const std::string& line);
    static bool ParseSize(const std::string& text, int* width, int* height);
    static bool ParseFormat(const std::string& text, NDIlib_frame_format_type_e* format);
    // The JSON members of a PTZ request, its raw values printed so they read
    // back exactly: "ptz":"pan_tilt_speed","pan":-2.75,"tilt":0.100000001
    static std::string PtzFields(const NdiPtzCall& call);
    // A whole traffic-log line of the standalone publisher; t_us is
    // CLOCK_MONOTONIC in microseconds, as in the camera simulator's log.
    static std::string PtzLogLine(int64_t monotonicMicros, const std::string& source, const NdiPtzCall& call);
};
