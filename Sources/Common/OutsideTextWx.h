#pragma once
// The escaping of OutsideText.h for the program's own wide texts.
#include <string_view>

#include <wx/string.h>

// Bytes from outside, meant as UTF-8: what is not UTF-8 is kept as \xNN
// instead of the whole text being lost.
wxString OutsideTextFromBytes(std::string_view bytes);

// A text already decoded (a file name, a typed value, a log message) with the
// characters of OutsideText.h escaped; the text itself when it has none.
wxString EscapeOutsideWxText(const wxString& text);
