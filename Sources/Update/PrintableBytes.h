#pragma once
// Bytes a peer sent, made safe for a log line.
#include <cstddef>

#include <wx/string.h>

// Printable ASCII as it is; backslash, CR, LF and tab as \\ \r \n \t; every
// other byte as \xNN. Reads exactly size bytes (zeros included).
wxString PrintableBytes(const unsigned char* data, std::size_t size);
