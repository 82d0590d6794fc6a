#pragma once
// The escaping of OutsideText.h with the toolkit's strings.
#include <string_view>

#include <wx/string.h>

// Bytes from outside, meant as UTF-8: what is not UTF-8 is kept as \xNN
// instead of the whole text being lost.
wxString OutsideTextFromBytes(std::string_view bytes);
// The same for bytes of the program's own (EscapeOwnText).
wxString OwnTextFromBytes(std::string_view bytes);

// A text of the program's own (a log message, which may hold outside text
// escaped already) with the characters of IsEscapedInOutsideText escaped and
// its backslashes kept, so escaped text passes unchanged; the text itself
// when it has none.
wxString EscapeOutsideWxText(const wxString& text);
