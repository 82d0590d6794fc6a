#pragma once
// Text that comes from outside the program (names and addresses from the
// network, configuration and file text, answers of serial and web peers) as a
// log line, a list row or a cell may show it: valid UTF-8 in which no
// character ends the line, starts another or turns the direction of what
// follows. No window code and no wx: the network runtime uses it too.
//
//   C0 controls and DEL                               \xNN
//   bytes that are not UTF-8                          \xNN
//   C1 controls (U+0080 to U+009F)                    \u{NNNN}
//   line and paragraph separators (U+2028, U+2029)    \u{NNNN}
//   bidirectional controls (U+061C, U+200E, U+200F,
//   U+202A to U+202E, U+2066 to U+2069)               \u{NNNN}
//
// Hex digits are lower case. Every other character, the backslash included,
// is kept as it is, so escaping a text a second time changes nothing.
#include <cstddef>
#include <string>
#include <string_view>

bool IsEscapedInOutsideText(char32_t code);

// Appends the escape of a character that IsEscapedInOutsideText.
void AppendOutsideEscape(char32_t code, std::string* out);

// Appends the character that starts at text[at] as shown (one undecodable byte
// counts as a character) and returns where the next one starts.
size_t AppendOutsideChar(std::string_view text, size_t at, std::string* out);

std::string EscapeOutsideText(std::string_view bytes);
