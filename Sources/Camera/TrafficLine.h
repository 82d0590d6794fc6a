#pragma once
// The log line of VISCA traffic: a prefix ("TX: ", "[1] RX: ") and each byte as
// two lower-case hexadecimal digits and a blank. The prefix is the program's
// own: one holding "RX" makes a received line, one holding "TX:" a sent one,
// any other a plain line. A note (who sent it) follows the bytes.
#include "Common/LogMessage.h"

LogMessage FormatTrafficLine(const wxString& prefix, const unsigned char* bytes, int count,
                             const wxString& note = wxString());
