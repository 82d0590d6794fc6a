#include "CamVideoControl.h"

#include <cmath>
#include <cstdio>
#include <sstream>

bool CamVideoControl::ParseSize(const std::string& text, int* width, int* height)
{
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x')
        return false;
    *width = w;
    *height = h;
    return true;
}

bool CamVideoControl::ParseFormat(const std::string& text, NDIlib_frame_format_type_e* format)
{
    static const struct
    {
        const char* name;
        NDIlib_frame_format_type_e value;
    } kFormats[] = {{"progressive", NDIlib_frame_format_type_progressive},
                    {"interleaved", NDIlib_frame_format_type_interleaved},
                    {"field0", NDIlib_frame_format_type_field_0},
                    {"field1", NDIlib_frame_format_type_field_1}};
    for (const auto& f : kFormats)
        if (text == f.name)
        {
            *format = f.value;
            return true;
        }
    return false;
}

std::string CamVideoControl::Apply(CamVideoPublisher& publisher, const std::string& line)
{
    std::istringstream in(line);
    std::string word, verb, argument, extra;
    in >> word >> verb >> argument >> extra;
    if (word != "video" || !extra.empty())
        return "not a video command: " + line;
    if (verb == "stop" && argument.empty())
        publisher.SetRunning(false);
    else if (verb == "start" && argument.empty())
        publisher.SetRunning(true);
    else if (verb == "size")
    {
        int w = 0, h = 0;
        if (!ParseSize(argument, &w, &h))
            return "size is WIDTHxHEIGHT: " + argument;
        return publisher.SetSize(w, h);
    }
    else if (verb == "format")
    {
        NDIlib_frame_format_type_e format;
        if (!ParseFormat(argument, &format))
            return "format is progressive, interleaved, field0 or field1: " + argument;
        publisher.SetFormat(format);
    }
    else
        return "unknown video command: " + line;
    return std::string();
}

namespace {
std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (const unsigned char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        }
        else
            out += char(c);
    }
    return out + "\"";
}

// %.9g gives back the very float; JSON has no NaN or infinity, so those go as text.
std::string JsonFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return std::isfinite(value) ? std::string(text) : JsonText(text);
}
}

std::string CamVideoControl::PtzLogLine(double monotonicSeconds, const std::string& source, const NdiPtzCall& call)
{
    char time[32];
    std::snprintf(time, sizeof time, "%.6f", monotonicSeconds);
    std::string line = std::string("{\"t\":") + time + ",\"dir\":\"rx\",\"via\":\"ndi\",\"source\":" + JsonText(source);
    switch (call.kind)
    {
    case NdiPtzCall::kPanTiltSpeed:
        line += ",\"ptz\":\"pan_tilt_speed\",\"pan\":" + JsonFloat(call.first) + ",\"tilt\":" + JsonFloat(call.second);
        break;
    case NdiPtzCall::kZoomSpeed:
        line += ",\"ptz\":\"zoom_speed\",\"zoom\":" + JsonFloat(call.first);
        break;
    case NdiPtzCall::kFocus:
        line += ",\"ptz\":\"focus\",\"focus\":" + JsonFloat(call.first);
        break;
    }
    return line + "}";
}
