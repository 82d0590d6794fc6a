#include "Camera/TrafficLine.h"

wxString FormatTrafficLine(const wxString& prefix, const unsigned char* bytes, int count)
{
    wxString line = prefix;
    for (int i = 0; i < count; ++i)
        line += wxString::Format("%02x ", bytes[i]);
    return line;
}
