#pragma once
// The text commands that steer a running publisher (a line each), and the
// traffic-log line of a PTZ request.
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
    // One JSON line, the raw values printed so they read back exactly.
    static std::string PtzLogLine(double monotonicSeconds, const std::string& source, const NdiPtzCall& call);
};
