/*
 * Turns control lines into publisher calls and PTZ requests into JSON, keeping no state of its
 * own. Apply splits a line into words, has the two parsers read the argument and returns an error
 * text, empty on success. The parsers write their outputs only when they succeed, and also serve
 * the command-line options. PtzLogLine wraps the members from PtzFields in a complete object
 * without a newline.
 */
#include "CamVideoControl.h"

#include <cmath>
#include <cstdio>
#include <sstream>

bool CamVideoControl::ParseSize(const std::string& text, int* width, int* height)
{
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth conversion catches trailing text: 1280x720 converts three items, 1280x720p four.
    // Only the form is checked, so -5x10 passes here and is left to the publisher's range check.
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
    // extra catches a fourth word. Splitting at white space also drops a carriage return at the
    // end of the line.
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
        // The publisher's answer follows the same convention, empty for done, so it is passed on
        // as it is.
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
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 names, are not taken for control
    // characters.
    for (const unsigned char c : text)
    {
        // Adds only the backslash; the character itself follows in the last branch below.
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

std::string CamVideoControl::PtzFields(const NdiPtzCall& call)
{
    switch (call.kind)
    {
    case NdiPtzCall::kPanTiltSpeed:
        return "\"ptz\":\"pan_tilt_speed\",\"pan\":" + JsonFloat(call.first) + ",\"tilt\":" + JsonFloat(call.second);
    case NdiPtzCall::kZoomSpeed:
        return "\"ptz\":\"zoom_speed\",\"zoom\":" + JsonFloat(call.first);
    case NdiPtzCall::kFocus:
        return "\"ptz\":\"focus\",\"focus\":" + JsonFloat(call.first);
    }
    // Reached only by a kind not listed above, which yields no members.
    return std::string();
}

std::string CamVideoControl::PtzLogLine(int64_t monotonicMicros, const std::string& source, const NdiPtzCall& call)
{
    return "{\"t_us\":" + std::to_string(monotonicMicros) + ",\"dir\":\"rx\",\"via\":\"ndi\",\"source\":" +
           JsonText(source) + "," + PtzFields(call) + "}";
}
