#pragma once
// Text that comes from outside the program (names and addresses from the
// network, configuration and file text, answers of serial and web peers) as a
// log line, a list row or a cell may show it: valid UTF-8 in which no
// character ends the line, starts another, turns the direction of what
// follows or stands unseen. No window code and no wx: the network runtime uses it too.
//
//   C0 controls and DEL                               \xNN
//   bytes that are not UTF-8                          \xNN
//   C1 controls (U+0080 to U+009F)                    \u{NNNN}
//   format characters (category Cf: U+FEFF, U+200B,
//   the bidirectional controls, ...), line and
//   paragraph separators (U+2028, U+2029)             \u{NNNN}
//   the backslash                                     \\ (doubled)
//
// Hex digits are lower case. With its backslash doubled, every text has its
// own shown form: two names that differ look different.
#include <cstddef>
#include <string>
#include <string_view>

// The length of the UTF-8 sequence at text[at] (its code point in *code), or 0
// when none starts there: overlong forms, surrogates and values past U+10FFFF
// are no UTF-8.
size_t Utf8Sequence(std::string_view text, size_t at, char32_t* code);

// The characters escaped but for the backslash: those no text, the program's
// own either, may show as they are.
bool IsEscapedInOutsideText(char32_t code);

// Appends the escape of a character that IsEscapedInOutsideText.
void AppendOutsideEscape(char32_t code, std::string* out);

// Appends the character that starts at text[at] as shown (one undecodable byte
// counts as a character) and returns where the next one starts.
size_t AppendOutsideChar(std::string_view text, size_t at, std::string* out);

std::string EscapeOutsideText(std::string_view bytes);

// Bytes of the program's own (a line of the NDI runtime, which escapes the
// outside text it quotes) as shown: escaped the same way but for the
// backslash, which is kept, so what was escaped already stays as it is.
std::string EscapeOwnText(std::string_view bytes);
