/*
 * Builds the text of one traffic line and picks its kind from the prefix alone, so the bytes and
 * the note cannot change it.
 */
#include "Camera/TrafficLine.h"

// Bytes 81 FF after "TX: " give "TX: 81 ff "; a count of 0 adds no digits.
LogMessage FormatTrafficLine(const wxString& prefix, const unsigned char* bytes, int count, const wxString& note)
{
    wxString line = prefix;
    for (int i = 0; i < count; ++i)
        line += wxString::Format("%02x ", bytes[i]);
    line += note;
    // "RX (late): " is received traffic too.
    const LogKind kind = prefix.Contains("RX")    ? LogKind::Received
                         : prefix.Contains("TX:") ? LogKind::Sent
                                                  : LogKind::Plain;
    return LogMessage(line, kind);
}
