/*
 * Turns arbitrary bytes into UTF-8 that can be shown. Escape walks the input through AppendChar,
 * which decodes with Utf8Sequence and then copies the character, doubles a backslash or writes an
 * escape. Each step moves on by at least one byte, so the walk ends on any input. Outside text and
 * the program's own differ only in the doubleBackslash flag.
 */
#include "Common/OutsideText.h"

namespace {
const char kHex[] = "0123456789abcdef";

void AppendHexByte(unsigned char c, std::string* out)
{
    *out += "\\x";
    *out += kHex[c >> 4];
    *out += kHex[c & 15];
}
}

// The lead byte is read before any length check, so at must lie inside the text. *code is written
// only on success.
size_t Utf8Sequence(std::string_view text, size_t at, char32_t* code)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Length stays 0 for a lead that can start nothing: a stray continuation byte, C0 and C1
    // (overlong forms), and F5 upwards (past U+10FFFF).
    size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, lowest = 0x10000;
    if (length == 0 || at + length > text.size())
        return 0;
    // The shift leaves the lead's own bits. For E2 80 8B the value goes from 2 to 0x80 to 0x200B.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below the 0x800 that three bytes are for, and ED A0 80 to the
    // surrogate 0xD800; both are refused.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}

bool IsEscapedInOutsideText(char32_t code)
{
    // Format characters (category Cf) and the line and paragraph separators.
    static constexpr char32_t kInvisible[][2] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F}};
    // Codes below the table's first entry never reach the loop, so that entry must stay the
    // lowest.
    if (code < kInvisible[0][0])
        return code < 0x20 || (code >= 0x7F && code <= 0x9F);
    for (const auto& range : kInvisible)
        if (code >= range[0] && code <= range[1])
            return true;
    return false;
}

void AppendOutsideEscape(char32_t code, std::string* out)
{
    // An undecodable byte is 0x80 or above, so its \xNN never equals that of an ASCII control.
    if (code < 0x80)
    {
        AppendHexByte(static_cast<unsigned char>(code), out);
        return;
    }
    std::string digits;
    // Digits are put in from the low end and padded to four: 0x85 becomes 0085, while 0xE0001
    // keeps its five.
    for (; code != 0 || digits.size() < 4; code >>= 4)
        digits.insert(digits.begin(), kHex[code & 15]);
    *out += "\\u{" + digits + "}";
}

namespace {
size_t AppendChar(std::string_view text, size_t at, bool doubleBackslash, std::string* out)
{
    char32_t code = 0;
    const size_t length = Utf8Sequence(text, at, &code);
    if (length == 0)
        AppendHexByte(static_cast<unsigned char>(text[at]), out);
    else if (code == '\\' && doubleBackslash)
        *out += "\\\\";
    else if (IsEscapedInOutsideText(code))
        AppendOutsideEscape(code, out);
    else
        out->append(text.substr(at, length));
    return at + (length == 0 ? 1 : length);
}

std::string Escape(std::string_view bytes, bool doubleBackslash)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();)
        at = AppendChar(bytes, at, doubleBackslash, &out);
    return out;
}
} // namespace

size_t AppendOutsideChar(std::string_view text, size_t at, std::string* out)
{
    return AppendChar(text, at, true, out);
}

std::string EscapeOutsideText(std::string_view bytes)
{
    return Escape(bytes, true);
}

std::string EscapeOwnText(std::string_view bytes)
{
    return Escape(bytes, false);
}
