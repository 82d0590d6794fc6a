#pragma once
// Numbers read back from serial-connection texts: a port-list entry
// ("COM3:ttyUSB0") and the counts the operator types beside it.
#include <wx/string.h>

// The COM number of an entry: the decimal number right after "COM", read up to
// the first non-digit (0 when no digit stands there); -1 when the entry has no ":".
int PortNumberOfEntry(const wxString& entry);

// A decimal number read from a listed text: leading blanks skipped, read up to
// the first non-digit; 0 when there is none.
int LeadingNumber(const wxString& text);

// A decimal number typed by the operator: the whole text, blanks around it
// allowed; 0 when the text is anything else (" 2x", "2 3", "").
int WholeNumber(const wxString& text);
