#pragma once
// The log line of VISCA traffic: a prefix ("TX: ", "[1] RX: ") and each byte as
// two lower-case hexadecimal digits and a blank.
#include <wx/string.h>

wxString FormatTrafficLine(const wxString& prefix, const unsigned char* bytes, int count);
